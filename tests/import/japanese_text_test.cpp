/*
 * Checks the converters from JIS and EUC to Shift-JIS against iconv, which serves as the reference
 * for the character tables. Lines that are cut short, hold a zero byte or overflow the buffer have
 * fixed expectations instead. The last test covers the search that ignores case and the numeric
 * character references.
 */
#include "import/japanese_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/import/iconv_oracle.h"

namespace {

using import_testing::Iconv;

// A buffer as long as the line is enough for both converters: a pair stays two bytes, and known
// escapes and the EUC katakana prefix drop out.
std::optional<std::string> Convert(decltype(&JisToSjis) convert, std::string_view line) {
    std::string out(line.size(), '\0');
    const std::optional<std::size_t> written = convert(line, out);
    if (!written) return std::nullopt;
    out.resize(*written);
    return out;
}

// Every pair of the 94 × 94 table, with its first and second byte.
std::vector<std::pair<char, char>> JisX0208Pairs() {
    std::vector<std::pair<char, char>> pairs;
    for (int first = 0x21; first <= 0x7E; ++first)
        for (int second = 0x21; second <= 0x7E; ++second)
            pairs.emplace_back(static_cast<char>(first), static_cast<char>(second));
    return pairs;
}

TEST(JapaneseTextTest, JisToSjisEqualsIconvOverTheWholeJisX0208Table) {
    // Both escapes select the two-byte table, so each must convert all of its pairs.
    for (const char* designation : {"\x1B$B", "\x1B$@"}) {
        int compared = 0;
        for (const auto& [first, second] : JisX0208Pairs()) {
            const std::string line = "a" + std::string(designation) + first + second + "\x1B(Bb";
            const std::optional<std::string> expected = Iconv("ISO-2022-JP", "SHIFT_JIS", line);
            if (!expected) continue;  // a code the table leaves unassigned
            ++compared;
            ASSERT_EQ(Convert(JisToSjis, line), *expected) << std::hex << int(first) << int(second);
        }
        // Pairs that iconv rejects are skipped, so without this floor a failing iconv would let
        // the test pass with nothing compared.
        EXPECT_GT(compared, 6800) << designation;
    }
}

TEST(JapaneseTextTest, EucToSjisEqualsIconvOverTheWholeJisX0208Table) {
    int compared = 0;
    for (const auto& [first, second] : JisX0208Pairs()) {
        // EUC-JP is the JIS pair with the high bit set in both bytes: 30 21 becomes B0 A1.
        const std::string line = std::string("a") + char(first | 0x80) + char(second | 0x80) + "b";
        const std::optional<std::string> expected = Iconv("EUC-JP", "SHIFT_JIS", line);
        if (!expected) continue;
        ++compared;
        ASSERT_EQ(Convert(EucToSjis, line), *expected) << std::hex << int(first) << int(second);
    }
    EXPECT_GT(compared, 6800);
}

TEST(JapaneseTextTest, HalfWidthKatakanaAndTheOtherJisEscapesConvertAsIconvDoes) {
    for (int kana = 0xA1; kana <= 0xDF; ++kana) {
        const std::string euc = std::string("x\x8E") + char(kana) + "y";
        EXPECT_EQ(Convert(EucToSjis, euc), Iconv("EUC-JP", "SHIFT_JIS", euc)) << kana;
        // The escape "(I" selects katakana in seven bits, so A1 is sent as 21. Plain ISO-2022-JP
        // lacks this escape, hence the other name for iconv.
        const std::string jis = std::string("x\x1B(I") + char(kana & 0x7F) + "\x1B(By";
        EXPECT_EQ(Convert(JisToSjis, jis), Iconv("ISO-2022-JP-3", "SHIFT_JIS", jis)) << kana;
    }
    const std::string roman = "a\x1B(J\\~z\x1B(B!";
    EXPECT_EQ(Convert(JisToSjis, roman), Iconv("ISO-2022-JP", "SHIFT_JIS", roman));
    // An escape no table knows is copied, as iconv copies it.
    const std::string unknown = "a\x1B$A0!b";
    EXPECT_EQ(Convert(JisToSjis, unknown), Iconv("ISO-2022-JP", "SHIFT_JIS", unknown));
}

TEST(JapaneseTextTest, ConversionOfOddLines) {
    struct Case {
        const char* name;
        decltype(&JisToSjis) convert;
        std::string line;
        // The size of the output buffer, set apart from the line's length so that overflow can be
        // forced.
        std::size_t capacity;
        std::optional<std::string> expected;
    };
    // Output that does not fit gives no result rather than a shortened line: two pairs need 4
    // bytes and get 3. Half a pair at the end is copied as it is, so 30 21 30 becomes 88 9F and
    // then "0". The three bytes of a JIS X 0212 character shrink to the two of the geta mark.
    const Case cases[] = {
        {"JIS output that does not fit", JisToSjis, "\x1B$B0!0!\x1B(B", 3, std::nullopt},
        {"EUC output that does not fit", EucToSjis, "\xB0\xA1\xB0\xA1", 3, std::nullopt},
        {"JIS line ending inside a pair", JisToSjis, "\x1B$B0!0", 8,
         "\x88\x9F"
         "0"},
        {"EUC line ending after a lead byte", EucToSjis, "a\xB0", 8, "a\xB0"},
        {"EUC zero byte ends the line", EucToSjis, std::string("ab\0cd", 5), 8, "ab"},
        {"EUC JIS X 0212 becomes the geta mark", EucToSjis, "\x8F\xB0\xA1z", 8,
         "\x81\xAC"
         "z"},
    };
    for (const Case& c : cases) {
        std::string out(c.capacity, '\0');
        const std::optional<std::size_t> written = c.convert(c.line, out);
        std::optional<std::string> got;
        if (written) got = out.substr(0, *written);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(JapaneseTextTest, FindNoCaseAndNumericCharRefs) {
    EXPECT_EQ(FindNoCase("<META http-equiv", "<meta"), 0u);
    EXPECT_EQ(FindNoCase("a Charset=x", "charset"), 2u);
    // The position is in bytes: three characters of 3 bytes each come before the match.
    EXPECT_EQ(FindNoCase("日本語charset", "CHARSET"), 9u);
    EXPECT_EQ(FindNoCase("chars", "charset"), std::nullopt);
    // Characters outside ASCII become their decimal code point, U+65E5 being 26085. A byte that is
    // not UTF-8 stays as it is.
    EXPECT_EQ(ToNumericCharRefs("file:///a/日本/é.gif"), "file:///a/&#26085;&#26412;/&#233;.gif");
    EXPECT_EQ(ToNumericCharRefs("😀\xFF"), "&#128512;\xFF");
}

}  // namespace
