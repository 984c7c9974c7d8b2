/*
 * Checks the half-width conversion in three widening steps: chosen examples, every character of
 * code page 932, and a comparison with ICU's uconv. The last two share one generated character
 * list, so they cover the code page without a table kept by hand. The ICU test needs uconv on the
 * machine and fails without it; where the two conversions differ on purpose, an exception map
 * gives the expected result.
 */
#include "ocr/to_hankaku.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/cp932.h"
#include "platform/outside_process.h"
#include "platform/utf8.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::Lines;

// Every character the Windows Japanese code page holds, as UTF-8, each once.
std::vector<std::string> Cp932Characters() {
    // Several byte pairs of the code page decode to the same character, so the set lets only the
    // first one through; otherwise the count of changed characters would come out too high.
    std::set<std::string> seen;
    std::vector<std::string> characters;
    const auto add = [&](std::string_view bytes) {
        // Pairs that are not assigned, or that decode to more than one character, are dropped
        // here, which lets the loops below run over whole byte ranges.
        const std::optional<std::string> text = platform::Cp932ToUtf8(bytes);
        if (text && platform::CharCount(*text) == 1 && seen.insert(*text).second)
            characters.push_back(*text);
    };
    // Single bytes are ASCII from 0x20 to 0x7E and half-width katakana from 0xA1 to 0xDF; the gap
    // between them holds control and lead bytes.
    for (int byte = 0x20; byte <= 0xDF; ++byte) {
        if (byte > 0x7E && byte < 0xA1) continue;
        add(std::string(1, static_cast<char>(byte)));
    }
    // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC; the values between are single bytes, already
    // added above.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
            // The array has no terminating zero, so the length is passed along.
            add(std::string_view(bytes, 2));
        }
    }
    return characters;
}

// Expects one whole UTF-8 character of one to three bytes, which is enough for this code page. ガ
// is E3 82 AC: 0x3000, 0x80 and 0x2C make 0x30AC.
char32_t CodePoint(std::string_view character) {
    const auto byte = [&](std::size_t i) {
        // The step through unsigned char stops a byte such as 0xE3 from being sign-extended where
        // char is signed.
        return static_cast<char32_t>(static_cast<unsigned char>(character[i]));
    };
    if (character.size() == 1) return byte(0);
    if (character.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// Printable ASCII or half-width katakana.
bool IsHalfWidth(std::string_view text) {
    // Walks character by character because one kana can become two: ガ gives ｶ and the voicing mark
    // ﾞ, and both must be half-width.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = platform::Utf8CharLength(text, pos);
        const char32_t code = CodePoint(text.substr(pos, length));
        if (!(code >= 0x20 && code <= 0x7E) && !(code >= 0xFF61 && code <= 0xFF9F)) return false;
        pos += length;
    }
    return true;
}

}  // namespace

TEST(ToHankakuTest, ConvertsKatakanaAndTheAsciiFormsAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"voiced kana", "ガ", "ｶﾞ"},
        {"semi-voiced kana", "パ", "ﾊﾟ"},
        {"small kana", "ャ", "ｬ"},
        {"vu", "ヴ", "ｳﾞ"},
        {"small ke and ka", "ヶヵ", "ｹｶ"},
        {"wa, wi and we", "ヮヰヱ", "ﾜｲｴ"},
        {"full-width letter and digit", "Ａ１", "A1"},
        {"ideographic space", "　", " "},
        {"right double quote", "”", "\""},
        {"right single quote", "’", "'"},
        {"left single quote", "‘", "`"},
        {"yen sign", "￥", "\\"},
        {"overline", "￣", "~"},
        {"a sentence", "カタカナＡＢＣ　漢字１２３（税込）", "ｶﾀｶﾅABC 漢字123(税込)"},
        {"kanji", "漢", "漢"},
        {"full-width tilde", "～", "～"},
        {"full-width backslash", "＼", "＼"},
        {"full-width grave accent", "｀", "｀"},
        {"full-width quote of the extension rows", "＂＇", "＂＇"},
        {"long vowel mark and middle dot", "ー・", "ー・"},
        {"hiragana", "が", "が"},
        {"half-width already", "ｶﾞA", "ｶﾞA"},
        {"bytes that are no UTF-8",
         "\xFF"
         "ア\x83",
         "\xFF"
         "ｱ\x83"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ocr::ToHankaku(c.text), c.expected) << c.name;
}

// The checks in the loop see only characters that changed, so the final count is what catches a
// character that should have changed and did not. ァ to ヶ is 0x30A1 to 0x30F6, which makes 86.
TEST(ToHankakuTest, OverTheWholeCodePageChangesOnlyKatakanaAndTheAsciiFormsToHalfWidth) {
    std::size_t changed = 0;
    for (const std::string& character : Cp932Characters()) {
        const std::string converted = ocr::ToHankaku(character);
        if (converted == character) continue;
        ++changed;
        EXPECT_TRUE(IsHalfWidth(converted)) << character << " became " << converted;
        // Two is the most a character may become: a base kana and its voicing mark.
        EXPECT_LE(platform::CharCount(converted), 2u) << character;
    }
    // The katakana ァ to ヶ and the 95 printable ASCII characters.
    EXPECT_EQ(changed, 86u + 95u);
}

// ICU's full-width to half-width transliteration agrees over the katakana,
// the full-width ASCII forms and the ideographic space, except where this
// conversion decides otherwise.
TEST(ToHankakuTest, AgreesWithIcuFullwidthHalfwidthOverKatakanaAndFullWidthForms) {
    const std::map<std::string, std::string> exceptions = {
        // No half-width form: ICU keeps them, here they take their base kana's.
        {"ヮ", "ﾜ"},
        {"ヰ", "ｲ"},
        {"ヱ", "ｴ"},
        {"ヵ", "ｶ"},
        {"ヶ", "ｹ"},
        // Kept here, while ICU gives ･ and ｰ.
        {"・", "・"},
        {"ー", "ー"},
        // The backslash, tilde and grave accent come from ￥, ￣ and ‘ here.
        {"＼", "＼"},
        {"～", "～"},
        {"｀", "｀"},
        // Outside the converted rows of the code page (0xFA57, 0xFA56).
        {"＂", "＂"},
        {"＇", "＇"}};
    std::vector<std::string> characters;
    for (const std::string& character : Cp932Characters()) {
        // The ranges are katakana with its marks, the full-width ASCII forms and the ideographic
        // space. ￥ and ￣ lie outside them and are covered by the examples above.
        const char32_t code = CodePoint(character);
        if ((code >= 0x30A1 && code <= 0x30FE) || (code >= 0xFF01 && code <= 0xFF5E) ||
            code == 0x3000)
            characters.push_back(character);
    }
    testing_support::TempDir dir;
    // With one character per line, line i of uconv's output answers characters[i], even where one
    // character became two.
    std::string input;
    for (const std::string& character : characters)
        input += character + "\n";
    testing_support::WriteFile(dir / "in.txt", input);
    const std::string uconv = platform::FindProgram("uconv");
    ASSERT_FALSE(uconv.empty()) << "uconv (icu-devtools) is not installed";
    platform::OutsideProcess process;
    ASSERT_TRUE(process.Start({.program = uconv,
                               .arguments = {"-x", "Fullwidth-Halfwidth", "-f", "UTF-8", "-t",
                                             "UTF-8", "-o", dir / "out.txt", dir / "in.txt"}}));
    process.Wait();
    ASSERT_TRUE(process.Succeeded());
    const std::vector<std::string> icu = Lines(testing_support::ReadFile(dir / "out.txt"));
    // The indexing below relies on equal sizes, so a lost or extra line has to end the test here.
    ASSERT_EQ(icu.size(), characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string ours = ocr::ToHankaku(characters[i]);
        const auto exception = exceptions.find(characters[i]);
        if (exception == exceptions.end()) {
            EXPECT_EQ(ours, icu[i]) << characters[i];
        } else {
            EXPECT_EQ(ours, exception->second) << characters[i];
            // An exception has to differ from ICU's result; once both agree, this fails and the
            // entry can be removed from the map.
            EXPECT_NE(ours, icu[i]) << characters[i] << " is no exception any more";
        }
    }
}
