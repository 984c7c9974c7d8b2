/*
 * Settles which process is the running instance by a lock file, and derives the request socket's
 * path from the same folder, so both processes must be given the same folder to find each other.
 */
#include "app/instance_lock.h"

#include "platform/paths.h"
#include "platform/standard_folders.h"

namespace {

QString LockFileOf(const std::string& folder) {
    return QString::fromStdString(platform::JoinPath(folder, "hPrevKVTFilingInst.lock"));
}

}  // namespace

std::optional<std::string> InstanceFolder() {
    return platform::ProgramRuntimeFolder();
}

InstanceLock::InstanceLock(const std::string& folder)
    : lock_(LockFileOf(folder)), socketPath_(platform::JoinPath(folder, "KVTFilingInstTag")) {
    // A live instance keeps its lock however long it runs.
    lock_.setStaleLockTime(0);
}

InstanceLock::State InstanceLock::TryAcquire() {
    // A timeout of 0 tries without waiting. Only LockFailedError means that another process holds
    // the lock; other errors, such as a folder that cannot be written, give Failed.
    if (lock_.tryLock(0)) return State::First;
    return lock_.error() == QLockFile::LockFailedError ? State::Running : State::Failed;
}
