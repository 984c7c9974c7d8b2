#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using platform::CutToBytes;
using platform::IsValidUtf8;

struct ValidityCase {
    const char* name;
    std::string text;
    bool valid;
    std::string shown;  // as EscapeInvalidUtf8 shows it; empty: the text itself
};

// Each byte outside a well-formed character is shown as \xNN, the
// characters around it as they are.
TEST(Utf8Test, ValidityFollowsTheStrictRulesAndBadBytesAreShownEscaped) {
    const ValidityCase cases[] = {
        {"empty", "", true, ""},
        {"ascii", "abc", true, ""},
        {"japanese", "書類フォルダ", true, ""},
        {"four-byte", "\xF0\x9F\x98\x80", true, ""},
        {"lone continuation", "\x80", false, "\\x80"},
        {"truncated three-byte", "\xE6\x9B", false, "\\xE6\\x9B"},
        {"overlong slash", "\xC0\xAF", false, "\\xC0\\xAF"},
        {"overlong three-byte", "\xE0\x80\xAF", false, "\\xE0\\x80\\xAF"},
        {"surrogate", "\xED\xA0\x80", false, "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"},
        {"CP932 bytes", "\x83\x5C", false, "\\x83\\"},
        {"bad bytes between characters", "書\xFF類.tif", false, "書\\xFF類.tif"},
    };
    for (const ValidityCase& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
        EXPECT_EQ(platform::EscapeInvalidUtf8(c.text), c.valid ? c.text : c.shown) << c.name;
    }
}

// The check looks at eight bytes at a time: each sequence, put at every
// offset of that window after ASCII, after characters of three bytes and
// after a mix of both, and followed by a few bytes or none, keeps its
// verdict.
TEST(Utf8Test, ValidityDoesNotDependOnWhereASequenceFalls) {
    const std::pair<const char*, bool> sequences[] = {
        {"あ", true},
        {"\xEF\xBD\xA1", true},  // half-width katakana, lead EF
        {"\xE0\xA0\x80", true},  // lowest three-byte character
        {"\xED\x9F\xBF", true},  // just below the surrogates
        {"\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xC0\xAF", false},
        {"\xE6\x9B", false},      // truncated
        {"\xE6\x41\x80", false},  // ASCII in place of a continuation
        {"\xE6\x80\x41", false},
        {"\x80", false},
        {"\xFF", false},
    };
    const std::pair<const char*, const char*> fillers[] = {
        {"ascii", "a"}, {"japanese", "書"}, {"mixed", "a書"}};
    for (const auto& [sequence, valid] : sequences) {
        for (const auto& [fillerName, filler] : fillers) {
            std::string before;
            for (int offset = 0; offset < 10; ++offset, before += filler) {
                for (const std::string after : {"", "b", "書", "bcdefghij"}) {
                    const std::string text = before + sequence + after;
                    EXPECT_EQ(IsValidUtf8(text), valid)
                        << platform::EscapeInvalidUtf8(text) << " after " << fillerName;
                }
            }
        }
    }
}

TEST(Utf8Test, CutNeverSplitsACharacter) {
    const std::string text = "aあい";  // 1 + 3 + 3 bytes
    EXPECT_EQ(CutToBytes(text, 0), "");
    EXPECT_EQ(CutToBytes(text, 1), "a");
    EXPECT_EQ(CutToBytes(text, 3), "a");
    EXPECT_EQ(CutToBytes(text, 4), "aあ");
    EXPECT_EQ(CutToBytes(text, 6), "aあ");
    EXPECT_EQ(CutToBytes(text, 7), text);
    EXPECT_EQ(CutToBytes(text, 100), text);
}

TEST(Utf8Test, CountsCharactersAndDisplayWidth) {
    EXPECT_EQ(platform::CharCount("aあ\xF0\x9F\x98\x80"), 3u);
    EXPECT_EQ(platform::DisplayWidth("ab"), 2u);
    EXPECT_EQ(platform::DisplayWidth("ｱｲ"), 2u);  // half-width katakana
    EXPECT_EQ(platform::DisplayWidth("アイ"), 4u);
    EXPECT_EQ(platform::DisplayWidth("Ａ"), 2u);  // full-width letter
    EXPECT_EQ(platform::LastChar("abあ"), "あ");
    EXPECT_EQ(platform::LastChar(""), "");
}

TEST(Utf8Test, CutsToADisplayWidthBetweenCharacters) {
    EXPECT_EQ(platform::CutToDisplayWidth("abcdef", 4), "abcd");
    EXPECT_EQ(platform::CutToDisplayWidth("aあい", 4), "aあ");  // "い" would need 5
    EXPECT_EQ(platform::CutToDisplayWidth("ｱｲｳｴ", 3), "ｱｲｳ");
    EXPECT_EQ(platform::CutToDisplayWidth("あ", 1), "");
    EXPECT_EQ(platform::CutToDisplayWidth("ab", 10), "ab");
}

TEST(Utf8Test, CaseMappingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(platform::ToUpperAscii("abcXYZ-ａｂ"), "ABCXYZ-ａｂ");
    EXPECT_EQ(platform::ToLowerAscii("ABC.TIF"), "abc.tif");
    EXPECT_TRUE(platform::EqualsIgnoreAsciiCase("Info.MDB", "info.mdb"));
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase("ａ", "Ａ"));  // full-width never folded
    EXPECT_FALSE(platform::EqualsIgnoreAsciiCase("abc", "abcd"));
}

}  // namespace
