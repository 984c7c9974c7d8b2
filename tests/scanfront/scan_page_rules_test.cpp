// The rules of the scanner dialog's density and saved-conditions pages and
// of its popup that need no widgets: a typed density, a saved row's texts,
// what a recall sets, and the popup's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanfront/density_presets.h"
#include "scanfront/popup_lines.h"
#include "scanfront/saved_conditions.h"

namespace {

using scanfront::PlanRecall;
using scanfront::RegParamRecord;

// Exercises the pure functions behind the dialog's pages and popup, each with a table of inputs
// and exact results and without a Qt application. CheckDensityText cleans what was typed, RowTexts
// turns a saved record into list columns, PlanRecall turns it back into panel settings, and
// SplitPopupLines breaks a message into lines. The record tests start from the Record helper and
// change only the fields they are about.
TEST(DensityTextTest, KeepsDigitsAndSignsAndHoldsTheRange) {
    struct Case {
        const char* typed;
        const char* text;
        bool outOfRange;
    };
    const Case cases[] = {
        {"1a2", "12", false},  {"200", "128", true},    {"-200", "-128", true},
        {"128", "128", false}, {"-128", "-128", false}, {"", "0", false},
        {"abc", "0", false},   {"-", "-", false},       {"12-", "12-", false},
        {"9999", "128", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Other characters are dropped before the range is applied: "1a2" becomes "12" without a
        // warning, while "200" becomes "128" with one. A lone "-" has to survive, since it is the
        // first key of any negative number.
        const scanfront::CheckedDensityText checked = scanfront::CheckDensityText(c.typed);
        EXPECT_EQ(checked.text, c.text);
        EXPECT_EQ(checked.outOfRange, c.outOfRange);
    }
}

// Feeder, method and saved area keep the record's own defaults, so a test that needs them sets
// them itself. Density and contrast are narrowed to the 16 bits the record stores.
RegParamRecord Record(int preset, int density, int contrast) {
    RegParamRecord record;
    record.name = "A";
    record.density = static_cast<std::int16_t>(density);
    record.contrast = static_cast<std::int16_t>(contrast);
    record.resolution = 300;
    record.presetIndex = preset;
    return record;
}

TEST(SavedRowTest, ColumnsShowEveryFieldWithTheirPadding) {
    RegParamRecord record = Record(2, -10, 5);
    record.feeder = 1;
    record.method = 1;
    // The flag is not limited to 1: with 7 the area still counts as saved. The last column then
    // lists left, top, right, bottom, which is not the order of the fields.
    record.areaSaved = 7;
    record.area = {.left = 4, .right = 200, .top = 8, .bottom = 300};
    const auto texts = scanfront::RowTexts(record);
    const std::array<std::string, 7> expected{
        "A", "雑誌．書籍(-10,5)", "300 ", "間欠 ", "有   ", "有   ", "4, 8, 200, 300"};
    EXPECT_EQ(texts, expected);

    // Preset 99 does not exist and is shown under the name of preset 0. Without a saved area the
    // column holds 16 blanks, not an empty text.
    RegParamRecord plain = Record(99, 3, 4);
    const auto plainTexts = scanfront::RowTexts(plain);
    EXPECT_EQ(plainTexts[1], "新聞(3,4)");
    EXPECT_EQ(plainTexts[3], "普通 ");
    EXPECT_EQ(plainTexts[4], "無   ");
    EXPECT_EQ(plainTexts[6], std::string(16, ' '));
}

TEST(RecallTest, PresetsSelectScanTypeAndDensityEntry) {
    twainport::TwainTestState state{};
    // Pair 0 gets values that no record here carries, so the rows expecting {11, 12} show that the
    // current pair was kept and the record's -30 and 40 were not put into it.
    scanfront::SetPair(state.currentDensities, 0, {11, 12});
    struct Case {
        const char* name;
        int preset;
        int scanTypes;
        int scanType;
        int densityIndex;
        const char* selection;
        int pairIndex;
        scanfront::DensityPair pair;
        int shownPreset;
    };
    const Case cases[] = {
        {"newspaper", 0, 3, 0, 0, "新聞", 0, {-30, 40}, 0},
        {"laser printer", 4, 1, 0, 4, "ﾚｰｻﾞｰﾌﾟﾘﾝﾀ", 4, {-30, 40}, 4},
        {"user setting", 5, 3, 0, 5, "ﾕｰｻﾞ設定", 5, {-30, 40}, 5},
        {"automatic", 6, 3, 0, 6, "自動", 6, {-30, 40}, 6},
        {"grey", 7, 2, 1, 0, "", 7, {-30, 40}, 7},
        {"colour", 8, 3, 2, 0, "", 8, {-30, 40}, 8},
        {"grey on black and white only", 7, 1, 0, 0, "新聞", 0, {11, 12}, 7},
        {"colour without colour", 8, 2, 0, 0, "新聞", 0, {11, 12}, 8},
        {"damaged preset 99", 99, 3, 0, 0, "新聞", 0, {-30, 40}, 0},
        {"damaged preset -1", -1, 3, 0, 0, "新聞", 0, {-30, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegParamRecord record = Record(c.preset, -30, 40);
        record.feeder = 1;
        record.method = 1;
        // The scan type must be within the count offered: grey (type 1) needs 2 and colour (type
        // 2) needs 3. Colour with a count of 2 falls back to type 0 and pair 0, yet preset 8 stays
        // in the shown conditions. A preset outside the table becomes 0 there too.
        const scanfront::Recall recall = PlanRecall(record, c.scanTypes, state);
        EXPECT_EQ(recall.panel.scanType, c.scanType);
        EXPECT_EQ(recall.panel.densityIndex, c.densityIndex);
        EXPECT_EQ(recall.panel.selectionText, c.selection);
        EXPECT_EQ(recall.panel.density, -30);
        EXPECT_EQ(recall.panel.resolution, 300);
        EXPECT_EQ(recall.panel.feeder, 1);
        EXPECT_EQ(recall.panel.method, 1);
        EXPECT_EQ(recall.pairIndex, c.pairIndex);
        EXPECT_EQ(recall.pair.density, c.pair.density);
        EXPECT_EQ(recall.pair.contrast, c.pair.contrast);
        EXPECT_EQ(recall.conditions.presetIndex, c.shownPreset);
        EXPECT_FALSE(recall.area.has_value());
    }
}

TEST(RecallTest, TheAreaComesBackOnlyWhenSaved) {
    RegParamRecord record = Record(0, 0, 0);
    record.area = {.left = 1, .right = 2, .top = 3, .bottom = 4};
    // The record already has coordinates; it is the flag that decides whether they come back.
    EXPECT_FALSE(PlanRecall(record, 3, twainport::TwainTestState{}).area.has_value());
    record.areaSaved = 1;
    EXPECT_EQ(PlanRecall(record, 3, twainport::TwainTestState{}).area, record.area);
}

TEST(PopupLinesTest, SplitsAtLineFeedsAndFiftyColumns) {
    const std::string sixty(60, 'x');
    // Each of these characters takes two columns and three bytes, so a line holds 25 of them and
    // the expected cut is at byte 75.
    std::string wide;
    for (int i = 0; i < 30; ++i)
        wide += "画";  // 60 columns
    // Half-width kana also take three bytes but one column, so all 50 fit on a line and a 51st
    // starts the next.
    std::string kana;
    for (int i = 0; i < 50; ++i)
        kana += "ｱ";  // 50 columns
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"two words", "ﾌﾟﾚｽｷｬﾝ\nもう一度", {"ﾌﾟﾚｽｷｬﾝ", "もう一度"}},
        {"60 characters", sixty, {std::string(50, 'x'), std::string(10, 'x')}},
        {"wide characters", wide, {wide.substr(0, 75), wide.substr(75)}},
        {"half-width kana count one column", kana + "ｱ", {kana, "ｱ"}},
        {"beyond five lines", "1\n2\n3\n4\n5\n6\n7", {"1", "2", "3", "4", "5"}},
        {"a long line is cut at the fifth",
         "1\n2\n3\n4\n" + sixty,
         {"1", "2", "3", "4", std::string(50, 'x')}},
        {"empty", "", {}},
        {"trailing line feed", "a\n", {"a"}},
        {"empty line inside", "a\n\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of five applies after the splitting, so the last 10 characters of a long fifth
        // line are lost. A trailing line feed adds no line, but an empty line in the middle is
        // kept.
        EXPECT_EQ(scanfront::SplitPopupLines(c.text), c.lines);
    }
}

}  // namespace
