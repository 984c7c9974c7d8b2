/*
 * Feeds a list of paths to ImportOneFile one after the other and decides from each result whether
 * the list goes on. A path is first tested for valid UTF-8, then for existence, then for being a
 * folder, and one that fails a test is skipped. FolderFull and Stopped end the list, while after a
 * Refused file the next path has its turn.
 */
#include "import/files/dropped_files.h"

#include <algorithm>
#include <filesystem>

#include "app/core/command_line.h"
#include "app/core/settings_block.h"
#include "app/document/fb3_doc.h"
#include "app/document/import_progress.h"
#include "import/files/file_import.h"
#include "platform/prompter.h"
#include "platform/utf8.h"

namespace {

std::filesystem::file_status StatusOf(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw: a path whose status cannot be read yields a
    // status for which exists() is false, so callers treat it as missing.
    return std::filesystem::status(path, error);
}

// How many of the paths from `first` on are files, which the list would
// still have imported.
std::size_t FilesFrom(const std::vector<std::string>& paths, std::size_t first) {
    std::size_t files = 0;
    for (std::size_t i = first; i < paths.size(); ++i) {
        const std::filesystem::file_status status = StatusOf(paths[i]);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) ++files;
    }
    return files;
}

// Where the `placed`-th file dropped at `dropPoint` goes: a cell near the
// pane's top or left edge stays inside the content.
std::optional<PanePoint> PositionOf(const std::optional<PanePoint>& dropPoint, int placed) {
    if (!dropPoint) return std::nullopt;
    // Dropped at (10, 30), file 0 goes to (10, 0), since 30 - 40 is negative, and file 2 to (50,
    // 30).
    return PanePoint{.x = std::max(dropPoint->x + 20 * placed, 0),
                     .y = std::max(dropPoint->y + 20 * placed - 40, 0)};
}

}  // namespace

void ImportDroppedFileList(CFB3Doc& document, const ImportCaptures& captures,
                           ImportProgress& progress, const std::vector<std::string>& paths,
                           const std::string& folder, const std::optional<PanePoint>& dropPoint) {
    progress.SetFileCount(static_cast<int>(paths.size()));
    bool folderReported = false;
    int placed = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (!platform::IsValidUtf8(path)) {
            platform::Warn(UnusableFileNameMessage(path), "インポート");
            continue;
        }
        const std::filesystem::file_status status = StatusOf(path);
        if (!std::filesystem::exists(status)) {
            platform::Inform(
                "「 " + path + " 」をインポートしようとしましたが、発見できませんでした。",
                "インポート");
            continue;
        }
        if (std::filesystem::is_directory(status)) {
            if (!folderReported) {
                platform::Inform(
                    "「 " + path +
                        " 」をインポートしようとしました。\nフォルダはインポートできません。",
                    "インポート");
            }
            folderReported = true;
            continue;
        }
        // The index is the place in the list, skipped paths included: if the first of three paths
        // is missing, the next file shows as 2 of 3.
        progress.SetFileIndex(static_cast<int>(i) + 1);
        progress.SetFileName(path);
        progress.SetPos(0);
        // Started before the import below, which blocks until this file is done, so that the next
        // capture can run meanwhile.
        if (i + 1 < paths.size()) StartCaptureAhead(captures, paths[i + 1]);
        const ImportResult result = ImportOneFile(document, captures,
                                                  {.source = path,
                                                   .folder = folder,
                                                   .position = PositionOf(dropPoint, placed++),
                                                   .showMessages = true},
                                                  &progress, nullptr);
        if (result == ImportResult::FolderFull) {
            // Counting starts at i because the file that met the limit was not imported either.
            TellFolderFull(folder, document.Settings().RegistrationLimit, FilesFrom(paths, i));
            return;
        }
        if (result == ImportResult::Stopped) return;
    }
}
