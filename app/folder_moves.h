// Renaming and moving document folders on disk, and keeping paths that lie
// in a moved folder right. A folder is never replaced: a rename or move onto
// an existing name fails. A move to another file system copies the folder
// and then deletes the original, and never loses it: a failed copy is
// removed again and the original stays.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// True when `path` is `folder` or lies inside it, compared byte for byte
// (both without a trailing "/").
bool IsSameOrUnderFolder(std::string_view path, std::string_view folder);

// `path` with its leading `oldFolder` replaced by `newFolder`; nothing when
// it does not lie in `oldFolder`.
std::optional<std::string> RebasedPath(std::string_view path, std::string_view oldFolder,
                                       std::string_view newFolder);

// Renames `from` to `to` unless `to` exists. 0, or the system error number
// (EEXIST when `to` exists).
int RenameWithoutReplacing(const std::string& from, const std::string& to);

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
                            const FolderRenamer& rename = RenameWithoutReplacing);
