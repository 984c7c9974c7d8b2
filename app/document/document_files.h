// The files of a document in its folder (each page's file and, when it has
// one, its attached text), and copying them to names that must be free:
// all of them or none, never over an existing file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panes/document_transfer.h"
#include "store/records.h"

// The names of the page's files under `title`: title "." extension, then,
// when the page has an attached text, that name "." TextExt.
std::vector<std::string> PageFileNames(const ItemInfo& page, std::string_view title);
// The same under the page's own title.
std::vector<std::string> PageFileNames(const ItemInfo& page);

// The pairs of the pages' files in `source` and under the same names in
// `target` (folders without a trailing "/").
TransferredFiles FilesBetween(const std::vector<ItemInfo>& pages, const std::string& source,
                              const std::string& target);

// A file copy that failed: the copy's path and the errno.
struct FileCopyFailure {
    std::string copy;
    int error = 0;
};

// Copies one file to a name that must be free: 0, or the errno of the step
// that failed.
using FileCopier = std::function<int(const std::string& source, const std::string& copy)>;

// Replaces the copy of each file that CopyAllOrNone makes (tests, to make a
// copy fail as a full disk would); an empty function restores
// platform::CopyToNewFile.
void SetFileCopier(FileCopier copier);

// Copies each source to its copy, a name that must be free, in order. When
// one fails the copies made before it are removed again and the failure is
// answered.
std::optional<FileCopyFailure> CopyAllOrNone(const TransferredFiles& files);

// Tells the user that copying failed, naming the file and the cause.
void ReportCopyFailure(std::string_view headline, const FileCopyFailure& failure);

// Removes the files (owner write permission given first); the paths of those
// that stay.
std::vector<std::string> RemoveFiles(const std::vector<std::string>& paths);
// RemoveFiles, naming the files that stay in one message; true when all
// went.
bool RemoveFilesTellingKept(const std::vector<std::string>& paths);
