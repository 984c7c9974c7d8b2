/*
 * Reads single profile values and judges file names, with nothing returned for a refused value and
 * an empty string or 0 for a missing key. Callers must therefore test for emptiness themselves
 * where a value is required.
 */
#include "import/outside/outside_profile.h"

#include <algorithm>
#include <charconv>

#include "platform/cp932.h"
#include "platform/private_profile.h"
#include "platform/utf8.h"

namespace {

constexpr std::size_t kNameLimit = 255;
constexpr std::string_view kDigits = "0123456789";

bool HasControlCharacter(std::string_view text) {
    // Without the cast, the bytes of multi-byte UTF-8 characters would be negative where char is
    // signed and would count as control characters.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::optional<std::string> ReadOutsideString(std::string_view section, std::string_view key,
                                             const std::string& file, std::size_t maxBytes) {
    const std::string raw = platform::profile::GetString(section, key, "", file);
    // Measured before conversion, so the UTF-8 result can be longer than `maxBytes`: a two-byte
    // CP932 kanji becomes three bytes.
    if (raw.size() > maxBytes) return std::nullopt;
    return platform::TextFromUnknownEncoding(raw);
}

std::optional<int> ReadOutsideCount(std::string_view section, std::string_view key,
                                    const std::string& file, int maxCount) {
    const std::string raw = platform::profile::GetString(section, key, "", file);
    std::string_view text = raw;
    // Tested before the digits are cut out, so even "-0" is refused.
    if (text.starts_with('-')) return std::nullopt;
    if (text.starts_with('+')) text.remove_prefix(1);
    // "12abc" leaves "12"; "abc" leaves nothing and counts as 0.
    text = text.substr(0, std::min(text.find_first_not_of(kDigits), text.size()));
    if (text.empty()) return 0;
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Digits too many for an int come back as an error here, so they are refused instead of
    // wrapping round.
    if (error != std::errc() || end != text.data() + text.size() || count > maxCount) {
        return std::nullopt;
    }
    return count;
}

bool IsPlainOutsideName(std::string_view name) {
    return !name.empty() && name.size() <= kNameLimit && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && !HasControlCharacter(name) &&
           platform::IsValidUtf8(name);
}
