/*
 * Derives a database key at most once and caches it. The worker writes the key without taking the
 * mutex, so callers join it, under the mutex, before they read.
 */
#include "store/key_derivation.h"

#include <system_error>

KeyDerivation::KeyDerivation(std::function<std::string()> password)
    : password_(std::move(password)) {}

KeyDerivation::~KeyDerivation() {
    Join();
}

void KeyDerivation::Start() {
    const std::lock_guard lock(mutex_);
    // The joinable test comes first, since a running worker may be writing key_ at this moment.
    if (worker_.joinable() || key_) return;
    try {
        worker_ =
            std::thread([this, password = password_()] { key_ = DatabaseKey::Derive(password); });
    } catch (const std::system_error&) {
        // No thread to spare: the first caller of Key() derives it.
    }
}

const DatabaseKey& KeyDerivation::Key() {
    const std::lock_guard lock(mutex_);
    JoinLocked();
    if (!key_) key_ = DatabaseKey::Derive(password_());
    return *key_;
}

void KeyDerivation::Join() {
    const std::lock_guard lock(mutex_);
    JoinLocked();
}

void KeyDerivation::JoinLocked() {
    if (worker_.joinable()) worker_.join();
}
