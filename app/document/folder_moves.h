// Renaming and moving document folders on disk. A folder is never replaced: a rename or move onto
// an existing name fails. A move to another file system copies the folder
// and then deletes the original, and never loses it: a failed copy is
// removed again and the original stays.
#pragma once

#include <functional>
#include <string>

#include "platform/atomic_file.h"

enum class FolderMoveResult {
    Moved,
    SourceMissing,     // `from` does not exist
    TargetMissing,     // the folder that was to hold it does not exist
    TargetExists,      // `to` exists
    Failed,            // nothing was moved
    SourceNotRemoved,  // copied to another file system, but the original
                       // could not be deleted wholly
};

using FolderRenamer = std::function<int(const std::string& from, const std::string& to)>;

// Moves the folder `from` to `to` (a path that does not exist yet). Across
// file systems (the renamer answers EXDEV) the folder is copied, links as
// links, and the original deleted once the copy is whole.
FolderMoveResult MoveFolder(const std::string& from, const std::string& to,
                            const FolderRenamer& rename = platform::RenameWithoutReplacing);
