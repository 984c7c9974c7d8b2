/*
 * Moves or renames a folder on disk, by a plain rename where that works and by copying and
 * deleting where it does not. MoveFolder checks both paths first, then reads the renamer's error
 * number to decide whether to answer or go on to the copy.
 */
#include "app/folder_moves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

bool Exists(const std::string& path) {
    return platform::KindOf(path) != platform::EntryKind::Missing;
}

}  // namespace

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
    // Only EXDEV leads on to the copy; EACCES, for example, ends here as Failed.
    if (renamed != EXDEV) return FolderMoveResult::Failed;
    if (!CopyFolderTree(from, to)) return FolderMoveResult::Failed;
    // The copy is whole by now, so a failed delete still leaves a complete folder at `to`.
    return RecycleOrDeletePath(from, true) == 0 ? FolderMoveResult::Moved
                                                : FolderMoveResult::SourceNotRemoved;
}
