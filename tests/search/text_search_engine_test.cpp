/*
 * Runs the search engine over small files written to a temporary folder, and over the same bytes
 * in memory. The EngineTest fixture sets the options, a test registers an expression, and Search
 * writes the text to a new file, searches it and returns the hit. Texts measured against the
 * 30720-byte block place terms, exclusions and characters before, across and behind a block's
 * start, where results are easiest to get wrong. Other tests look at the variants made of a term,
 * the limits of registration, the hit text and the similarity match.
 */
#include "search/text_search_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "search/term_forms.h"
#include "tests/search/beyond_peer_cases.h"
#include "tests/support/test_environment.h"

namespace {

using search::SearchHit;
using search::TextSearchEngine;

// Size of a block in bytes. Offsets below 30720 belong to the first block, and texts are padded to
// this length to put a term exactly at its edge.
constexpr std::size_t kBlock = 30720;

class EngineTest : public testing::Test {
protected:
    EngineTest() { Options(true, true); }

    // The reset comes first because it empties the ignorable lists, so both line break characters
    // have to be registered again after it. An expression is registered after this call, since the
    // folds decide which variants are made of its terms.
    void Options(bool foldWidth, bool foldCase, int similarity = 100) {
        engine_.InitFulltextSearch();
        engine_.SetSearchParameter(1, 0, 0, 3, foldWidth, foldCase, similarity);
        engine_.SetSearchIgnorance("\r");
        engine_.SetSearchIgnorance("\n");
    }

    // The running number gives every text a file of its own, so a later search in the same test
    // never meets the content of an earlier one.
    std::string File(const std::string& text) {
        const std::string path = folder_ / ("f" + std::to_string(files_++) + ".txt");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The hit in a file holding `text`, or nothing.
    std::optional<SearchHit> Search(const std::string& text) {
        SearchHit hit;
        const bool found = engine_.DirectSearchFirst(File(text), hit);
        engine_.PostSearch();
        return found ? std::optional(hit) : std::nullopt;
    }

    TextSearchEngine engine_;
    testing_support::TempDir folder_;
    int files_ = 0;
};

TEST(TermFormsTest, TablesHaveEveryRow) {
    const auto sizes = search::TermForms::Instance().Sizes();
    EXPECT_EQ(sizes.singleToFullWidth, 158u);
    EXPECT_EQ(sizes.voicedPairs, 26u);
    EXPECT_EQ(sizes.kanaPairs, 159u);
}

// One expression with its folds, and all the terms expected from it in their order of
// registration.
struct VariantCase {
    const char* name;
    std::string expression;
    bool foldWidth;
    bool foldCase;
    std::vector<std::string> terms;
};

class VariantTable : public EngineTest, public testing::WithParamInterface<VariantCase> {};

// Width is counted in columns, a full-width character taking two: "abc" with both folds gives the
// six-column "ａｂｃ" and "ＡＢＣ" before the three-column "ABC", "abc" and "Abc".
TEST_P(VariantTable, RegistersTheVariantsWidestFirst) {
    const VariantCase& row = GetParam();
    Options(row.foldWidth, row.foldCase);
    ASSERT_TRUE(engine_.RegisterSearchString(row.expression));
    EXPECT_EQ(engine_.Terms(0), row.terms);
}

// The half-width long vowel mark depends on the character before it: after katakana it widens to
// "ー", after "a" to "－". A term given twice in an expression keeps both its slots, as the last row
// shows.
INSTANTIATE_TEST_SUITE_P(
    Variants, VariantTable,
    testing::Values(
        VariantCase{"VoicedHalfWidthKana", "ﾊﾟｿｺﾝ", true, false, {"パソコン", "ﾊﾟｿｺﾝ"}},
        VariantCase{"LongVowelAfterKatakana", "ｶｰﾄﾞ", true, false, {"カード", "ｶｰﾄﾞ"}},
        VariantCase{"MinusAfterKatakana", "ｶ-", true, false, {"カー", "ｶ-"}},
        VariantCase{"LongVowelAfterOtherCharacter", "aｰ", true, false, {"ａ－", "aｰ"}},
        VariantCase{"FullWidthToHalfWidth", "ＡＢＣ", true, false, {"ＡＢＣ", "ABC"}},
        VariantCase{
            "FullWidthBlankBecomesTab", "\"a　b\"", true, false, {"ａ　ｂ", "a　b", "a\tb"}},
        VariantCase{"SmallKanaToLarge", "キャッシュ", false, true, {"キャッシュ", "キヤッシユ"}},
        VariantCase{"LargeKanaToSmall",
                    "キヤッシユ",
                    false,
                    true,
                    {"キヤッシユ", "キャッシュ", "キヤツシユ"}},
        VariantCase{"HalfWidthSmallKana", "ﾂｯ", false, true, {"ﾂｯ", "ｯｯ", "ﾂﾂ"}},
        VariantCase{"LowerCase", "abc", false, true, {"abc", "ABC", "Abc"}},
        VariantCase{"CapitalisedHasNoCapitalisedForm", "Abc", false, true, {"Abc", "abc", "ABC"}},
        VariantCase{"BothFolds", "abc", true, true, {"ａｂｃ", "ＡＢＣ", "ABC", "abc", "Abc"}},
        VariantCase{"NoFolds", "abc #or# abc", false, false, {"abc", "abc"}}),
    [](const testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

// Terms with 2, 4 or 5 forms each, 60 of them: `fiveForms` with 5 ("xy1":
// ｘｙ１ XY1 ＸＹ１ Xy1), `fourForms` with 4 ("Y1": Ｙ１ y1 ｙ１), the rest 2
// ("1": １).
std::string ManyForms(int fiveForms, int fourForms) {
    std::string expression;
    for (int i = 0; i < 60; ++i) {
        const std::string number = std::to_string(100 + i);
        const std::string term = i < fiveForms               ? "xy" + number
                                 : i < fiveForms + fourForms ? "Y" + number
                                                             : number;
        expression += (i > 0 ? " #or# " : "") + term;
    }
    return expression;
}

// 39 terms of five forms, one of four and 20 of two make 195 + 4 + 40 = 239 slots, which fit. 40
// terms of five and 20 of two make 240 and are refused, and the refusal also clears the terms of
// the registration before.
TEST_F(EngineTest, TheTwoHundredAndFortiethSlotRefusesTheExpression) {
    ASSERT_TRUE(engine_.RegisterSearchString(ManyForms(39, 1)));
    EXPECT_EQ(engine_.TermCount(0), 239u);
    EXPECT_FALSE(engine_.RegisterSearchString(ManyForms(40, 0)));
    EXPECT_EQ(engine_.TermCount(0), 0u);
}

// An empty first group is accepted as long as another holds a term. Two words without an operator,
// an unclosed parenthesis in the exclusion, blanks alone and an overlong expression are each
// refused, even where the first group is valid by itself.
TEST_F(EngineTest, RegistrationResults) {
    EXPECT_TRUE(engine_.RegisterSearchString("", "abc"));
    EXPECT_FALSE(engine_.RegisterSearchString("abc def"));
    EXPECT_FALSE(engine_.RegisterSearchString("abc", "", "", "(x"));
    EXPECT_FALSE(engine_.RegisterSearchString("   "));
    EXPECT_FALSE(engine_.RegisterSearchString("$$abc"));
    EXPECT_FALSE(engine_.RegisterSearchString(std::string(4100, 'a')));
    // A term of 65 wide characters has a full-width form as wide as itself.
    std::string wide;
    // "語" has three bytes and two columns, so 65 of them are 130 columns. Below, substr(3) takes
    // off one whole character: 64 x 2 and the two columns of "ab" are 130 again, but with "ab"
    // widened it is 66 x 2 = 132.
    for (int i = 0; i < 65; ++i)
        wide += "語";
    EXPECT_TRUE(engine_.RegisterSearchString(wide));
    // Its full-width form would be 132 columns wide.
    EXPECT_FALSE(engine_.RegisterSearchString(wide.substr(3) + "ab"));
}

// A first block filled to its last byte is followed by another, here an empty one, while 30719
// bytes end within the first. The second count is 1 and not 3 because each search counts from the
// start.
TEST_F(EngineTest, FileOfOneWholeBlockIsScannedAsTwoBlocks) {
    SearchHit hit;
    ASSERT_TRUE(engine_.RegisterSearchString("zzz"));
    EXPECT_FALSE(engine_.DirectSearchFirst(File(std::string(kBlock, 'a')), hit));
    EXPECT_EQ(engine_.BlocksRead(), 2u);
    EXPECT_FALSE(engine_.DirectSearchFirst(File(std::string(kBlock - 1, 'a')), hit));
    EXPECT_EQ(engine_.BlocksRead(), 1u);
}

TEST_F(EngineTest, TermAtTheLastStartPositionOfTheFirstBlockIsFoundThere) {
    ASSERT_TRUE(engine_.RegisterSearchString("\"word\""));
    SearchHit hit;
    // The line break is at 30718 and the "w" at 30719, the last byte of the first block; "ord"
    // lies beyond it. The match still has to be completed from the first block, with no second one
    // counted.
    ASSERT_TRUE(engine_.DirectSearchFirst(
        File(std::string(kBlock - 2, '.') + "\nword." + std::string(500, '.')), hit));
    EXPECT_EQ(hit.offset, kBlock - 1);
    EXPECT_EQ(hit.length, 4u);
    EXPECT_EQ(engine_.BlocksRead(), 1u);
}

// A block whose start falls inside a character starts its walk after that
// character: its bytes are never start positions of their own.
TEST_F(EngineTest, CharacterStraddlingABlockStartGivesNoFalseHitAndNoMiss) {
    Options(false, false);
    const std::string text = std::string(kBlock - 1, 'a') + "本cat" + std::string(100, '.');
    // These are the last two bytes of "本", which begins at 30719, so they are the first bytes of
    // the second block. A walk starting right there would report them as a hit.
    ASSERT_TRUE(engine_.RegisterSearchString("\x9C\xAC"));
    EXPECT_FALSE(Search(text).has_value());
    ASSERT_TRUE(engine_.RegisterSearchString("\"cat\""));
    const auto cat = Search(text);
    ASSERT_TRUE(cat.has_value());
    EXPECT_EQ(cat->offset, kBlock + 2);
    ASSERT_TRUE(engine_.RegisterSearchString("本"));
    const auto kanji = Search(text);
    ASSERT_TRUE(kanji.has_value());
    EXPECT_EQ(kanji->offset, kBlock - 1);
}

TEST_F(EngineTest, ExclusionRulesOutOnlyItsBlock) {
    ASSERT_TRUE(engine_.RegisterSearchString("abc", "", "", "def"));
    EXPECT_FALSE(Search("xx abc yy def").has_value());
    EXPECT_TRUE(Search("xx abc yy").has_value());
    // "def" rules out the first block with the "abc" before it. The second block begins at 30720
    // with the last seven dots, so its "abc" is at 30727.
    const auto later = Search("abc def" + std::string(kBlock, '.') + "abc");
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->offset, kBlock + 7);
}

TEST_F(EngineTest, EveryRegisteredGroupMustOccurInTheBlock) {
    // The groups may occur in either order, and the hit is the earliest match of any of them:
    // "def" at 3, not "abc" at 7. In the last text "def" begins at 30723, in the second block, so
    // neither block holds both.
    ASSERT_TRUE(engine_.RegisterSearchString("abc", "def"));
    const auto both = Search("xx def abc");
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->offset, 3u);
    EXPECT_FALSE(Search("xx abc").has_value());
    EXPECT_FALSE(Search("abc" + std::string(kBlock, '.') + "def").has_value());
}

// The first position wins; of the terms matching there, the widest.
TEST_F(EngineTest, HitIsTheFirstPositionAndTheLongestTerm) {
    Options(false, false);
    // At offset 3 both "cat" and "cats" match and the longer one is taken; "ts" and "s" match only
    // further on. In the second text "本" at 2 wins over the wider "ファイル" at 5, as position comes
    // before width.
    ASSERT_TRUE(engine_.RegisterSearchString("ts #or# cat #or# cats #or# s"));
    const auto hit = Search("xx cats");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->offset, 3u);
    EXPECT_EQ(hit->length, 4u);
    EXPECT_EQ(hit->similarity, 100);
    ASSERT_TRUE(engine_.RegisterSearchString("ファイル #or# 本"));
    const auto wide = Search("ab本ファイル");
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->offset, 2u);
    EXPECT_EQ(wide->length, 3u);
}

TEST_F(EngineTest, HitRecordKeepsAPathLongerThan256Bytes) {
    ASSERT_TRUE(engine_.RegisterSearchString("abc"));
    std::string folder = folder_.path();
    // The length comes from nesting, since a single name of that size would exceed the usual limit
    // of 255 bytes. Three levels add 121 bytes each, 363 in all.
    for (int i = 0; i < 3; ++i) {
        folder += "/" + std::string(120, 'd');
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    }
    const std::string path = folder + "/a.txt";
    std::ofstream(path) << "xabc";
    struct stat facts {};
    ASSERT_EQ(::stat(path.c_str(), &facts), 0);
    SearchHit hit;
    ASSERT_TRUE(engine_.DirectSearchFirst(path, hit));
    EXPECT_EQ(hit.path, path);
    EXPECT_EQ(hit.modificationTime, facts.st_mtime);
}

// Bytes already in memory are searched as the file holding them is: the
// same hit (offset, length, hit text of each mode) after the same number of
// blocks.
TEST_F(EngineTest, TextInMemoryIsSearchedAsItsFile) {
    struct Case {
        const char* name;
        const char* term;
        const char* excluded;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", "abc", "", ""},
        {"no hit in two blocks", "zzz", "", std::string(kBlock, 'a')},
        {"hit in the first block", "abc", "", "\t 前 xx abc yy"},
        {"hit in the third block", "本", "", std::string(2 * kBlock, 'x') + "本"},
        {"character across a block start", "cat", "",
         std::string(kBlock - 1, 'a') + "本cat" + std::string(100, '.')},
        {"exclusion in the first block only", "abc", "def",
         "abc def" + std::string(kBlock, '.') + "abc"},
        {"invalid UTF-8", "abc", "",
         "\xFF\xFE"
         "ab\x80"
         "abc"},
    };
    for (const int hitTextMode : {0, 1, 2}) {
        // Called directly and not through Options, so the ignorable line breaks set by the
        // constructor stay registered while only the hit text mode changes.
        engine_.SetSearchParameter(1, hitTextMode, 16, 3, 1, 1, 100);
        for (const Case& c : cases) {
            ASSERT_TRUE(engine_.RegisterSearchString(c.term, "", "", c.excluded)) << c.name;
            const std::string path = File(c.text);
            SearchHit fromFile;
            const bool inFile = engine_.DirectSearchFirst(path, fromFile);
            // Kept before the second search, because the engine holds only the count of the latest
            // one.
            const std::uint64_t fileBlocks = engine_.BlocksRead();
            SearchHit fromText;
            const bool inText = engine_.DirectSearchText(c.text, path, fromText);
            ASSERT_EQ(inText, inFile) << c.name;
            EXPECT_EQ(engine_.BlocksRead(), fileBlocks) << c.name;
            if (!inFile) continue;
            EXPECT_EQ(fromText.path, path) << c.name;
            EXPECT_EQ(fromText.offset, fromFile.offset) << c.name;
            EXPECT_EQ(fromText.length, fromFile.length) << c.name;
            EXPECT_EQ(fromText.hitText, fromFile.hitText) << c.name << ", mode " << hitTextMode;
        }
    }
}

// A term of blanks passes over its blanks where the text has none; a match
// of no character at all is no hit.
TEST_F(EngineTest, TermOfBlanksMatchesOnlyBlanks) {
    ASSERT_TRUE(engine_.RegisterSearchString("\"  \""));
    EXPECT_FALSE(Search("abc").has_value());
    const auto hit = Search("a  b");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->offset, 1u);
    EXPECT_EQ(hit->length, 2u);
}

TEST_F(EngineTest, HitTextModes) {
    ASSERT_TRUE(engine_.RegisterSearchString("本"));
    engine_.SetSearchParameter(1, 1, 8, 3, 1, 1, 100);
    ASSERT_TRUE(engine_.RegisterSearchString("本"));
    // The hit stands between slashes with some text on both sides. The second text has only the
    // two columns of "日" before the hit, and a blank goes in front of them.
    EXPECT_EQ(Search("a日本語xyzw")->hitText, "a日/本/語x");
    EXPECT_EQ(Search("日本xyzw")->hitText, " 日/本/xyzw");
    engine_.SetSearchParameter(1, 7, 255, 3, 1, 1, 100);
    ASSERT_TRUE(engine_.RegisterSearchString("本"));
    // In this mode the hit text is the beginning of the file and need not contain the hit: "本"
    // comes after 300 letters and the text ends at 255.
    EXPECT_EQ(Search(std::string(300, 'x') + "本")->hitText, std::string(255, 'x'));
    engine_.SetSearchParameter(1, 7, 300, 3, 1, 1, 100);
    ASSERT_TRUE(engine_.RegisterSearchString("本"));
    // The leading blanks and the line break are dropped. The tab is left out too but still takes
    // up a place: "ab", tab and "c" with 251 letters make 255, and asking for 300 does not raise
    // that limit.
    const std::string start = "　 \r\nab\tc" + std::string(300, 'x') + "本";
    EXPECT_EQ(Search(start)->hitText, "abc" + std::string(251, 'x'));
}

TEST_F(EngineTest, IgnorableListsHoldAHundredAndTwentyEightCharactersEach) {
    // The constructor has already registered two line break characters, which would leave room for
    // only 126 more in the list of single-byte characters.
    engine_.InitFulltextSearch();
    for (int i = 0; i < 128; ++i) {
        EXPECT_TRUE(engine_.SetSearchIgnorance(std::string(1, static_cast<char>(i))));
        // Repeated characters take a slot each: two wide characters in turn fill all 128, and "x"
        // is refused below although it is in the other list already.
        EXPECT_TRUE(engine_.SetSearchIgnorance(i % 2 ? "　" : "・"));
    }
    EXPECT_FALSE(engine_.SetSearchIgnorance("x"));
    EXPECT_FALSE(engine_.SetSearchIgnorance("、"));
    EXPECT_FALSE(engine_.SetSearchIgnorance("ab"));
    engine_.InitFulltextSearch();
    EXPECT_TRUE(engine_.SetSearchIgnorance("x"));
}

// A wide character registered as ignorable is passed over inside a match.
TEST_F(EngineTest, WideIgnorableCharacterIsPassedOver) {
    Options(false, false);
    engine_.SetSearchIgnorance("　");
    ASSERT_TRUE(engine_.RegisterSearchString("本語"));
    const auto hit = Search("日本　\r\n語");
    ASSERT_TRUE(hit.has_value());
    // The length covers the characters passed over: 3 bytes for "本", 3 for the wide blank, 2 for
    // the line break and 3 for "語".
    EXPECT_EQ(hit->length, 11u);
}

TEST_F(EngineTest, FilesWithoutTextGiveNoHit) {
    ASSERT_TRUE(engine_.RegisterSearchString("abc"));
    SearchHit hit;
    EXPECT_FALSE(engine_.DirectSearchFirst(File(""), hit));
    EXPECT_FALSE(engine_.DirectSearchFirst(folder_ / "missing.txt", hit));
    EXPECT_FALSE(engine_.DirectSearchFirst(folder_.path(), hit));
    const std::string locked = File("abc");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    testing_support::FilePermissionsApply permissions;
    EXPECT_FALSE(engine_.DirectSearchFirst(locked, hit));
}

TEST_F(EngineTest, InvalidUtf8CountsOneCharacterPerByte) {
    ASSERT_TRUE(engine_.RegisterSearchString("\"cat\""));
    // The first two bytes of a three-byte character stand before "cat"; taken as a whole character
    // they would swallow the "c". The literal is split because "c" and "a" are hexadecimal digits
    // and would be read into the escape before them.
    const auto hit = Search(
        "\xFF\xE6\x9C"
        "cat\xE3");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->offset, 3u);
}

TEST_F(EngineTest, SimilarityMatchInFiles) {
    Options(false, false, 80);
    // Ten characters, of which the text differs in one, "本" for "か", giving 90. The three
    // characters before the match take nine bytes, hence offset 9. The second text has only seven
    // of the ten, below the 80 asked for.
    ASSERT_TRUE(engine_.RegisterSearchString("あいうえおかきくけこ"));
    const auto hit = Search("前置前あいうえお本きくけこ");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->offset, 9u);
    EXPECT_EQ(hit->similarity, 90);
    EXPECT_FALSE(Search("あいうえおかき").has_value());
}

using search_testing::BeyondPeerCase;

class BeyondPeerTable : public EngineTest, public testing::WithParamInterface<BeyondPeerCase> {};

// One-character Japanese terms are found inside longer words, through width,
// case and kana folding; with the folds off only the character itself.
TEST_P(BeyondPeerTable, OneCharacterTermInsideAWord) {
    // The term is registered once under each setting, since a change of the folds needs its
    // variants made anew; the text is the same both times.
    const BeyondPeerCase& row = GetParam();
    Options(true, true);
    ASSERT_TRUE(engine_.RegisterSearchString(row.term));
    EXPECT_EQ(Search(row.text).has_value(), row.foundFolded);
    Options(false, false);
    ASSERT_TRUE(engine_.RegisterSearchString(row.term));
    EXPECT_EQ(Search(row.text).has_value(), row.foundPlain);
}

INSTANTIATE_TEST_SUITE_P(OneCharacter, BeyondPeerTable,
                         testing::ValuesIn(search_testing::BeyondPeerCases()),
                         [](const testing::TestParamInfo<BeyondPeerCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
