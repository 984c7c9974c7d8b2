#include "import/files/dropped_files.h"

#include <filesystem>

#include "app/document/fb3_doc.h"
#include "app/document/import_progress.h"
#include "platform/prompter.h"

namespace {

void Tell(const std::string& text) {
    platform::CurrentPrompter().notify({text, "インポート", platform::PromptIcon::None});
}

}  // namespace

void ImportDroppedFileList(CFB3Doc& document, ImportProgress& progress,
                           const std::vector<std::string>& paths, const std::string& folder) {
    progress.SetFileCount(static_cast<int>(paths.size()));
    bool folderReported = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (!std::filesystem::exists(status)) {
            Tell("「 " + path + " 」をインポートしようとしましたが、発見できませんでした。");
            continue;
        }
        if (std::filesystem::is_directory(status)) {
            if (!folderReported) {
                Tell("「 " + path +
                     " 」をインポートしようとしました。\nフォルダはインポートできません。");
            }
            folderReported = true;
            continue;
        }
        progress.SetFileIndex(static_cast<int>(i) + 1);
        progress.SetFileName(path);
        progress.SetPos(0);
        if (document.ImportFile(&progress, nullptr, path, folder, std::nullopt, std::nullopt, false,
                                true) == kImportStopped) {
            break;
        }
    }
}
