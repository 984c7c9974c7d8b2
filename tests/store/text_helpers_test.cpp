/*
 * Feeds tables of input texts to the CSV and command-line splitters and compares the result code
 * and the items stored, then spot-checks the smaller text and drawing helpers. Each table row is
 * independent, and its name is printed when an expectation fails.
 */
#include "store/text_helpers.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

// The items column is what the rows hold when the call returns, failures included: items completed
// before the bad one stay, so "ab,c d" with blanks refused still yields "ab".
struct CsvCase {
    const char* name;
    std::string text;
    int rowCount;
    int rowWidth;
    int charLimit;
    unsigned flags;
    int result;
    Items items;
};

// An item must be shorter than rowWidth in bytes: with width 10, nine digits fit and ten do not,
// and three kana of three bytes each fail at width 9. charLimit counts characters instead, 0
// accepts any length here, and it is tested first: eleven letters against limit 10 and width 5
// report kCsvOverLimit.
TEST(SplitCsvLineTest, Cases) {
    const CsvCase cases[] = {
        {"three items, the middle quoted",
         "ab, \"c d\" ,ef",
         3,
         10,
         0,
         0,
         kCsvDone,
         {"ab", "c d", "ef"}},
        {"more items than rows", "ab, \"c d\" ,ef", 2, 10, 0, 0, kCsvTooManyItems, {"ab", "c d"}},
        {"quote followed by a letter", "\"ab\"c,d", 3, 10, 0, 0, kCsvBadQuoting, {}},
        {"item of exactly the row width", "abc,0123456789", 3, 10, 0, 0, kCsvItemTooLong, {"abc"}},
        {"item one byte shorter", "012345678", 3, 10, 0, 0, kCsvDone, {"012345678"}},
        {"empty items skipped", " , a,, ,b , ", 3, 10, 0, 0, kCsvDone, {"a", "b"}},
        {"trailing blanks removed", "a b  ,c", 3, 10, 0, 0, kCsvDone, {"a b", "c"}},
        {"open quote takes the rest", "a,\"b, c", 3, 10, 0, 0, kCsvDone, {"a", "b, c"}},
        {"quote inside an item", "a\"b", 3, 10, 0, 0, kCsvBadQuoting, {}},
        {"blank refused", "ab,c d", 3, 10, 0, kCsvRefuseBlanks, kCsvBlankInItem, {"ab"}},
        {"characters over the limit", "あいう,あいうえ", 3, 20, 3, 0, kCsvOverLimit, {"あいう"}},
        {"kanji count once", "あいう", 3, 20, 3, 0, kCsvDone, {"あいう"}},
        {"width over twice the limit", "ab", 3, 20, 0, 0, kCsvDone, {"ab"}},
        {"limit checked before width", "abcdefghijk", 3, 5, 10, 0, kCsvOverLimit, {}},
        {"kanji bytes against the row width", "あいう", 3, 9, 0, 0, kCsvItemTooLong, {}},
        {"comma inside a multi-byte text", "表,ソ", 3, 10, 0, 0, kCsvDone, {"表", "ソ"}},
        {"empty text", "", 3, 10, 0, 0, kCsvDone, {}},
    };
    for (const CsvCase& c : cases) {
        // Both outputs start with wrong values, so a call that leaves them untouched fails even
        // where no items are expected, as with the empty text.
        int count = -1;
        Items rows = {"stale"};
        EXPECT_EQ(SplitCsvLine(c.text, count, &rows, c.rowCount, c.rowWidth, c.charLimit, c.flags),
                  c.result)
            << c.name;
        EXPECT_EQ(rows, c.items) << c.name;
        EXPECT_EQ(count, static_cast<int>(c.items.size())) << c.name;
    }
}

// A null row list still counts: three items for "a,b,c".
TEST(SplitCsvLineTest, CountsWithoutRows) {
    int count = 0;
    EXPECT_EQ(SplitCsvLine("a,b,c", count, nullptr, 5, 10, 0, 0), kCsvDone);
    EXPECT_EQ(count, 3);
}

struct CommandLineCase {
    const char* name;
    std::string text;
    int result;
    Items items;
};

// An open quote keeps the items before it, but invalid UTF-8 leaves none, not even the good "a" in
// front. Empty quotes make an empty item, while runs of blanks make none.
TEST(SplitCommandLineTest, Cases) {
    const CommandLineCase cases[] = {
        {"empty", "", kCommandLineDone, {}},
        {"blanks only", "   ", kCommandLineDone, {}},
        {"plain items", "  /Import  list.txt ", kCommandLineDone, {"/Import", "list.txt"}},
        {"quoted path with blanks",
         "\"/home/u/My Docs/a.tif\" b",
         kCommandLineDone,
         {"/home/u/My Docs/a.tif", "b"}},
        {"text right after a closing quote", "\"a b\"c d", kCommandLineDone, {"a b", "c", "d"}},
        {"empty quotes", "\"\" x", kCommandLineDone, {"", "x"}},
        {"open quote", "a \"b c", kCommandLineBadQuoting, {"a"}},
        {"quote inside an item", "a\"b", kCommandLineBadQuoting, {}},
        {"Japanese path", "\"/書類/表ソ.tif\"", kCommandLineDone, {"/書類/表ソ.tif"}},
        {"invalid UTF-8", "a \xE6\x9B", kCommandLineBadQuoting, {}},
    };
    for (const CommandLineCase& c : cases) {
        Items items;
        EXPECT_EQ(SplitCommandLine(c.text, &items), c.result) << c.name;
        EXPECT_EQ(items, c.items) << c.name;
    }
    // The item list is optional; the result code comes back without it.
    EXPECT_EQ(SplitCommandLine("a b", nullptr), kCommandLineDone);
}

// The last character is a whole UTF-8 sequence, three bytes for the kanji, and upper-casing
// changes ASCII letters but not full-width ones. Drawing is refused at 29 and allowed at 30 only
// when both flags are set; with either one missing, 10 passes.
TEST(TextHelpersTest, LastCharUpperCaseAndDrawing) {
    EXPECT_EQ(GetLastChar("abc表"), "表");
    EXPECT_EQ(GetLastChar("a"), "a");
    EXPECT_EQ(GetLastChar(""), "");
    EXPECT_EQ(ToUpperDbcs("abc.tif ａｂ表"), "ABC.TIF ａｂ表");
    EXPECT_FALSE(CanDrawText(29, kDrawWordBreak | kDrawEditControl));
    EXPECT_TRUE(CanDrawText(30, kDrawWordBreak | kDrawEditControl));
    EXPECT_TRUE(CanDrawText(10, kDrawWordBreak));
    EXPECT_TRUE(CanDrawText(10, kDrawEditControl | 0x1));
}

}  // namespace
