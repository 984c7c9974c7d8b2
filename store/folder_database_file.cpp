/*
 * Classifies what stands under a database file's name and replaces it without destroying a foreign
 * file. The checks go from file status through the first bytes to a read-only opening with the
 * key. Moving aside and replacing are separate steps, and both return 0 or an errno value. Callers
 * must have the files closed first, since closing a descriptor here would drop this process's own
 * locks on them.
 */
#include "store/folder_database_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "store/folder_db_key.h"
#include "store/folder_files.h"
#include "store/sql_connection.h"

namespace {

// Bytes 4 to 18 of a database file of the Windows program's engine.
constexpr std::string_view kJetSignatures[] = {"Standard Jet DB", "Standard ACE DB"};
constexpr std::size_t kSignatureOffset = 4;

std::string DatedStamp() {
    const auto parts = platform::OleDate::Now().parts();
    if (!parts) return "0";
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", parts->year, parts->month,
                  parts->day, parts->hour, parts->minute, parts->second);
    return stamp;
}

}  // namespace

DatabaseFileState DatabaseFileStateOf(const std::string& path) {
    struct stat status {};
    // stat follows links, so a dangling link counts as Missing. EACCES here means that a folder on
    // the way cannot be searched.
    if (::stat(path.c_str(), &status) != 0) {
        return errno == EACCES ? DatabaseFileState::NoPermission : DatabaseFileState::Missing;
    }
    if (S_ISDIR(status.st_mode)) return DatabaseFileState::Folder;
    if (S_ISREG(status.st_mode) && status.st_size == 0) return DatabaseFileState::Empty;
    // Opening is the test of read permission. O_NONBLOCK keeps a FIFO without a writer from
    // hanging the call. Failures other than permission still answer Present, which leaves the
    // engine to report them.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file < 0) {
        return errno == EACCES || errno == EPERM ? DatabaseFileState::NoPermission
                                                 : DatabaseFileState::Present;
    }
    ::close(file);
    return DatabaseFileState::Present;
}

bool IsEmptyFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

bool IsJetDatabaseFile(const std::string& path) {
    // Both signatures have 15 characters, so 19 bytes are needed; a shorter file cannot match.
    const auto header = platform::ReadFileBytes(path, kSignatureOffset + 15);
    if (!header || header->size() < kSignatureOffset + 15) return false;
    const std::string_view signature = std::string_view(*header).substr(kSignatureOffset);
    for (std::string_view jet : kJetSignatures) {
        if (signature == jet) return true;
    }
    return false;
}

// The signature test comes first so that a Jet file never reaches the engine. The query is needed
// because a wrong key may show only when a page is read; its rows are not looked at, so an empty
// SysEnv passes too.
bool IsFolderDatabaseFile(const std::string& path) {
    if (IsJetDatabaseFile(path)) return false;
    SqlConnection connection;
    SqlRows rows;
    return connection.Open(path, FolderDbKey(), SqlOpenMode::ReadOnly) &&
           connection.Query("SELECT DatabaseVersion FROM SysEnv", {}, rows);
}

int MoveFileAside(const std::string& path, std::string* asideName) {
    const std::string name(platform::FileNameOf(path));
    // "info.mdb" splits into "info" and ".mdb". Without a dot, npos makes the stem the whole name.
    const std::size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    std::string aside =
        platform::JoinPath(platform::FolderOf(path), std::string(platform::kReservedNamePrefix) +
                                                         stem + "-" + DatedStamp() + extension);
    // Two moves within one second give the same stamp, and rename would silently replace the
    // earlier file.
    if (platform::KindOf(aside) != platform::EntryKind::Missing) {
        aside = MakeUniqueFileName(aside);
        if (aside.empty()) return EEXIST;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) return errno;
    // Set only after the rename succeeded, so a caller's empty string stays empty on failure and
    // shows that there is nothing to move back.
    if (asideName != nullptr) *asideName = platform::FileNameOf(aside);
    return 0;
}

int ReplaceDatabaseFile(const std::string& source, const std::string& target) {
    const int journalRemoved = DeleteFileForce(target + "-journal");
    // A journal that cannot be removed stops the work before `target` is touched.
    if (journalRemoved != 0) return journalRemoved < 0 ? EISDIR : EACCES;
    int error = 0;
    return platform::CopyFileAtomically(source, target, &error) ? 0 : error;
}
