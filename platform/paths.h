// Path helpers. Paths are UTF-8 text with "/" as separator; a folder path that
// is joined with a name ends in "/". This is the one place that joins and
// compares paths; walks list folders without following symbolic links.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// `folder` and `name` with exactly one "/" between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path ending in exactly one "/" (an empty path stays empty).
std::string WithTrailingSeparator(std::string_view path);

// The path without its trailing "/" characters ("/" itself stays "/").
std::string WithoutTrailingSeparator(std::string_view path);

// The last component of the path (after its last "/").
std::string_view FileNameOf(std::string_view path);

// The "file://" URL of an absolute path, every byte but the unreserved ones
// and "/" percent-encoded, so that no byte of the path is read as part of
// the URL's syntax.
std::string FileUrl(std::string_view path);

// The folder holding the path's last component, ending in "/"; empty when the
// path has no "/".
std::string_view FolderOf(std::string_view path);

// The path made absolute with symbolic links resolved as far as it exists
// (std::filesystem::weakly_canonical); the input itself when that fails.
std::string CanonicalPath(std::string_view path);

// True when both paths name the same place after canonicalisation.
bool SamePath(std::string_view a, std::string_view b);

// True when `path` is `folder` or lies inside it, after canonicalisation.
bool IsSameOrInside(std::string_view path, std::string_view folder);

// True when `path` is `folder` or lies inside it, compared byte for byte
// (both without a trailing "/").
bool IsSameOrUnderFolder(std::string_view path, std::string_view folder);

// `path` with its leading `oldFolder` replaced by `newFolder`; nothing when
// it does not lie in `oldFolder`.
std::optional<std::string> RebasedPath(std::string_view path, std::string_view oldFolder,
                                       std::string_view newFolder);

enum class EntryKind { Missing, File, Folder, Symlink, Other };

// What the path itself is, without following a final symbolic link.
EntryKind KindOf(std::string_view path);

// When the file (or what a final link names) was last written; nothing when
// it cannot be examined.
std::optional<std::time_t> LastWriteTime(std::string_view path);

struct FolderEntry {
    std::string name;
    EntryKind kind;  // of the entry itself: a link is Symlink, never its target
};

// The entries of a folder, "." and ".." left out, in directory order; nothing
// when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folder);

// The prefix of every file this system makes inside a document folder for its
// own use (temporary files, files moved aside), so that no scan of the folder
// takes one for a document.
inline constexpr std::string_view kReservedNamePrefix = "~mb.";
// The temporary files and folders made under that prefix, each followed by a
// unique ending: a page file being written, a file being saved atomically,
// the work folder of a capture.
inline constexpr std::string_view kPendingPagePrefix = "~mb.page-";
inline constexpr std::string_view kPendingSavePrefix = "~mb.save.";
inline constexpr std::string_view kCaptureFolderPrefix = "~mb.capture-";

}  // namespace platform
