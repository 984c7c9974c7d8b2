#include "app/instance_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/paths.h"

namespace {

// Makes the folder (0700) when missing; true when it is then a real folder
// owned by this user, its mode brought to 0700.
bool EnsureOwnPrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) return false;
    return (status.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

QString LockFileOf(const std::string& folder) {
    return QString::fromStdString(platform::JoinPath(folder, "hPrevKVTFilingInst.lock"));
}

}  // namespace

std::optional<std::string> InstanceFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr && runtime[0] == '/'
                                   ? platform::JoinPath(runtime, "Corvanta-MortenaB")
                                   : "/tmp/Corvanta-MortenaB-" + std::to_string(::getuid());
    if (!EnsureOwnPrivateFolder(folder)) return std::nullopt;
    return folder;
}

InstanceLock::InstanceLock(const std::string& folder)
    : lock_(LockFileOf(folder)), socketPath_(platform::JoinPath(folder, "KVTFilingInstTag")) {
    // A live instance keeps its lock however long it runs.
    lock_.setStaleLockTime(0);
}

InstanceLock::State InstanceLock::TryAcquire() {
    if (lock_.tryLock(0)) return State::First;
    return lock_.error() == QLockFile::LockFailedError ? State::Running : State::Failed;
}
