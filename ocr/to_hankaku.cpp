#include "ocr/to_hankaku.h"

#include <array>
#include <unordered_map>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace ocr {
namespace {

using Table = std::unordered_map<std::string, std::string>;

// The half-width forms of the katakana 0x8340 (ァ) to 0x8396 (ヶ), in code
// order; 0x837F, which is no character, is left out. ヮ, ヰ, ヱ, ヵ and ヶ,
// which have no half-width form, take that of ワ, イ, エ, カ and ケ.
constexpr std::array<std::string_view, 86> kHalfWidthKatakana = {
    "ｧ",  "ｱ",  "ｨ",  "ｲ",  "ｩ",  "ｳ",  "ｪ",  "ｴ", "ｫ",  "ｵ",  "ｶ",  "ｶﾞ", "ｷ",  "ｷﾞ", "ｸ",
    "ｸﾞ", "ｹ",  "ｹﾞ", "ｺ",  "ｺﾞ", "ｻ",  "ｻﾞ", "ｼ", "ｼﾞ", "ｽ",  "ｽﾞ", "ｾ",  "ｾﾞ", "ｿ",  "ｿﾞ",
    "ﾀ",  "ﾀﾞ", "ﾁ",  "ﾁﾞ", "ｯ",  "ﾂ",  "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ",  "ﾄﾞ", "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ",
    "ﾉ",  "ﾊ",  "ﾊﾞ", "ﾊﾟ", "ﾋ",  "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ",  "ﾍﾞ", "ﾍﾟ", "ﾎ",  "ﾎﾞ",
    "ﾎﾟ", "ﾏ",  "ﾐ",  "ﾑ",  "ﾒ",  "ﾓ",  "ｬ",  "ﾔ", "ｭ",  "ﾕ",  "ｮ",  "ﾖ",  "ﾗ",  "ﾘ",  "ﾙ",
    "ﾚ",  "ﾛ",  "ﾜ",  "ﾜ",  "ｲ",  "ｴ",  "ｦ",  "ﾝ", "ｳﾞ", "ｶ",  "ｹ"};

struct AsciiSource {
    char ascii;
    unsigned short code;  // the full-width character's two-byte code
};

// The sources of the blank and the ASCII punctuation. The double quote,
// apostrophe, grave accent, backslash and tilde come from ”, ’, ‘, ￥ and ￣,
// so the full-width ＼, ～ and ｀ stay as they are.
constexpr AsciiSource kPunctuation[] = {
    {' ', 0x8140},  {'!', 0x8149},  {'"', 0x8168}, {'#', 0x8194}, {'$', 0x8190}, {'%', 0x8193},
    {'&', 0x8195},  {'\'', 0x8166}, {'(', 0x8169}, {')', 0x816A}, {'*', 0x8196}, {'+', 0x817B},
    {',', 0x8143},  {'-', 0x817C},  {'.', 0x8144}, {'/', 0x815E}, {':', 0x8146}, {';', 0x8147},
    {'<', 0x8183},  {'=', 0x8181},  {'>', 0x8184}, {'?', 0x8148}, {'@', 0x8197}, {'[', 0x816D},
    {'\\', 0x818F}, {']', 0x816E},  {'^', 0x814F}, {'_', 0x8151}, {'`', 0x8165}, {'{', 0x816F},
    {'|', 0x8162},  {'}', 0x8170},  {'~', 0x8150}};

// The character of a two-byte code, as the code page gives it.
std::string CharOfCode(unsigned code) {
    const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return platform::Cp932ToUtf8(std::string_view(bytes, 2)).value_or(std::string());
}

// Maps `count` codes from `firstCode` on to the ASCII characters from
// `firstAscii` on.
void AddAsciiRun(Table& table, unsigned firstCode, char firstAscii, int count) {
    for (int i = 0; i < count; ++i)
        table[CharOfCode(firstCode + i)] = std::string(1, static_cast<char>(firstAscii + i));
}

Table MakeTable() {
    Table table;
    unsigned code = 0x8340;
    for (std::string_view halfWidth : kHalfWidthKatakana) {
        if (code == 0x837F) ++code;
        table[CharOfCode(code++)] = std::string(halfWidth);
    }
    AddAsciiRun(table, 0x824F, '0', 10);
    AddAsciiRun(table, 0x8260, 'A', 26);
    AddAsciiRun(table, 0x8281, 'a', 26);
    for (const AsciiSource& source : kPunctuation)
        table[CharOfCode(source.code)] = std::string(1, source.ascii);
    return table;
}

}  // namespace

std::string ToHankaku(std::string_view text) {
    static const Table table = MakeTable();
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = platform::Utf8CharLength(text, pos);
        const std::string character(text.substr(pos, length));
        const auto found = table.find(character);
        result += found == table.end() ? character : found->second;
        pos += length;
    }
    return result;
}

}  // namespace ocr
