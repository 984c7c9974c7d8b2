// A database key derived once per run from a password, either on a worker
// thread started in advance or, when none was started, by its first caller.
// Key() waits for the worker and every later call returns the cached key;
// the calls are safe from any thread. The destructor joins a worker nobody
// waited for. Owned by whoever hands the key out (one per password source).
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "store/database_key.h"

class KeyDerivation {
public:
    // `password` is read on the thread that starts the derivation.
    explicit KeyDerivation(std::function<std::string()> password);
    ~KeyDerivation();
    KeyDerivation(const KeyDerivation&) = delete;
    KeyDerivation& operator=(const KeyDerivation&) = delete;

    // Starts deriving on a worker thread, unless the key is derived or being
    // derived already. When no thread can be started, Key() derives.
    void Start();
    // The key: the worker's once it is done, else derived now.
    const DatabaseKey& Key();
    // Waits for a started worker, deriving nothing itself.
    void Join();

private:
    void JoinLocked();

    std::function<std::string()> password_;
    std::mutex mutex_;
    std::thread worker_;
    // Written by the worker before it ends, read only after it was joined.
    std::optional<DatabaseKey> key_;
};
