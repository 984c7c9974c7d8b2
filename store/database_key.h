// A raw database key: the 32 bytes the engine encrypts with, derived from a
// password with the engine's own derivation (PBKDF2-HMAC-SHA1, 64,000
// rounds) over a fixed salt. Every database file is made with that salt in
// its header, so the engine's shell opens it with the password itself, while
// the program hands the engine the raw key and pays the derivation once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class DatabaseKey {
public:
    static DatabaseKey Derive(std::string_view password);

    // The key as the engine takes it for an existing file: x'<key>'.
    std::string ExistingFileSpec() const;
    // The key for a new file, fixing its salt: x'<key><salt>'.
    std::string NewFileSpec() const;

    friend bool operator==(const DatabaseKey&, const DatabaseKey&) = default;

private:
    std::array<std::uint8_t, 32> key_{};
};
