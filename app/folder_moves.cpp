#include "app/folder_moves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

bool Exists(const std::string& path) {
    return platform::KindOf(path) != platform::EntryKind::Missing;
}

// Copies the folder tree; links are copied as links, never followed. A copy
// that fails part-way is removed again.
bool CopyFolderTree(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) return true;
    fs::remove_all(to, error);
    return false;
}

}  // namespace

bool IsSameOrUnderFolder(std::string_view path, std::string_view folder) {
    if (folder.empty() || !path.starts_with(folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder.ends_with('/');
}

std::optional<std::string> RebasedPath(std::string_view path, std::string_view oldFolder,
                                       std::string_view newFolder) {
    if (!IsSameOrUnderFolder(path, oldFolder)) return std::nullopt;
    return std::string(newFolder) + std::string(path.substr(oldFolder.size()));
}

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse a replacement itself.
    if (Exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

FolderMoveResult MoveFolder(const std::string& from, const std::string& to,
                            const FolderRenamer& rename) {
    if (!Exists(from)) return FolderMoveResult::SourceMissing;
    if (!Exists(std::string(platform::FolderOf(to)))) return FolderMoveResult::TargetMissing;
    if (Exists(to)) return FolderMoveResult::TargetExists;
    const int renamed = rename(from, to);
    if (renamed == 0) return FolderMoveResult::Moved;
    if (renamed == EEXIST) return FolderMoveResult::TargetExists;
    if (renamed != EXDEV) return FolderMoveResult::Failed;
    if (!CopyFolderTree(from, to)) return FolderMoveResult::Failed;
    return RecycleOrDeletePath(from, true) == 0 ? FolderMoveResult::Moved
                                                : FolderMoveResult::SourceNotRemoved;
}
