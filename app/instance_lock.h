// The single-instance rule: one running instance per user, marked by a lock
// file named after the instance mutex, with the running instance's request
// socket beside it, in a private per-user folder.
#pragma once

#include <QLockFile>
#include <optional>
#include <string>

// The program's private per-user folder (platform::ProgramRuntimeFolder()).
std::optional<std::string> InstanceFolder();

class InstanceLock {
public:
    enum class State {
        First,    // this process holds the lock: it is the running instance
        Running,  // another live process of this user holds it
        Failed,   // the lock file cannot be made
    };

    // The lock and socket in `folder` (from InstanceFolder()).
    explicit InstanceLock(const std::string& folder);

    // Takes the lock when no live instance holds it; a lock left by an
    // instance that ended without releasing it is taken over.
    State TryAcquire();

    // Where the running instance listens for requests.
    const std::string& SocketPath() const { return socketPath_; }

private:
    QLockFile lock_;
    std::string socketPath_;
};
