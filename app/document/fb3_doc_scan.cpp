// CFB3Doc: the checks a scan makes of the current folder before it starts.
#include "app/core/settings_block.h"
#include "app/document/fb3_doc.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"
#include "store/show_folder_db_error.h"

// Gives how many more items the folder may take, or nothing when the scan must not start. With a
// limit of 500 and 480 items registered the result is 20; at 500 or above the user is warned.
std::optional<std::int32_t> CFB3Doc::ScanCapacity() {
    const std::string folder = holder_.GetPath();
    if (CheckDiskFreeSpace(platform::WithTrailingSeparator(folder))) return std::nullopt;
    std::int32_t found = 0;
    if (VerifyFolderDatabase(folder, found) != 0) return std::nullopt;
    std::int32_t count = 0;
    // A folder without a database counts as holding no items, so the whole limit is available and
    // no folder is selected.
    if (found != 0) {
        if (!IsFolderCurrent(folder) && !SelectFolder(folder, false)) return std::nullopt;
        if (ShowFolderDbErrorIfAny(folderDb_.GetTotalItemCount(count))) return std::nullopt;
    }
    const std::int32_t capacity = Settings().RegistrationLimit - count;
    if (capacity > 0) return capacity;
    platform::Warn("このフォルダは登録上限に達しています。\n追加登録できません。", {},
                   platform::Raise::MainWindow);
    return std::nullopt;
}
