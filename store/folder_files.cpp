/*
 * Deletes, recycles, copies and names files and folders. Removal is layered: RecycleOrDeletePath
 * chooses between trash and deletion, DeleteFolderContents empties a tree from the bottom up, and
 * DeleteFileForce removes a single entry. The layers report differently, with errno values, a flag
 * and FileErrorCause codes, so a result must be read by the function it came from. The naming
 * functions only look at path text and folder entries and create nothing, so a name can be taken
 * before it is used. No state is kept between calls, but emptying a tree can change the working
 * folder of the process.
 */
#include "store/folder_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>

#include "platform/paths.h"
#include "platform/standard_folders.h"
#include "platform/utf8.h"

namespace {

FileErrorCause CauseOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return kFileErrorAccessDenied;
        case EBUSY:
        case ETXTBSY:
            return kFileErrorSharingViolation;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kFileErrorBadPath;
        case EIO:
            return kFileErrorHardIo;
        default:
            return kFileErrorGeneric;
    }
}

// Adds the owner permissions in `bits` to a file or folder that lacks them.
void GrantOwner(const std::string& path, mode_t bits) {
    struct stat status {};
    // Changes the mode unless all the wanted bits are set: mode 0500 with bits 0700 becomes 0700.
    // The mask 07777 strips the file type, which is part of st_mode but no permission. A failed
    // chmod is not reported; the deletion that follows shows the outcome.
    if (::lstat(path.c_str(), &status) == 0 && (status.st_mode & bits) != bits) {
        ::chmod(path.c_str(), (status.st_mode & 07777) | bits);
    }
}

// When the working folder cannot be read, the answer is no.
bool IsWorkingFolder(const std::string& folder) {
    std::array<char, PATH_MAX> cwd{};
    return ::getcwd(cwd.data(), cwd.size()) != nullptr && platform::SamePath(cwd.data(), folder);
}

// The position of the extension's dot in the file name part of `path`.
std::optional<std::size_t> ExtensionDot(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "/a.b/c" has no extension, while
    // "/a.b/c.txt" gives position 6. A leading dot counts as well, so ".rc" is all extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    return dot;
}

// The name of the entry of `folder` that `name` means: itself when it exists,
// else the one entry that matches it ignoring ASCII case.
std::optional<std::string> ListedName(const std::string& folder, std::string_view name) {
    // The name is appended directly, so folder must end in a slash. An exact match is taken at
    // once, even if other entries differ from it only in case.
    if (platform::KindOf(folder + std::string(name)) != platform::EntryKind::Missing) {
        return std::string(name);
    }
    const auto entries = platform::ListFolder(folder);
    if (!entries) return std::nullopt;
    std::optional<std::string> found;
    for (const platform::FolderEntry& entry : *entries) {
        if (!platform::EqualsIgnoreAsciiCase(entry.name, name)) continue;
        if (found) return std::nullopt;  // ambiguous
        found = entry.name;
    }
    return found;
}

}  // namespace

int DeleteFileForce(const std::string& path) {
    switch (platform::KindOf(path)) {
        case platform::EntryKind::Missing:
            return kFileErrorNone;
        case platform::EntryKind::Folder:
            return -1;
        case platform::EntryKind::File:
            GrantOwner(path, S_IWUSR);
            break;
        default:
            break;
    }
    // An entry that vanished after the check above counts as deleted, since the wanted state is
    // reached.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return kFileErrorNone;
    return CauseOf(errno);
}

// Empties the folder but leaves the folder itself to the caller. A failure does not stop the work:
// the rest is still deleted and the result is false at the end.
bool DeleteFolderContents(const std::string& folder) {
    if (folder.empty()) return false;
    const auto entries = platform::ListFolder(folder);
    if (!entries) return false;
    bool deletedAll = true;
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.kind == platform::EntryKind::Folder) continue;
        if (DeleteFileForce(platform::JoinPath(folder, entry.name)) != 0) deletedAll = false;
    }
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.kind != platform::EntryKind::Folder) continue;
        const std::string subFolder = platform::JoinPath(folder, entry.name);
        // Listing a folder and removing its entries takes read, write and search permission on it,
        // so the owner gets them before the descent.
        GrantOwner(subFolder, S_IRWXU);
        if (!DeleteFolderContents(subFolder)) {
            deletedAll = false;
            continue;
        }
        // If the process is working in the folder about to go, it moves up to the parent first and
        // is not left in a removed folder.
        if (IsWorkingFolder(subFolder) && ::chdir(folder.c_str()) != 0) deletedAll = false;
        if (::rmdir(subFolder.c_str()) != 0) deletedAll = false;
    }
    return deletedAll;
}

bool CopyFolderTree(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Symbolic links are copied as links, so the copy does not pull in what they point to.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) return true;
    // Removes a partial copy together with all that the target held before, so the target must not
    // contain anything worth keeping.
    fs::remove_all(to, error);
    return false;
}

namespace {

// Qt's trash, finding the user's trash folder or one of its two sub-folders
// taken by a file, puts the file under relative paths, into the working
// folder; such a trash takes nothing.
bool HomeTrashBlocked() {
    const auto dataHome = platform::XdgFolder("XDG_DATA_HOME", ".local/share");
    if (!dataHome) return false;
    const std::string trash = platform::JoinPath(*dataHome, "Trash");
    for (const std::string& folder :
         {trash, platform::JoinPath(trash, "files"), platform::JoinPath(trash, "info")}) {
        const platform::EntryKind kind = platform::KindOf(folder);
        // A missing folder is no obstacle; only an existing entry of another kind is.
        if (kind != platform::EntryKind::Missing && kind != platform::EntryKind::Folder)
            return true;
    }
    return false;
}

}  // namespace

// Returns 0 or an errno value. A path that does not exist is an error here, while DeleteFileForce
// treats it as done.
int RecycleOrDeletePath(const std::string& path, bool permanent) {
    const platform::EntryKind kind = platform::KindOf(path);
    if (kind == platform::EntryKind::Missing) return ENOENT;
    if (!permanent) {
        if (HomeTrashBlocked()) return ENOTDIR;
        // Qt reports only success or failure, so EIO stands for whatever went wrong.
        return QFile::moveToTrash(QString::fromStdString(path)) ? 0 : EIO;
    }
    if (kind != platform::EntryKind::Folder) return DeleteFileForce(path) == 0 ? 0 : EACCES;
    if (!DeleteFolderContents(path)) return EACCES;
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

std::string MakeUniqueFileName(std::string_view path) {
    const auto dot = ExtensionDot(path);
    const std::string_view stem = dot ? path.substr(0, *dot) : path;
    const std::string_view extension = dot ? path.substr(*dot) : std::string_view{};
    // For "/a/b.txt" this tries "/a/b2.txt", then "/a/b3.txt" and so on. After 100001 taken names
    // the result is empty, which the caller must test.
    for (int n = 2; n <= 100002; ++n) {
        std::string candidate = std::string(stem) + std::to_string(n) + std::string(extension);
        if (platform::KindOf(candidate) == platform::EntryKind::Missing) return candidate;
    }
    return {};
}

// The new extension brings its own dot: "/a/b.txt" with ".png" becomes "/a/b.png". A path without
// an extension gets it appended, and an empty one removes the old.
std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    const auto dot = ExtensionDot(path);
    return std::string(dot ? path.substr(0, *dot) : path) + std::string(extension);
}

bool IsReservedFileName(std::string_view name) {
    static constexpr std::string_view kNames[] = {"info.mdb",   "info.ldb",  "info.bk",
                                                  "infos.mdb",  "infos.ldb", "search.mdb",
                                                  "search.ldb", "info.ini"};
    static constexpr std::string_view kDatabases[] = {"info.mdb", "info.bk", "infos.mdb"};
    // SQLite keeps its journal, write-ahead log and shared memory beside the database under these
    // endings.
    static constexpr std::string_view kSideFiles[] = {"-journal", "-wal", "-shm"};
    const std::string lower = platform::ToLowerAscii(name);
    if (lower.starts_with(platform::kReservedNamePrefix)) return true;
    for (std::string_view reserved : kNames) {
        if (lower == reserved) return true;
    }
    for (std::string_view database : kDatabases) {
        for (std::string_view side : kSideFiles) {
            // The length test makes this an exact match of the two parts: "info.mdb-wal" has 8 + 4
            // = 12 characters, while "info.mdbx-wal" has 13 and is not reserved.
            if (lower.size() == database.size() + side.size() && lower.starts_with(database) &&
                lower.ends_with(side)) {
                return true;
            }
        }
    }
    return false;
}

// Gives an absolute path the spelling its entries have on disk, walking down from the root. The
// result is true on failure and false on success, and path changes only on success. If the disk
// has "data/a.txt", "/Data/A.TXT" becomes "/data/a.txt".
bool GetTruePathName(std::string& path) {
    if (!path.starts_with('/')) return true;
    std::string result = "/";
    std::string_view rest = std::string_view(path).substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        // Refuses doubled slashes, a trailing slash and "/" alone, all of which leave an empty
        // component.
        if (component.empty()) return true;
        const auto name = ListedName(result, component);
        if (!name) return true;
        result += *name;
        if (slash == std::string_view::npos) break;
        result += '/';
        // PATH_MAX includes the closing null, so a length equal to it is already too long.
        if (result.size() >= PATH_MAX) return true;
        rest.remove_prefix(slash + 1);
    }
    if (result.size() >= PATH_MAX) return true;
    path = std::move(result);
    return false;
}
