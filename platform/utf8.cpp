#include "platform/utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence at `pos`, or 0 when it is not one.
std::size_t WellFormedLength(std::string_view text, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(pos);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;   // overlong
        if (lead == 0xED) secondHigh = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;   // overlong
        if (lead == 0xF4) secondHigh = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    const unsigned char second = at(pos + 1);
    if (second < secondLow || second > secondHigh) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(pos + i))) return 0;
    }
    return length;
}

// True when `text` from `pos` on is well-formed, told one character at a
// time.
bool IsValidFrom(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const std::size_t length = WellFormedLength(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// The eight bytes at `bytes`, the first in the lowest bits.
std::uint64_t LoadWord(const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// True when the lowest three bytes of `word` are a three-byte character
// whose lead byte allows any continuation byte after it: E1 to EC, EE and
// EF (E0 bounds the second byte against overlongs, ED against surrogates).
bool IsUnboundedThreeByte(std::uint64_t word) {
    const std::uint64_t low = word & 0x0F;
    return (word & 0xC0C0F0) == 0x8080E0 && low != 0x0 && low != 0xD;
}

bool IsHalfWidthKatakana(std::string_view text, std::size_t pos, std::size_t length) {
    // U+FF61..U+FF9F is EF BD A1..EF BD BF and EF BE 80..EF BE 9F.
    if (length != 3 || static_cast<unsigned char>(text[pos]) != 0xEF) return false;
    const unsigned char b1 = text[pos + 1];
    const unsigned char b2 = text[pos + 2];
    return (b1 == 0xBD && b2 >= 0xA1) || (b1 == 0xBE && b2 <= 0x9F);
}

}  // namespace

std::string EscapeInvalidUtf8(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = WellFormedLength(text, pos);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(text[pos++]);
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
            continue;
        }
        shown.append(text, pos, length);
        pos += length;
    }
    return shown;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string shown;
    shown.reserve(text.size() + 16);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = WellFormedLength(text, pos);
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            ++pos;
            continue;
        }
        shown.append(text, pos, length);
        pos += length;
    }
    return shown;
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size() + latin1.size() / 8);
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

// Eight bytes are looked at a time: the common three-byte characters are
// told with one comparison, and a run of ASCII bytes at the start is passed
// together; every other character, and those of the last seven bytes, take
// the general check.
bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t pos = 0;
    while (text.size() - pos >= sizeof(std::uint64_t)) {
        const std::uint64_t word = LoadWord(bytes + pos);
        if (IsUnboundedThreeByte(word)) {
            pos += 3;
        } else if ((word & 0x80) == 0) {
            const std::uint64_t high = word & kHighBits;
            pos += high == 0 ? sizeof(word) : static_cast<std::size_t>(std::countr_zero(high)) / 8;
        } else {
            const std::size_t length = WellFormedLength(text, pos);
            if (length == 0) return false;
            pos += length;
        }
    }
    return IsValidFrom(text, pos);
}

std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
    return std::max<std::size_t>(1, WellFormedLength(text, pos));
}

std::string_view CutToBytes(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + Utf8CharLength(text, end);
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string_view LastChar(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += Utf8CharLength(text, pos))
        last = pos;
    return text.substr(last);
}

std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += Utf8CharLength(text, pos))
        ++count;
    return count;
}

namespace {

// The display width of the character of `length` bytes at `text[pos]`.
std::size_t CharWidth(std::string_view text, std::size_t pos, std::size_t length) {
    return length == 1 || IsHalfWidthKatakana(text, pos, length) ? 1 : 2;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8CharLength(text, pos);
        width += CharWidth(text, pos, length);
        pos += length;
    }
    return width;
}

std::string_view CutToDisplayWidth(std::string_view text, std::size_t maxColumns) {
    std::size_t width = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t length = Utf8CharLength(text, end);
        width += CharWidth(text, end, length);
        if (width > maxColumns) break;
        end += length;
    }
    return text.substr(0, end);
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace platform
