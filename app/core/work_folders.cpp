#include "app/core/work_folders.h"

#include <sys/stat.h>

#include <cerrno>

#include "app/core/app_folders.h"
#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

bool tempDirToBeCleared = true;

// Makes the folder (mode 0700) when missing; false unless it is a real
// folder afterwards.
bool EnsureRealFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return platform::KindOf(folder) == platform::EntryKind::Folder;
}

}  // namespace

std::string WorkFolder(std::string_view name) {
    if (DataFolder().empty()) return {};
    const std::string work = platform::JoinPath(DataFolder(), "work");
    const std::string folder = platform::JoinPath(work, name);
    if (!EnsureRealFolder(work) || !EnsureRealFolder(folder)) return {};
    return platform::WithTrailingSeparator(folder);
}

bool EmptyWorkFolder(std::string_view name) {
    const std::string folder = WorkFolder(name);
    return !folder.empty() && DeleteFolderContents(folder);
}

std::string GetTempDir() {
    if (DataFolder().empty()) return {};
    const std::string folder = platform::JoinPath(DataFolder(), "TmpDir");
    return EnsureRealFolder(folder) ? folder : std::string{};
}

void ClearTempDir() {
    if (!tempDirToBeCleared) return;
    tempDirToBeCleared = false;
    const std::string folder = GetTempDir();
    if (!folder.empty()) DeleteFolderContents(folder);
}

void ResetOcrInFolder() {
    EmptyWorkFolder(kOcrInWorkFolder);
}
