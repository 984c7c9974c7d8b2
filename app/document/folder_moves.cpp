/*
 * Moves a folder by rename, turns to copy and delete when the rename answers EXDEV, and gives each
 * way this can end its own result.
 */
#include "app/document/folder_moves.h"

#include <cerrno>

#include "platform/paths.h"
#include "store/folder_files.h"

namespace {

bool Exists(const std::string& path) {
    return platform::KindOf(path) != platform::EntryKind::Missing;
}

}  // namespace

FolderMoveResult MoveFolder(const std::string& from, const std::string& to,
                            const FolderRenamer& rename) {
    if (!Exists(from)) return FolderMoveResult::SourceMissing;
    if (!Exists(std::string(platform::FolderOf(to)))) return FolderMoveResult::TargetMissing;
    if (Exists(to)) return FolderMoveResult::TargetExists;
    const int renamed = rename(from, to);
    if (renamed == 0) return FolderMoveResult::Moved;
    // Something may have appeared at `to` since the look above, so the renamer's answer counts as
    // well.
    if (renamed == EEXIST) return FolderMoveResult::TargetExists;
    if (renamed != EXDEV) return FolderMoveResult::Failed;
    // The original is untouched until the copy has succeeded.
    if (!CopyFolderTree(from, to)) return FolderMoveResult::Failed;
    return RecycleOrDeletePath(from, true) == 0 ? FolderMoveResult::Moved
                                                : FolderMoveResult::SourceNotRemoved;
}
