/*
 * Derives a raw key from a password once, then writes it as the hexadecimal blob literals the
 * engine takes. Both literals begin with the same 64 key digits; the one for a new file adds 32
 * salt digits.
 */
#include "store/database_key.h"

#include <openssl/evp.h>

namespace {

// A different count or salt gives another key for the same password, so existing files would no
// longer open.
constexpr int kDerivationRounds = 64000;
// The salt every database file of this system carries in its first 16 bytes.
constexpr std::array<std::uint8_t, 16> kFileSalt = {0x6d, 0x62, 0x2e, 0x66, 0x6f, 0x6c, 0x64, 0x65,
                                                    0x72, 0x2d, 0x64, 0x62, 0x2e, 0x76, 0x31, 0x00};

// High half first, two digits per byte: 0x6d becomes "6d" and 0x00 becomes "00".
void AppendHex(std::string& out, const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
}

}  // namespace

DatabaseKey DatabaseKey::Derive(std::string_view password) {
    DatabaseKey derived;
    PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), kFileSalt.data(),
                           static_cast<int>(kFileSalt.size()), kDerivationRounds,
                           static_cast<int>(derived.key_.size()), derived.key_.data());
    return derived;
}

std::string DatabaseKey::ExistingFileSpec() const {
    std::string spec = "x'";
    AppendHex(spec, key_.data(), key_.size());
    return spec + "'";
}

std::string DatabaseKey::NewFileSpec() const {
    std::string spec = "x'";
    AppendHex(spec, key_.data(), key_.size());
    AppendHex(spec, kFileSalt.data(), kFileSalt.size());
    return spec + "'";
}
