/*
 * Builds a table from Unicode code points to CP932 codes and derives character classes from those
 * codes. The constructor converts the candidate codes to UTF-8 in one run, records the first code
 * found for each character, then converts the characters back to settle duplicates. Both
 * directions rely on line i of the converted text belonging to entry i of the list that produced
 * it. Once Instance has built the table it is only read, and a stored 0 marks a character without
 * a code.
 */
#include "search/cp932_char_table.h"

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace search {
namespace {

// The gap from 0xA0 to 0xDF holds the single-byte half-width kana, which must not be taken for
// lead bytes.
bool IsLeadByte(int byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Consulted only for code points without a CP932 code, so that rare ideographs still class as
// Kanji.
bool IsCjkIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

CharClass ClassOfSingleByte(int byte) {
    // 0xA1 to 0xA5 are half-width punctuation and fall through to OtherNarrow.
    if (byte >= 0xA6 && byte <= 0xDF) return CharClass::HalfWidthKana;
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return CharClass::AsciiLetter;
    if (byte >= '0' && byte <= '9') return CharClass::AsciiDigit;
    return CharClass::OtherNarrow;
}

CharClass ClassOfDoubleByte(int lead, int trail) {
    if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) return CharClass::Hiragana;
    // 0x815B is the long vowel mark "ー", kept with Katakana so that it does not split a word.
    if ((lead == 0x83 && trail >= 0x40 && trail <= 0x96) || (lead == 0x81 && trail == 0x5B))
        return CharClass::Katakana;
    // From lead byte 0x89 up the trail byte no longer matters: "漢", 0x8ABF, is Kanji by its lead
    // alone. The 0x81 range adds marks such as "々" (0x8158).
    if ((lead == 0x88 && trail >= 0x9F) || lead >= 0x89 ||
        (lead == 0x81 && trail >= 0x53 && trail <= 0x59))
        return CharClass::Kanji;
    if (lead == 0x82 && ((trail >= 0x60 && trail <= 0x79) || (trail >= 0x81 && trail <= 0x9A)))
        return CharClass::FullWidthLetter;
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return CharClass::FullWidthDigit;
    return CharClass::OtherWide;
}

// Splits `text` at line feeds (which no CP932 code and no other character
// holds).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // `<=` lets a text ending in a line feed give one last empty line: "a\n" becomes "a" and "".
    // The callers' double bounds keep that extra line from being paired with an entry.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One character, and not the replacement a bad code became.
bool IsOneCharacter(std::string_view text) {
    return !text.empty() && text != "\xEF\xBF\xBD" && platform::IsValidUtf8(text) &&
           platform::Utf8CharLength(text, 0) == text.size();
}

}  // namespace

// Hiragana is left out along with the two Other classes, so neighbouring hiragana are not joined
// into a word.
bool IsWordClass(CharClass charClass) {
    switch (charClass) {
        case CharClass::Katakana:
        case CharClass::Kanji:
        case CharClass::FullWidthLetter:
        case CharClass::FullWidthDigit:
        case CharClass::HalfWidthKana:
        case CharClass::AsciiLetter:
        case CharClass::AsciiDigit:
            return true;
        default:
            return false;
    }
}

const Cp932CharTable& Cp932CharTable::Instance() {
    static const Cp932CharTable table;
    return table;
}

// Expects one to four bytes and checks nothing. "あ", bytes E3 81 82, gives 3 << 12 | 1 << 6 | 2 =
// 0x3042.
char32_t Cp932CharTable::Decode(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    switch (character.size()) {
        case 1:
            return byte(0);
        case 2:
            return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
                   (byte(2) & 0x3F);
        default:
            return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
                   (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// Every code is converted in one run, one code a line; a code that is no
// character comes out as more than one. Where several codes give the same
// character, the code that character converts back to is kept.
Cp932CharTable::Cp932CharTable() {
    std::vector<std::uint16_t> codes;
    std::string cp932;
    // Appends to `codes` and `cp932` together, which keeps list index and line number equal.
    const auto add = [&](int code) {
        codes.push_back(static_cast<std::uint16_t>(code));
        if (code > 0xFF) cp932 += static_cast<char>(code >> 8);
        cp932 += static_cast<char>(code & 0xFF);
        cp932 += '\n';
    };
    for (int byte = 0xA1; byte <= 0xDF; ++byte)
        add(byte);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(lead)) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            // 0x7F is not a valid trail byte in CP932.
            if (trail != 0x7F) add(lead << 8 | trail);
        }
    }
    const std::string utf8 = platform::Cp932ToUtf8Lossy(cp932);
    const std::vector<std::string_view> characters = Lines(utf8);
    std::string held;
    std::vector<char32_t> heldCodePoints;
    for (std::size_t i = 0; i < codes.size() && i < characters.size(); ++i) {
        if (!IsOneCharacter(characters[i])) continue;
        const char32_t codePoint = Decode(characters[i]);
        // Skipping code points already filled leaves one line per character in `held`, matching
        // heldCodePoints.
        if (codePoint >= codes_.size() || codes_[codePoint] != 0) continue;
        codes_[codePoint] = codes[i];
        held.append(characters[i]).push_back('\n');
        heldCodePoints.push_back(codePoint);
    }
    // ASCII maps to itself and stays out of the run, where byte 0x0A would break the line count.
    for (char32_t ascii = 1; ascii < 0x80; ++ascii)
        codes_[ascii] = static_cast<std::uint16_t>(ascii);
    const auto back = platform::Utf8ToCp932(held);
    // If the way back fails, the first codes found remain in use.
    if (!back) return;
    const std::vector<std::string_view> backCodes = Lines(*back);
    for (std::size_t i = 0; i < heldCodePoints.size() && i < backCodes.size(); ++i) {
        const std::string_view code = backCodes[i];
        // In the Windows mapping 0xED40 and 0xFA5C are both "纊": the loop above stores 0xED40, and
        // the way back replaces it with 0xFA5C.
        if (code.size() == 2)
            codes_[heldCodePoints[i]] = static_cast<std::uint16_t>(
                static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]));
    }
}

CharClass Cp932CharTable::ClassOf(char32_t codePoint) const {
    const std::uint16_t code = CodeOf(codePoint);
    // Code point 0 also has code 0 but is a real single byte, so it goes on to OtherNarrow.
    if (code == 0 && codePoint != 0)
        return IsCjkIdeograph(codePoint) ? CharClass::Kanji : CharClass::OtherWide;
    if (code < 0x100) return ClassOfSingleByte(code);
    return ClassOfDoubleByte(code >> 8, code & 0xFF);
}

}  // namespace search
