// Files and folders of document folders: forced deletion, emptying folders,
// the trash, unique names, extensions, the names the store reserves, and the
// spelling of a path as the file system holds it. No function here follows a
// symbolic link: a link is removed or skipped as itself.
#pragma once

#include <string>
#include <string_view>

// Causes of a failed file operation, as `DeleteFileForce` reports them.
enum FileErrorCause : int {
    kFileErrorNone = 0,
    kFileErrorGeneric = 1,
    kFileErrorBadPath = 3,
    kFileErrorAccessDenied = 5,
    kFileErrorSharingViolation = 11,
    kFileErrorHardIo = 10,
};

// Deletes a file (or a symbolic link, never its target), giving it owner write
// permission first. 0 when deleted or when there was nothing; -1 for a
// folder; otherwise a `FileErrorCause`.
int DeleteFileForce(const std::string& path);

// Deletes everything inside `folder`, keeping the folder itself. Sub-folders
// are emptied and removed; links are removed as links. When the process's
// working folder is a removed sub-folder, `folder` becomes the working folder.
// True when everything was deleted.
bool DeleteFolderContents(const std::string& folder);

// Copies the folder tree `from` to `to`, which must not exist yet; links are
// copied as links, never followed. A copy that fails part-way is removed
// again. True when the whole tree was copied.
bool CopyFolderTree(const std::string& from, const std::string& to);

// Moves a file or folder to the user's trash, or deletes it for good when
// `permanent` is set. 0 when done, else an error number.
[[nodiscard]] int RecycleOrDeletePath(const std::string& path, bool permanent);

// The first of folder + stem + n + extension, n = 2 ... 100002, that does not
// exist; empty when all are taken. The extension is the part from the last
// "." of the file name; a name without one gets the number at its end.
std::string MakeUniqueFileName(std::string_view path);

// The path with its extension (from the last "." of the file name) replaced
// by `extension` (which carries its dot), or with `extension` appended.
std::string ReplaceExtension(std::string_view path, std::string_view extension);

// True, ignoring ASCII case, for the files a document folder holds for the
// store itself: the databases and their backup, lock and side files, the
// colour file, and every file named with the store's reserved prefix
// (temporary files, files moved aside). Such files are never documents.
bool IsReservedFileName(std::string_view name);

// Rewrites an absolute path with each component as the folder lists it: an
// exact name stays; a missing one is replaced by the one entry that matches
// it ignoring ASCII case. False on success, true (with `path` unchanged) when
// a component is empty or cannot be found, or the result is too long.
bool GetTruePathName(std::string& path);
