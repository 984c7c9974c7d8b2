/*
 * Runs FuzzyMatcher over short in-memory blocks and checks what it matches, where and how long the
 * match is. MatcherFixture owns the block, the ignorable characters and the matcher; a test picks
 * a byte offset with at() and calls a match method on the matcher it returns. Positions and
 * lengths are UTF-8 bytes, so a kana or a common kanji counts three, while the similarity tests
 * count required matches in characters.
 */
#include "search/fuzzy_matcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using search::CharClass;
using search::FuzzyMatcher;
using search::IgnorableCharacters;
using search::SearchTerm;
using search::TermKind;
using search::TextBlock;

// A block holding `text` as the start of a file, with CR and LF ignorable.
class MatcherFixture {
public:
    explicit MatcherFixture(const std::string& text, bool foldCase = false, int similarity = 100)
        : matcher_(block_, ignorables_) {
        // The matcher is already constructed here, so it must see later changes to the ignorables
        // and the block. The line break rows depend on that.
        ignorables_.Add("\r");
        ignorables_.Add("\n");
        block_.Assign(text, 0);
        matcher_.SetFoldCase(foldCase);
        matcher_.SetSimilarity(similarity);
    }
    TextBlock& block() { return block_; }
    FuzzyMatcher& at(std::size_t pos) {
        matcher_.SetPosition(pos);
        return matcher_;
    }

private:
    // The block and the ignorables stay declared before the matcher, which is constructed from
    // them and must be destroyed first.
    TextBlock block_;
    IgnorableCharacters ignorables_;
    FuzzyMatcher matcher_;
};

// One row of the match table. `length` is the expected match in bytes of the text, passed-over
// line breaks included: "abc" over "ab\r\nc" gives 5. No value means no match.
struct MatchCase {
    const char* name;
    std::string term;
    std::string text;
    // The match is tried where `term`'s first character first occurs in
    // `text` unless `pos` is given.
    std::optional<std::size_t> pos;
    TermKind kind;
    bool foldCase;
    std::optional<std::size_t> length;
};

class MatchTable : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, MatchesAsTheKindSays) {
    const MatchCase& row = GetParam();
    MatcherFixture fixture(row.text, row.foldCase);
    // Three bytes are one whole kana in UTF-8, so for "カメラ" the search looks for "カ" and finds
    // byte 12 in "デジタルカメラ", behind four characters of three bytes. For an ASCII term they are
    // three letters, so a row whose term is not found that way must give `pos`.
    const std::size_t pos = row.pos.value_or(row.text.find(row.term.substr(0, 3)));
    EXPECT_EQ(fixture.at(pos).MatchKind(row.term, row.kind), row.length);
}

constexpr auto kAnywhere = TermKind::Anywhere;
constexpr auto kWhole = TermKind::WholeWord;
constexpr auto kBegins = TermKind::BeginsWord;
constexpr auto kEnds = TermKind::EndsWord;

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Matching, MatchTable,
    testing::Values(
        MatchCase{"LineBreakInsideIsPassedOver", "abc", "ab\r\nc", 0, kAnywhere, false, 5},
        MatchCase{"LineFeedAfterFirstLetter", "abc", "a\nbc", 0, kAnywhere, false, 4},
        MatchCase{"LeadingLineFeedIsNotPassedOver", "abc", "\nabc", 0, kAnywhere, false,
                  std::nullopt},
        MatchCase{"TrailingLineBreakNotCounted", "ab", "ab\r\n", 0, kAnywhere, false, 2},
        MatchCase{"CaseFolded", "Abc", "aBC", 0, kAnywhere, true, 3},
        MatchCase{"CaseKept", "Abc", "aBC", 0, kAnywhere, false, std::nullopt},
        MatchCase{"BlankInTermMatchesBlank", "a b", "a b", 0, kAnywhere, false, 3},
        MatchCase{"BlankInTermPassedOver", "a b", "ab", 0, kAnywhere, false, 2},
        MatchCase{"WideCharacterAfterBlankInTerm", "a 本", "a本", 0, kAnywhere, false,
                  std::nullopt},
        MatchCase{"KatakanaInsideKatakanaIsNoWord", "カメラ", "デジタルカメラ", std::nullopt,
                  kWhole, false, std::nullopt},
        MatchCase{"KatakanaBetweenHiraganaIsAWord", "カメラ", "のカメラを", std::nullopt, kWhole,
                  false, 9},
        MatchCase{"CatInCatsWholeWord", "cat", "cats", 0, kWhole, false, std::nullopt},
        MatchCase{"CatInCatsEndsWord", "cat", "cats", 0, kEnds, false, std::nullopt},
        MatchCase{"CatInCatsBeginsWord", "cat", "cats", 0, kBegins, false, 3},
        MatchCase{"CatInCatsAnywhere", "cat", "cats", 0, kAnywhere, false, 3},
        MatchCase{"CatAloneWholeWord", "cat", "a cat.", 2, kWhole, false, 3},
        MatchCase{"CatInBobcatBeginsWord", "cat", "bobcat", 3, kBegins, false, std::nullopt},
        MatchCase{"CatInBobcatEndsWord", "cat", "bobcat", 3, kEnds, false, 3},
        MatchCase{"KanjiFollowedByKanjiEndsNoWord", "日本", "日本語", 0, kEnds, false,
                  std::nullopt},
        MatchCase{"KanjiFollowedByHiraganaEndsAWord", "日本", "日本の", 0, kEnds, false, 6},
        MatchCase{"DigitsAndLettersAreDifferentWords", "abc", "12abc34", 2, kWhole, false, 3},
        MatchCase{"BadByteMatchesNoCharacter", "本", "\xE6\x9C", 0, kAnywhere, false, std::nullopt},
        MatchCase{"TermRunsPastTheText", "abcd", "abc", 0, kAnywhere, false, std::nullopt}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The character before a match is read by walking back over the bytes of a
// UTF-8 character, never guessed from a byte two places back.
TEST(FuzzyMatcherTest, BeforeClassReadsThePreviousCharacterExactly) {
    // Each text ends with the term, so only the character before it decides. "データカメラ" has the
    // katakana "タ" there and gives no word; half-width kana, a stray lead byte, a four-byte
    // character and the start of the text all leave a word boundary.
    const struct {
        std::string text;
        bool wholeWord;
    } rows[] = {{"データカメラ", false},
                {"本カメラ", true},
                {"ｱカメラ", true},
                {"\xE3"
                 "カメラ",
                 true},
                {"🙂カメラ", true},
                {"カメラ", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        MatcherFixture fixture(row.text);
        const std::size_t pos = row.text.rfind("カメラ");
        EXPECT_EQ(fixture.at(pos).MatchWholeWord("カメラ").has_value(), row.wholeWord);
    }
}

TEST(FuzzyMatcherTest, CharacterClasses) {
    // A full-width underscore takes its class from what follows: "＿Ａ" is a letter, "＿" alone is
    // not. Bytes that form no complete UTF-8 character, such as a lone FF or a cut-off E6 9C,
    // count as OtherNarrow.
    const struct {
        std::string text;
        CharClass charClass;
    } rows[] = {
        {"あ", CharClass::Hiragana},
        {"ア", CharClass::Katakana},
        {"ー", CharClass::Katakana},
        {"ヶ", CharClass::Katakana},
        {"本", CharClass::Kanji},
        {"々", CharClass::Kanji},
        {"〆", CharClass::Kanji},
        {"㐀", CharClass::Kanji},
        {"𠮷", CharClass::Kanji},
        {"Ａ", CharClass::FullWidthLetter},
        {"ｚ", CharClass::FullWidthLetter},
        {"＿Ａ", CharClass::FullWidthLetter},
        {"＿", CharClass::OtherWide},
        {"０", CharClass::FullWidthDigit},
        {"。", CharClass::OtherWide},
        {"Ω", CharClass::OtherWide},
        {"🙂", CharClass::OtherWide},
        {"ｱ", CharClass::HalfWidthKana},
        {"ﾟ", CharClass::HalfWidthKana},
        {"｡", CharClass::OtherNarrow},
        {"a", CharClass::AsciiLetter},
        {"5", CharClass::AsciiDigit},
        {"-", CharClass::OtherNarrow},
        {"\xFF", CharClass::OtherNarrow},
        {"\xE6\x9C", CharClass::OtherNarrow},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        MatcherFixture fixture(row.text);
        EXPECT_EQ(fixture.at(0).GetCharClass(0), row.charClass);
    }
}

SearchTerm Term(const std::string& text) {
    SearchTerm term;
    term.SetText(text);
    return term;
}

const std::string kTenCharacters = "あいうえおかきくけこ";

TEST(FuzzyMatcherTest, SimilarityMatchOfATenCharacterTerm) {
    const SearchTerm term = Term(kTenCharacters);
    const int required = 8;  // 80 % of 10
    {
        // One character of ten differs, so nine match and the similarity is 90. The length still
        // covers the differing kanji: ten characters of three bytes are 30.
        MatcherFixture fixture("あいうえお本きくけこ", false, 80);
        const auto match = fixture.at(0).FuzzyMatchAt(term, required);
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->similarity, 90);
        EXPECT_EQ(match->length, 30u);
    }
    {
        // Only seven characters match, one below the required eight. The text has eleven
        // characters, so the count refuses the match and not the end of the text.
        MatcherFixture fixture("あいうえおかき。。。。", false, 80);
        EXPECT_FALSE(fixture.at(0).FuzzyMatchAt(term, required).has_value());
    }
    {
        MatcherFixture fixture("あいうえおかき\r\nくけこ", false, 100);
        const auto match = fixture.at(0).FuzzyMatchAt(term, 10);
        ASSERT_TRUE(match.has_value());
        EXPECT_EQ(match->similarity, 100);
    }
}

TEST(FuzzyMatcherTest, SimilarityMatchNeverStartsOnALongVowelOrAForeignCharacter) {
    // The first text equals the term and is still refused at its long vowel mark. In the second,
    // "本" does not occur in the term, so offset 0 fails although three characters behind it match;
    // offset 3, the "あ" after it, succeeds.
    const SearchTerm term = Term("ーあいう");
    MatcherFixture longVowel("ーあいう", false, 50);
    EXPECT_FALSE(longVowel.at(0).FuzzyMatchAt(term, 2).has_value());
    MatcherFixture foreign("本あいう", false, 50);
    EXPECT_FALSE(foreign.at(0).FuzzyMatchAt(term, 2).has_value());
    EXPECT_TRUE(foreign.at(3).FuzzyMatchAt(term, 2).has_value());
}

// The buffer past the bytes read still holds an earlier block's text; the
// window never reads it.
TEST(FuzzyMatcherTest, SimilarityWindowStopsAtTheEndOfTheBytesRead) {
    const SearchTerm term = Term(kTenCharacters);
    MatcherFixture fixture(kTenCharacters + kTenCharacters, false, 80);
    ASSERT_TRUE(fixture.at(0).FuzzyMatchAt(term, 8).has_value());
    // The new text is 21 bytes long. The earlier block held "くけこ" right behind that point, so a
    // window reading on would find all ten characters instead of seven.
    fixture.block().Assign("あいうえおかき", 0);
    EXPECT_FALSE(fixture.at(0).FuzzyMatchAt(term, 8).has_value());
}

}  // namespace
