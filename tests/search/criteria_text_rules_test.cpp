/*
 * Compares the messages of the two text checks and the results of the splitters with fixed
 * expectations. SearchWordError and ExtensionListError run through tables that share one row type;
 * an absent error is turned into an empty string, so accepted and refused rows take the same
 * comparison. The rows are built by functions, because one row for each forbidden character is
 * added in a loop. The tests after the tables feed text to the splitting, list reading and joining
 * functions directly and compare whole vectors.
 */
#include "search/criteria_text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using search::ExtensionListError;
using search::SearchWordError;

// The separator goes in front of a piece except the first, so Repeat("t", 3, ",") gives "t,t,t"
// with no comma at the end, and the number of items equals `times`.
std::string Repeat(const std::string& piece, int times, const std::string& separator = "") {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i > 0 ? separator : "") + piece;
    return text;
}

// Has to stay above the messages: constants of one source file are initialized from top to bottom,
// and the ones below append this string while they are being built.
const std::string kRetype = "\n入力し直してください。";
// Lists the characters that WordCases loops over; a change to one belongs in the other too.
const std::string kWordForbidden =
    "検索文字列中に使用できない文字  '*?][#|)(\"  が存在します。" + kRetype;
const std::string kWordWideAsterisk =
    "検索文字列中に使用できない文字  ＊  が存在します。" + kRetype;
const std::string kWordTooLong = "検索文字列が長すぎます。(全角半角あわせて64文字まで)" + kRetype;
const std::string kWordTooMany = "検索文字列が多すぎます。(30個まで)" + kRetype;
const std::string kWordBlank = "検索文字列にスペースは使えません。" + kRetype;
const std::string kWordNothing = "検索文字列中に有効な文字がありません。" + kRetype;

// Rows of both message tables. The name becomes part of the test's name, so it may hold letters
// and digits only.
struct TextCase {
    const char* name;
    std::string text;
    std::string message;  // empty: accepted
};

class WordTable : public testing::TestWithParam<TextCase> {};

TEST_P(WordTable, GivesMessage) {
    const TextCase& row = GetParam();
    EXPECT_EQ(SearchWordError(row.text).value_or(""), row.message);
}

std::vector<TextCase> WordCases() {
    // Limits are tested on both sides: 30 terms pass and 31 do not, 64 characters pass and 65 do
    // not. The 31 one-letter terms with their 30 commas make 61 characters, so the length limit
    // cannot be what refuses them. Characters are counted, not bytes: 64 times "あ" is 192 bytes in
    // UTF-8 and is still accepted. "ab\x01" and "cd" are separate literals because c and d are
    // hexadecimal digits and would be read into the escape.
    std::vector<TextCase> cases = {
        {"Plain", "請求書,invoice", ""},
        {"BlankInside", "請求 書", kWordBlank},
        {"BlanksAroundTermsAreDropped", "  請求書 ,  見積 ", ""},
        {"WideAsterisk", "請求＊書", kWordWideAsterisk},
        {"ThirtyTerms", Repeat("t", 30, ","), ""},
        {"ThirtyOneTerms", Repeat("t", 31, ","), kWordTooMany},
        {"SixtyFourCharacters", Repeat("a", 64), ""},
        {"SixtyFiveCharacters", Repeat("a", 65), kWordTooLong},
        {"SixtyFourJapaneseCharacters", Repeat("あ", 64), ""},
        {"SixtyFiveJapaneseCharacters", Repeat("あ", 65), kWordTooLong},
        {"SixtyFourFourByteCharacters", Repeat("\xF0\x9F\x98\x80", 64), ""},
        {"OnlyCommas", " , ,, ", kWordNothing},
        {"ControlCharacter",
         "ab\x01"
         "cd",
         kWordNothing},
        {"InvalidUtf8", "ab\xFF", kWordNothing},
    };
    // The std::string matters: a loop over the bare literal would also visit its terminating null
    // and add a row for it.
    for (const char forbidden : std::string("'*?][#|)(\"")) {
        cases.push_back({"Forbidden", std::string("ab") + forbidden + "cd", kWordForbidden});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SearchWord, WordTable, testing::ValuesIn(WordCases()),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             // The rows of the loop share the name "Forbidden", and test names
                             // must be unique within a suite. The index tells them apart: 14 fixed
                             // rows come first, so the loop's rows start at Forbidden14.
                             return std::string(info.param.name) + std::to_string(info.index);
                         });

// The message for a list that is blank altogether; a list of commas without items gets kExtNothing
// instead.
const std::string kExtEmpty = "対象ファイル項目で指定された拡張子が不正です。" + kRetype;
const std::string kExtForbidden =
    "対象ファイル項目で指定された拡張子中に使用できない文字  '?][#|\"\\/:<>  が存在します。" +
    kRetype;
const std::string kExtWideAsterisk =
    "対象ファイル項目で指定された拡張子中に使用できない文字  ＊  が存在します。" + kRetype;
const std::string kExtTooLong = "拡張子が長すぎます。(半角8文字まで)" + kRetype;
const std::string kExtTooMany = "拡張子が多すぎます。(16個まで)" + kRetype;
const std::string kExtBad = "拡張子が不正です。" + kRetype;
const std::string kExtNothing = "拡張子中に有効な文字がありません。" + kRetype;

class ExtensionTable : public testing::TestWithParam<TextCase> {};

TEST_P(ExtensionTable, GivesMessage) {
    const TextCase& row = GetParam();
    EXPECT_EQ(ExtensionListError(row.text).value_or(""), row.message);
}

std::vector<TextCase> ExtensionCases() {
    // Width counts a Japanese character as two: four make 8 and pass, five make 10 and are too
    // long. The "*." in front is not counted, or "*.拡張子名" would be 10 wide. What is left after the
    // prefix must be neither empty nor hold another dot or star, hence kExtBad for "*.", "a.b.c"
    // and "*.*".
    std::vector<TextCase> cases = {
        {"AllForms", "tif, .jpg,*.bmp", ""},
        {"Blank", "   ", kExtEmpty},
        {"StarStar", "*.*", kExtBad},
        {"DotsInside", "a.b.c", kExtBad},
        {"DotOnly", ".", kExtBad},
        {"StarDotOnly", "*.", kExtBad},
        {"SixteenItems", Repeat("e", 16, ","), ""},
        {"SeventeenItems", Repeat("e", 17, ","), kExtTooMany},
        {"WidthEight", "abcdefgh", ""},
        {"WidthNine", "abcdefghi", kExtTooLong},
        {"FourJapanese", "*.拡張子名", ""},
        {"FiveJapanese", "拡張子名前", kExtTooLong},
        {"WideAsterisk", "t＊f", kExtWideAsterisk},
        {"OnlyCommas", ", ,", kExtNothing},
        {"ControlCharacter",
         "ti\x02"
         "f",
         kExtNothing},
    };
    for (const char forbidden : std::string("'?][#|\"\\/:<>")) {
        cases.push_back({"Forbidden", std::string("ti") + forbidden + "f", kExtForbidden});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ExtensionList, ExtensionTable, testing::ValuesIn(ExtensionCases()),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name) + std::to_string(info.index);
                         });

TEST(SearchSplits, TermsSkipEmptyItemsAndExtensionsLoseTheirStarDot) {
    EXPECT_EQ(search::SearchTerms("a,,b"), (std::vector<std::string>{"a", "b"}));
    // A blank inside a term, or a dot inside an extension as in "a.b.c" below, leaves the result
    // empty; no part of the text is kept.
    EXPECT_EQ(search::SearchTerms("a b"), std::vector<std::string>{});
    EXPECT_EQ(search::SearchExtensions(".tif,jpg"), (std::vector<std::string>{"tif", "jpg"}));
    EXPECT_EQ(search::SearchExtensions(" *.pdf ,, doc "), (std::vector<std::string>{"pdf", "doc"}));
    EXPECT_EQ(search::SearchExtensions("a.b.c"), std::vector<std::string>{});
}

// The entries are listed in the order of the text, as the vectors are compared element by element.
struct ListCase {
    const char* name;
    std::string text;
    std::vector<std::string> entries;
};

class ExtensionDialogList : public testing::TestWithParam<ListCase> {};

TEST_P(ExtensionDialogList, ReadsEntriesInStarDotForm) {
    EXPECT_EQ(search::ParseExtensionList(GetParam().text), GetParam().entries);
}

// "bmp", ".tif" and "*.jpg" all come out with "*." in front. A comma between quotes belongs to the
// entry, and what stands between the closing quote and the next comma is dropped: "\"a,b\" x, c"
// gives "*.a,b" and "*.c". An unclosed quote runs to the end of the text. The names differ here,
// so no index is appended.
INSTANTIATE_TEST_SUITE_P(
    Lists, ExtensionDialogList,
    testing::Values(ListCase{"Mixed", "bmp, .tif,*.jpg", {"*.bmp", "*.tif", "*.jpg"}},
                    ListCase{"Quoted", "\"bmp\" , \".tif\",\"*.jpg\"", {"*.bmp", "*.tif", "*.jpg"}},
                    ListCase{"QuotedComma", "\"a,b\" x, c", {"*.a,b", "*.c"}},
                    ListCase{"UnclosedQuote", "bmp,\"tif", {"*.bmp", "*.tif"}},
                    ListCase{"EmptyItems", " , bmp,, ", {"*.bmp"}}, ListCase{"Empty", "", {}},
                    ListCase{"TwoExtensionsInOneEntry", "*.xls, *.xlb", {"*.xls", "*.xlb"}}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST(ExtensionDialogJoin, JoinsWithCommaAndBlankAndReadsBack) {
    const std::vector<std::string> entries = {"*.bmp", "*.tif", "*.jpg"};
    EXPECT_EQ(search::JoinExtensionList(entries), "*.bmp, *.tif, *.jpg");
    // Holds for entries already in star-dot form; "bmp" would be read back as "*.bmp".
    EXPECT_EQ(search::ParseExtensionList(search::JoinExtensionList(entries)), entries);
    EXPECT_EQ(search::JoinExtensionList({}), "");
}

}  // namespace
