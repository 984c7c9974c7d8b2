/*
 * Sorts code points into character kinds and converts between UTF-8 and code points. One table,
 * kRanges, serves both directions: CharKindOf searches it to classify a character, and
 * CharactersOutside walks it to spell out the characters of the kinds not wanted. CodePoints cuts
 * text into sequences by platform::Utf8CharLength and decodes each one, while AppendUtf8 is the
 * way back. Nothing here keeps state between calls.
 */
#include "ocr/char_kinds.h"

#include <algorithm>
#include <array>

#include "ocr/ocr_engine.h"
#include "platform/utf8.h"

namespace ocr {
namespace {

// Both ends belong to the range, so a single character such as 0xD7 is a row with first equal to
// last. The rows must not overlap, because the lookup examines just one of them.
struct KindRange {
    char32_t first;
    char32_t last;
    short kind;
};

// Sorted by first code point; the symbol rows are the punctuation, signs
// and shapes Japanese documents use, so that leaving symbols out covers them.
constexpr std::array kRanges{
    KindRange{0x21, 0x2F, kSymbols},          KindRange{0x30, 0x39, kDigits},
    KindRange{0x3A, 0x40, kSymbols},          KindRange{0x41, 0x5A, kLatinLetters},
    KindRange{0x5B, 0x60, kSymbols},          KindRange{0x61, 0x7A, kLatinLetters},
    KindRange{0x7B, 0x7E, kSymbols},          KindRange{0xA1, 0xBF, kSymbols},
    KindRange{0xC0, 0xD6, kLatinLetters},     KindRange{0xD7, 0xD7, kSymbols},
    KindRange{0xD8, 0xF6, kLatinLetters},     KindRange{0xF7, 0xF7, kSymbols},
    KindRange{0xF8, 0x24F, kLatinLetters},    KindRange{0x370, 0x4FF, kSymbols},
    KindRange{0x2010, 0x205E, kSymbols},      KindRange{0x20A0, 0x20BF, kSymbols},
    KindRange{0x2100, 0x23FF, kSymbols},      KindRange{0x2460, 0x27BF, kSymbols},
    KindRange{0x3001, 0x3004, kSymbols},      KindRange{0x3005, 0x3007, kKanji},
    KindRange{0x3008, 0x303F, kSymbols},      KindRange{0x3041, 0x309F, kHiragana},
    KindRange{0x30A0, 0x30FA, kKatakana},     KindRange{0x30FB, 0x30FB, kSymbols},
    KindRange{0x30FC, 0x30FF, kKatakana},     KindRange{0x31F0, 0x31FF, kKatakana},
    KindRange{0x3200, 0x33FF, kSymbols},      KindRange{0x3400, 0x4DBF, kKanji},
    KindRange{0x4E00, 0x9FFF, kKanji},        KindRange{0xF900, 0xFAFF, kKanji},
    KindRange{0xFE30, 0xFE4F, kSymbols},      KindRange{0xFF01, 0xFF0F, kSymbols},
    KindRange{0xFF10, 0xFF19, kDigits},       KindRange{0xFF1A, 0xFF20, kSymbols},
    KindRange{0xFF21, 0xFF3A, kLatinLetters}, KindRange{0xFF3B, 0xFF40, kSymbols},
    KindRange{0xFF41, 0xFF5A, kLatinLetters}, KindRange{0xFF5B, 0xFF65, kSymbols},
    KindRange{0xFF66, 0xFF9F, kKatakana},     KindRange{0xFFE0, 0xFFEE, kSymbols},
};

// Covers more than the ASCII blanks: 0x7F to 0xA0 takes in DEL, the C1 controls and the no-break
// space, and 0x3000 is the ideographic space.
bool IsBlankOrControl(char32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x3000;
}

// The caller must pass a length that stays inside `text`, as the bytes are read unchecked.
char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    if (length == 1) return byte(0) < 0x80 ? byte(0) : 0xFFFD;
    // The shift strips the length marker from the lead byte: for length 3 the mask is 0x0F, so E3
    // 81 82 gives 3, then 1 and 2 in six-bit steps, which is U+3042.
    char32_t c = byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

}  // namespace

short CharKindOf(char32_t c) {
    if (IsBlankOrControl(c)) return 0;
    // Finds the first row that starts after `c`, so the row before it is the only one that can
    // hold `c`. For 0x3042 that is the row 0x3041 to 0x309F, hiragana.
    const auto it = std::upper_bound(kRanges.begin(), kRanges.end(), c,
                                     [](char32_t v, const KindRange& r) { return v < r.first; });
    if (it != kRanges.begin() && c <= std::prev(it)->last) return std::prev(it)->kind;
    // Reached for gaps between rows, such as 0x3040. Apart from the kanji of planes 2 and 3, these
    // count as symbols, so 0 stays reserved for blanks and controls.
    return c >= 0x20000 && c <= 0x3FFFF ? kKanji : kSymbols;
}

// Cuts across the kinds: full-width digits and letters count as Japanese here although CharKindOf
// calls them digits and Latin letters, and so does the blank 0x3000.
bool IsJapanese(char32_t c) {
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

std::string CharactersOutside(short kinds) {
    std::string out;
    // Without this, 0 would match no row and the result would list the whole table.
    if (kinds == 0) return out;
    for (const KindRange& range : kRanges) {
        if ((kinds & range.kind) != 0) continue;
        // Lists table rows only, in table order; kanji from 0x20000 up have no row and do not
        // appear.
        for (char32_t c = range.first; c <= range.last; ++c)
            AppendUtf8(out, c);
    }
    return out;
}

std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = platform::Utf8CharLength(text, pos);
        out.push_back(DecodeAt(text, pos, length));
        pos += length;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+3042 shows the split: 3 goes into E3, 1 into 81 and 2 into 82, the reverse of
        // DecodeAt.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace ocr
