// What the search knows of each character through the Windows Japanese code
// page (CP932): its code there, and the character class the word-boundary
// tests use. Built once per process from every CP932 code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace search {

// Character classes; word classes join neighbouring characters of the same
// class into one word.
enum class CharClass : std::uint8_t {
    Hiragana = 0,
    Katakana = 1,
    Kanji = 2,
    FullWidthLetter = 3,
    FullWidthDigit = 4,
    OtherWide = 5,
    HalfWidthKana = 11,
    AsciiLetter = 13,
    AsciiDigit = 14,
    OtherNarrow = 15,
};

bool IsWordClass(CharClass charClass);

class Cp932CharTable {
public:
    static const Cp932CharTable& Instance();

    // The code point of the well-formed UTF-8 character `character`.
    static char32_t Decode(std::string_view character);

    // The character's CP932 code: its byte for a single-byte character, lead
    // byte × 256 + trail byte for a double-byte one, 0 when CP932 cannot
    // hold it.
    std::uint16_t CodeOf(char32_t codePoint) const {
        return codePoint < codes_.size() ? codes_[codePoint] : 0;
    }

    // The class of a character. One CP932 cannot hold is OtherWide, except
    // CJK ideographs, which are Kanji.
    CharClass ClassOf(char32_t codePoint) const;

private:
    Cp932CharTable();

    std::array<std::uint16_t, 0x10000> codes_{};
};

}  // namespace search
