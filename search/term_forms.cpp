/*
 * Rewrites a search term into its width and letter-case variants by walking it character by
 * character and looking each one, or each pair, up in three row tables. The tables are filled once
 * from the CP932 codes and kana strings below and are only read afterwards. One table serves both
 * directions: Forward finds a row by its input, Backward by its output, and the first matching row
 * wins, so the order of the rows matters. Characters without a row are copied unchanged.
 */
#include "search/term_forms.h"

#include <array>
#include <cstdint>

#include "platform/cp932.h"
#include "platform/utf8.h"
#include "search/cp932_char_table.h"

namespace search {
namespace {

// The full-width CP932 codes of the bytes "!" to "~".
constexpr std::array<std::uint16_t, 94> kAsciiFullWidth = {
    0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143,
    0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257,
    0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263,
    0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F,
    0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D, 0x818F,
    0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288,
    0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294,
    0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150};

// The full-width CP932 codes of the half-width katakana bytes 0xA1 to 0xDE.
constexpr std::array<std::uint16_t, 62> kKanaFullWidth = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x817C, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A};

// The kana and its mark are single CP932 bytes, the result a two-byte code: 0xB6 with 0xDE gives
// 0x834B, that is ｶﾞ to ガ.
struct VoicedRow {
    std::uint8_t kana;
    std::uint8_t mark;
    std::uint16_t fullWidth;
};

// Table B: half-width kana and voicing mark (0xDE) or semi-voicing mark
// (0xDF) to one full-width kana.
constexpr std::array<VoicedRow, 26> kVoiced = {{
    {0xB6, 0xDE, 0x834B}, {0xB7, 0xDE, 0x834D}, {0xB8, 0xDE, 0x834F}, {0xB9, 0xDE, 0x8351},
    {0xBA, 0xDE, 0x8353}, {0xBB, 0xDE, 0x8355}, {0xBC, 0xDE, 0x8357}, {0xBD, 0xDE, 0x8359},
    {0xBE, 0xDE, 0x835B}, {0xBF, 0xDE, 0x835D}, {0xC0, 0xDE, 0x835F}, {0xC1, 0xDE, 0x8361},
    {0xC2, 0xDE, 0x8364}, {0xC3, 0xDE, 0x8366}, {0xC4, 0xDE, 0x8368}, {0xCA, 0xDE, 0x836F},
    {0xCB, 0xDE, 0x8372}, {0xCC, 0xDE, 0x8375}, {0xCD, 0xDE, 0x8378}, {0xCE, 0xDE, 0x837B},
    {0xCA, 0xDF, 0x8370}, {0xCB, 0xDF, 0x8373}, {0xCC, 0xDF, 0x8376}, {0xCD, 0xDF, 0x8379},
    {0xCE, 0xDF, 0x837C}, {0xB3, 0xDE, 0x8394},
}};

// Table C: the small forms; each large form has the large kana in place of
// the small one.
constexpr std::string_view kSmallKanaPairs =
    "アッイェイッウァウィウェウォウッウュエッオッカッガッキェキッキャキュキョギェギッギャギュギョ"
    "クァクィクェクォクックヮグァグィグェグッグヮケッゲッコッゴッサッザッシィシェシッシャシュショ"
    "ジァジィジェジッジャジュジョスィスッズィズッセッゼッソッゾッタッダッチァチェチッチャチュチョ"
    "ヂェヂュツァツィツェツォツッティテッテュディデッデュトゥトッドゥドッナッニィニェニッニャニュ"
    "ニョヌッネッノッハッバッパッヒェヒッヒャヒュヒョビェビッビャビュビョピッピャピュピョファフィ"
    "フェフォフッフュフョブィブップッヘッベッペッホッボォボッポッマッミェミッミャミュミョムッメッ"
    "モッヤッユッヨッラッリィリェリッリャリュリョルィルッレッロッワァワッヴァヴィヴェヴォ";

// Swap pairs these strings by position, so the small and the large string must keep the same order
// and length.
constexpr std::string_view kSmallKana = "ァィゥェォッャュョヮ";
constexpr std::string_view kLargeKana = "アイウエオツヤユヨワ";
// Half-width small kana and their large forms.
constexpr std::string_view kSmallHalfWidth = "ｧｨｩｪｫｬｭｮｯ";
// Going to large letters uses all nine half-width pairs, going to small letters only the three
// below. The two directions are therefore not inverses: ｬ becomes ﾔ, but ﾔ stays as it is.
constexpr std::string_view kLargeHalfWidth = "ｱｲｳｴｵﾔﾕﾖﾂ";
// The half-width kana the small-letter form makes small.
constexpr std::string_view kLargeHalfWidthWithSmall = "ﾕﾖﾂ";
constexpr std::string_view kSmallHalfWidthOfLarge = "ｭｮｯ";
// Kana of 3 UTF-8 bytes each.
constexpr std::size_t kKanaBytes = 3;

// Codes up to 0xFF become one byte and larger ones two, high byte first, before conversion: 0xB6
// gives ｶ, 0x834B is sent as 83 4B and gives ガ.
std::string Character(std::uint16_t cp932) {
    std::string code;
    if (cp932 > 0xFF) code += static_cast<char>(cp932 >> 8);
    code += static_cast<char>(cp932 & 0xFF);
    return platform::Cp932ToUtf8Lossy(code);
}

// The character of `to` at the index of `character` in `from`, or nothing.
std::optional<std::string_view> Swap(std::string_view character, std::string_view from,
                                     std::string_view to) {
    // Both strings are stepped through in units of three bytes, so a character of another length
    // cannot match and is turned away first. The view returned points into `to`, which has to
    // outlive it.
    if (character.size() != kKanaBytes) return std::nullopt;
    for (std::size_t i = 0; i + kKanaBytes <= from.size(); i += kKanaBytes) {
        if (from.substr(i, kKanaBytes) == character) return to.substr(i, kKanaBytes);
    }
    return std::nullopt;
}

// UTF-8 of a character from U+0800 to U+FFFF.
std::string EncodeBmp(char32_t c) {
    // Always writes three bytes: U+FF41 (ａ) gives EF BD 81.
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// The character at `pos` of `text`.
std::string_view CharAt(std::string_view text, std::size_t pos) {
    // The loops below advance by the size of this view, so they end only because it is not empty
    // inside the text.
    return text.substr(pos, platform::Utf8CharLength(text, pos));
}

// Single-byte in CP932: ASCII and half-width katakana.
bool IsSingleByteCharacter(std::string_view character) {
    return character.size() == 1 ||
           (character.size() == 3 &&
            Cp932CharTable::Instance().CodeOf(Cp932CharTable::Decode(character)) <= 0xFF);
}

// Decides by the high byte of the CP932 code: カ is 0x834A and passes, Ａ is 0x8260 and does not.
// Bytes that are not valid UTF-8 are rejected before they are decoded.
bool HasKatakanaLead(std::string_view character) {
    return character.size() > 1 && platform::IsValidUtf8(character) &&
           Cp932CharTable::Instance().CodeOf(Cp932CharTable::Decode(character)) >> 8 == 0x83;
}

// The output of the first row of `rows` whose input is `from`.
const std::string* Forward(const std::vector<TermForms::Row>& rows, std::string_view from) {
    for (const TermForms::Row& row : rows) {
        if (row.from == from) return &row.to;
    }
    return nullptr;
}

// The input of the first row of `rows` whose output is `to`.
const std::string* Backward(const std::vector<TermForms::Row>& rows, std::string_view to) {
    for (const TermForms::Row& row : rows) {
        if (row.to == to) return &row.from;
    }
    return nullptr;
}

}  // namespace

// The tables are built on the first call; the language makes that initialisation happen once even
// when several threads arrive together.
const TermForms& TermForms::Instance() {
    static const TermForms forms;
    return forms;
}

TermForms::TermForms() {
    single_.push_back({"\t", Character(0x8140)});
    single_.push_back({" ", Character(0x8140)});
    // Position i stands for the byte '!' + i: "A" is 0x41, so its index is 32 and its code 0x8260.
    for (std::size_t i = 0; i < kAsciiFullWidth.size(); ++i)
        single_.push_back(
            {std::string(1, static_cast<char>('!' + i)), Character(kAsciiFullWidth[i])});
    // These rows must follow the ASCII ones. Both "-" and ｰ map to 0x817C, and Backward takes the
    // first row, so the half-width form of that character is "-".
    for (std::size_t i = 0; i < kKanaFullWidth.size(); ++i)
        single_.push_back(
            {Character(static_cast<std::uint16_t>(0xA1 + i)), Character(kKanaFullWidth[i])});
    for (const VoicedRow& row : kVoiced)
        voiced_.push_back({Character(row.kana) + Character(row.mark), Character(row.fullWidth)});
    // Each six bytes are one pair, a kana and the kana after it. The row keeps the first and
    // enlarges the second, so キャ is stored with キヤ as its output.
    for (std::size_t i = 0; i + 2 * kKanaBytes <= kSmallKanaPairs.size(); i += 2 * kKanaBytes) {
        const std::string_view small = kSmallKanaPairs.substr(i, 2 * kKanaBytes);
        const std::string_view smallKana = small.substr(kKanaBytes);
        std::string large(small.substr(0, kKanaBytes));
        large += Swap(smallKana, kSmallKana, kLargeKana).value_or(smallKana);
        kana_.push_back({std::string(small), large});
    }
}

TermForms::TableSizes TermForms::Sizes() const {
    return {single_.size(), voiced_.size(), kana_.size()};
}

// Works from left to right and remembers whether the last character written was a katakana, since
// that decides what a following "-" or ｰ becomes. "ｶ--" gives カ, then "ー", then the ordinary
// full-width minus, because writing "ー" clears the flag.
std::string TermForms::FullWidth(std::string_view term) const {
    static constexpr std::string_view kLongVowel = "ー";
    std::string result;
    bool afterKatakana = false;
    for (std::size_t pos = 0; pos < term.size();) {
        const std::string_view character = CharAt(term, pos);
        pos += character.size();
        // A character that is already full-width is copied, but still sets the flag, so a minus
        // after a full-width カ is lengthened too.
        if (!IsSingleByteCharacter(character)) {
            result += character;
            afterKatakana = HasKatakanaLead(character);
            continue;
        }
        // The pair has to be tried before the single character; otherwise ｶﾞ would come out as カ
        // and a separate voicing mark.
        if (pos < term.size()) {
            const std::string pair = std::string(character).append(CharAt(term, pos));
            if (const std::string* kana = Forward(voiced_, pair)) {
                result += *kana;
                afterKatakana = true;
                // pos already stands behind the kana, so this moves it behind the mark as well.
                pos = pos - character.size() + pair.size();
                continue;
            }
        }
        const std::string* wide = Forward(single_, character);
        if (wide && afterKatakana && (character == "ｰ" || character == "-")) {
            result += kLongVowel;
            afterKatakana = false;
        } else if (wide) {
            result += *wide;
            afterKatakana = HasKatakanaLead(*wide);
        } else {
            // Single-byte characters without a row, such as a line feed, end up here.
            result += character;
            afterKatakana = false;
        }
    }
    return result;
}

std::string TermForms::HalfWidth(std::string_view term) const {
    std::string result;
    for (std::size_t pos = 0; pos < term.size();) {
        const std::string_view character = CharAt(term, pos);
        pos += character.size();
        // One-byte characters are half-width already and skip the lookup. The voiced table comes
        // second and can lengthen the result by a character: ガ becomes ｶ followed by ﾞ.
        const std::string* narrow = character.size() > 1 ? Backward(single_, character) : nullptr;
        if (!narrow && character.size() > 1) narrow = Backward(voiced_, character);
        result += narrow ? std::string_view(*narrow) : character;
    }
    return result;
}

std::string TermForms::SmallLetters(std::string_view term) const {
    return ChangeLetters(term, Case::Small);
}

std::string TermForms::LargeLetters(std::string_view term) const {
    return ChangeLetters(term, Case::Large);
}

// Looks at two characters at a time, because a full-width kana changes size only as part of a
// listed pair; a lone ッ stays. A matched pair is consumed whole, so its second kana cannot open
// another: in small letters "キヤツ" becomes "キャツ", although ヤツ is a listed pair too.
std::string TermForms::ChangeLetters(std::string_view term, Case to) const {
    const bool small = to == Case::Small;
    std::string result;
    for (std::size_t pos = 0; pos < term.size();) {
        const std::string_view character = CharAt(term, pos);
        const std::size_t next = pos + character.size();
        if (next < term.size()) {
            const std::string_view pair =
                term.substr(pos, character.size() + CharAt(term, next).size());
            // Rows run from small to large, so making letters small reads them backward.
            if (const std::string* other = small ? Backward(kana_, pair) : Forward(kana_, pair)) {
                result += *other;
                pos += pair.size();
                continue;
            }
        }
        // Without a pair only one character is passed, which leaves the next free to begin a pair
        // of its own.
        pos = next;
        result += ChangeLetter(character, to);
    }
    return result;
}

// Tries ASCII, then full-width letters, then half-width kana, and returns the character unchanged
// if none applies.
std::string TermForms::ChangeLetter(std::string_view character, Case to) {
    const bool small = to == Case::Small;
    if (character.size() == 1)
        return small ? platform::ToLowerAscii(character) : platform::ToUpperAscii(character);
    // Full-width Ａ to Ｚ are U+FF21 to U+FF3A, ａ to ｚ U+FF41 to U+FF5A.
    if (platform::IsValidUtf8(character)) {
        const char32_t c = Cp932CharTable::Decode(character);
        const char32_t from = small ? 0xFF21 : 0xFF41;
        // The two alphabets lie 0x20 apart: Ａ, U+FF21, becomes ａ, U+FF41.
        if (c >= from && c < from + 26) return EncodeBmp(small ? c + 0x20 : c - 0x20);
    }
    const auto swapped = small ? Swap(character, kLargeHalfWidthWithSmall, kSmallHalfWidthOfLarge)
                               : Swap(character, kSmallHalfWidth, kLargeHalfWidth);
    return std::string(swapped.value_or(character));
}

std::optional<std::string> TermForms::Capitalised(std::string_view term) {
    // Nothing is returned for a term that is empty or begins with anything but a to z, so the
    // subtraction below stays within the alphabet. "aBC" gives "Abc".
    if (term.empty() || term[0] < 'a' || term[0] > 'z') return std::nullopt;
    std::string result = platform::ToLowerAscii(term);
    result[0] = static_cast<char>(result[0] - 'a' + 'A');
    return result;
}

}  // namespace search
