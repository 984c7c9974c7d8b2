/*
 * Handles paths in two ways. Joining, splitting, rebasing and the byte-wise folder test work on
 * the text alone and never touch the disk, while SamePath and IsSameOrInside first resolve both
 * sides through CanonicalPath, so their answers depend on what exists at that moment. Folder
 * comparisons must stop at a separator, and the trailing-slash helpers give the paths the form
 * this needs. Failures come back as an empty optional, as Missing or as the unchanged input.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

fs::path ToFsPath(std::string_view path) {
    return fs::path(std::string(path));
}

EntryKind KindOfStatus(const fs::file_status& status) {
    // A status that could not be read has type none, so an entry that cannot be examined counts as
    // Missing, like an absent one.
    switch (status.type()) {
        case fs::file_type::not_found:
        case fs::file_type::none:
            return EntryKind::Missing;
        case fs::file_type::regular:
            return EntryKind::File;
        case fs::file_type::directory:
            return EntryKind::Folder;
        case fs::file_type::symlink:
            return EntryKind::Symlink;
        default:
            return EntryKind::Other;
    }
}

// The kind a directory listing reports; Missing when it does not know.
EntryKind KindOfDirectoryType(unsigned char type) {
    switch (type) {
        case DT_REG:
            return EntryKind::File;
        case DT_DIR:
            return EntryKind::Folder;
        case DT_LNK:
            return EntryKind::Symlink;
        case DT_UNKNOWN:
            return EntryKind::Missing;
        default:
            return EntryKind::Other;
    }
}

}  // namespace

bool IsSameOrUnderFolder(std::string_view path, std::string_view folder) {
    if (folder.empty() || !path.starts_with(folder)) return false;
    // The character after the prefix must be a separator: /a/b holds /a/b/c but not /a/bc. The
    // length test comes first so that the index is in range, and the last test covers a folder
    // such as "/" that already ends in one.
    return path.size() == folder.size() || path[folder.size()] == '/' || folder.ends_with('/');
}

std::optional<std::string> RebasedPath(std::string_view path, std::string_view oldFolder,
                                       std::string_view newFolder) {
    if (!IsSameOrUnderFolder(path, oldFolder)) return std::nullopt;
    // The kept tail starts with its own separator: moving /a/b/c from /a/b to /x gives /x/c, and
    // /a/b itself gives /x.
    return std::string(newFolder) + std::string(path.substr(oldFolder.size()));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    // Leading slashes are dropped so that the name stays below the folder: "/a//" and "/b" give
    // /a/b. An empty folder adds no slash, which keeps the result relative.
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    if (folder.empty()) return std::string(name);
    std::string joined = WithTrailingSeparator(folder);
    joined += name;
    return joined;
}

std::string WithTrailingSeparator(std::string_view path) {
    if (path.empty()) return {};
    std::string result = WithoutTrailingSeparator(path);
    // The root already is its own separator; adding another would give "//".
    if (result != "/") result += '/';
    return result;
}

std::string WithoutTrailingSeparator(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

std::string FileUrl(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        // A plain char may be negative, which would make the table index below invalid. As
        // unsigned, a space is 0x20 and becomes %20, and the two bytes of é become %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // The slash stays with the folder, so FolderOf followed by FileNameOf gives the path back:
    // /a/b splits into /a/ and b. The result is a view into the caller's text and must not outlive
    // it.
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string CanonicalPath(std::string_view path) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::absolute(ToFsPath(path), error), error);
    if (error) return std::string(path);
    // The slash is removed so that /a/b/ and /a/b compare equal in SamePath.
    return WithoutTrailingSeparator(canonical.string());
}

bool SamePath(std::string_view a, std::string_view b) {
    return CanonicalPath(a) == CanonicalPath(b);
}

bool IsSameOrInside(std::string_view path, std::string_view folder) {
    const std::string inner = CanonicalPath(path);
    const std::string outer = WithTrailingSeparator(CanonicalPath(folder));
    // Both sides end in a slash, so equal paths match while /a/bc/ does not start with /a/b/.
    return WithTrailingSeparator(inner).starts_with(outer);
}

EntryKind KindOf(std::string_view path) {
    std::error_code error;
    return KindOfStatus(fs::symlink_status(ToFsPath(path), error));
}

std::optional<std::time_t> LastWriteTime(std::string_view path) {
    struct stat status {};
    if (::stat(std::string(path).c_str(), &status) != 0) return std::nullopt;
    return status.st_mtime;
}

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folder) {
    const std::string path(folder);
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(path.c_str()), ::closedir);
    if (!directory) return std::nullopt;
    std::vector<FolderEntry> entries;
    // A null from readdir means either the end or an error, and errno tells which. After an error
    // the entries gathered so far are dropped, not returned as a complete list.
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The listing gives each entry's type where the file system knows
        // it, so most entries cost no extra call.
        const EntryKind kind = KindOfDirectoryType(entry->d_type);
        // Missing here means the listing gave no type, so the entry is examined by its path. One
        // deleted in the meantime stays in the list as Missing.
        entries.push_back({std::string(name),
                           kind == EntryKind::Missing ? KindOf(JoinPath(folder, name)) : kind});
    }
    if (errno != 0) return std::nullopt;
    return entries;
}

}  // namespace platform
