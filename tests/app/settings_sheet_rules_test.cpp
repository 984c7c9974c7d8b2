// The settings sheet's rules without windows: the checks of the scan title
// base and the print extensions, the number fields, and what taking the
// sheet's values changes.
#include <gtest/gtest.h>

#include "app/core/settings_sheet_rules.h"

namespace {

// Repeats a whole string, which a full-width character needs: in UTF-8 it takes several bytes, so
// the string constructor that repeats one char cannot do it. Zero times gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

constexpr const char* kSymbolsRefused = "画像のタイトル名に  '*?][#|\"\\/:<>  は使えません。";

TEST(SettingsSheetRulesTest, TheScanTitleBaseIsChecked) {
    // The length is counted in half-width columns: 50 full-width characters make 100 and pass, and
    // one "a" more makes 101 and is refused. Counting bytes or characters would give other
    // answers. An empty base is allowed as soon as a date or a time is added, since the title is
    // then not empty.
    const struct {
        const char* name;
        std::string base;
        int date;
        int time;
        std::string error;
    } cases[] = {
        {"empty, no date, no time", "", 0, 0, "画像のタイトル名を入力してください。"},
        {"empty with a date", "", 1, 0, ""},
        {"empty with a time", "", 0, 2, ""},
        {"100 half-width", std::string(100, 'a'), 0, 0, ""},
        {"101 half-width", std::string(101, 'a'), 0, 0,
         "画像のタイトル名が長すぎます。\n半角１００文字以内にして下さい。"},
        {"50 full-width", Repeat("書", 50), 0, 0, ""},
        {"50 full-width and one more", "a" + Repeat("書", 50), 0, 0,
         "画像のタイトル名が長すぎます。\n半角１００文字以内にして下さい。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanTitleBaseProblem(c.base, c.date, c.time), c.error);
    }
    for (const char symbol : std::string("'*?][#|\"\\/:<>")) {
        SCOPED_TRACE(symbol);
        // The date and time are on and the base is short, so the symbol is the only reason left
        // for a refusal. Each symbol is tried alone, after ordinary text.
        EXPECT_EQ(ScanTitleBaseProblem(std::string("scan") + symbol, 1, 1), kSymbolsRefused);
    }
}

TEST(SettingsSheetRulesTest, PrintExtensionsMustGivePatterns) {
    // An empty list and an unusable one get different messages. The accepted row mixes the three
    // ways to write an extension: bare, with a dot and with a star.
    const struct {
        const char* extensions;
        const char* error;
    } cases[] = {
        {"doc, .xls, *.pdf", ""},
        {"", "対象ファイルの拡張子が入力されていません。"},
        {"*.*", "対象ファイルの拡張子が不正です。"},
        {"abcdefghijk", "対象ファイルの拡張子が不正です。"},
        {"tar.gz", "対象ファイルの拡張子が不正です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensions);
        EXPECT_EQ(PrintExtensionsProblem(c.extensions), c.error);
    }
}

TEST(SettingsSheetRulesTest, NumberFieldsTakeWholeNumbersInTheirRange) {
    // Surrounding spaces and a plus sign are accepted. A whole number outside 2 to 12 gets the
    // message with the range, while "1.5", "x" and the empty text get the one asking for a whole
    // number.
    const struct {
        const char* text;
        int value;
        const char* error;
    } cases[] = {
        {"12", 12, ""},
        {" 2 ", 2, ""},
        {"+7", 7, ""},
        {"13", 13, "2 から 12 までの整数を入力してください。"},
        {"1", 1, "2 から 12 までの整数を入力してください。"},
        {"", 0, "整数を入力してください。"},
        {"1.5", 1, "整数を入力してください。"},
        {"x", 0, "整数を入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberEntry entry = ReadNumberEntry(c.text, 2, 12);
        EXPECT_EQ(entry.error, c.error);
        // The value counts only when there is no error, so the number in a refused row is not
        // compared.
        if (entry.error.empty()) {
            EXPECT_EQ(entry.value, c.value);
        }
    }
    // The lower bound belongs to the range: -100 passes and -101 does not.
    EXPECT_EQ(ReadNumberEntry("-100", -100, 100).error, "");
    EXPECT_EQ(ReadNumberEntry("-101", -100, 100).error,
              "-100 から 100 までの整数を入力してください。");
}

TEST(SettingsSheetRulesTest, TakingTheValuesRebuildsThePaneOnlyWhenItsLookChanged) {
    // The font size matters to the pane only while it shows thumbnails: going from 120 to 100 is
    // reported as a change in both views, but asks for a rebuild in just one. A changed extension
    // display asks for a rebuild in the list too.
    const struct {
        const char* name;
        int extMode;
        int fontSize;
        bool thumbnails;
        bool fontSizeChanged;
        bool rebuild;
    } cases[] = {
        {"nothing of the pane", 0, 120, true, false, false},
        {"the extension display", 1, 120, false, false, true},
        {"the font size in thumbnails", 0, 100, true, true, true},
        {"the font size in the list", 0, 100, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsBlock block;
        block.KankyoShowExtMode = 0;
        block.KankyoShowFontSize = 120;
        // Starting from a copy leaves only the fields set below different. The viewer and print
        // settings change in each row, so the first row also shows that they cause no rebuild.
        SettingsBlock sheet = block;
        sheet.KankyoShowExtMode = c.extMode;
        sheet.KankyoShowFontSize = c.fontSize;
        sheet.KankyoViewerConfirm = 1;
        sheet.KankyoPrintUserSelect = 1;
        sheet.KankyoPrintFileExt = "doc, pdf";
        sheet.RegistrationLimit = 2000;
        const SheetOutcome outcome = TakeSheetValues(block, sheet, c.thumbnails);
        EXPECT_EQ(outcome.fontSizeChanged, c.fontSizeChanged);
        EXPECT_EQ(outcome.rebuildPane, c.rebuild);
        EXPECT_EQ(block.KankyoViewerConfirm, 1);
        EXPECT_EQ(block.KankyoShowFontSize, c.fontSize);
        // The sheet's 2000 is not taken over; the block keeps its own limit.
        EXPECT_EQ(block.RegistrationLimit, 500);
        EXPECT_EQ(block.PrintTargetPatterns.size(), 2u) << "the print targets are made again";
    }
}

}  // namespace
