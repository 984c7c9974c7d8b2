/*
 * Checks the length and character rules for titles and extensions through the plain predicates,
 * then the result code and the exact message that CFolderDB gives for a refused title. The
 * database objects are used as constructed, with no folder opened first.
 */
#include "store/title_rule.h"

#include <gtest/gtest.h>

#include "store/folder_db.h"
#include "store/result_codes.h"

namespace {

struct TitleCase {
    const char* name;
    std::string title;
    bool valid;
};

// Gives an empty text for zero times; 66 repeats of a three-byte kanji make 198 bytes, which
// leaves room for two ASCII letters at the limit of 200.
std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// The limit counts UTF-8 bytes, not characters, so 67 kanji are already too long at 201.
// Full-width look-alikes pass because they are different characters from the forbidden ASCII ones.
TEST(TitleRuleTest, LengthAndCharacters) {
    const TitleCase cases[] = {
        {"200 ASCII bytes", std::string(200, 'a'), true},
        {"201 ASCII bytes", std::string(201, 'a'), false},
        {"66 kanji + 2 ASCII = 200 bytes", Repeat("書", 66) + "ab", true},
        {"67 kanji = 201 bytes", Repeat("書", 67), false},
        {"100 kanji = 300 bytes", Repeat("書", 100), false},
        {"empty", "", false},
        {"blank and dots", "a b.c.d", true},
        {"katakana with CP932 trail bytes 0x5C/0x7C", "ソ表ポ", true},
        {"full-width forbidden look-alikes", "：＊？｜＃", true},
        {"invalid UTF-8", "a\xFF", false},
        {"truncated character", "書\xE6\x9B", false},
    };
    for (const TitleCase& c : cases)
        EXPECT_EQ(IsValidTitle(c.title), c.valid) << c.name;
}

// The EmptyExtension argument decides only whether an empty text passes; the apostrophe is refused
// even where empty is allowed. The limit is 8 bytes: two kanji and two letters fit, three kanji
// take 9.
TEST(TitleRuleTest, Extensions) {
    struct Case {
        const char* name;
        std::string extension;
        EmptyExtension empty;
        bool valid;
    };
    const Case cases[] = {
        {"8 bytes", "abcdefgh", EmptyExtension::Refused, true},
        {"9 bytes", "abcdefghi", EmptyExtension::Refused, false},
        {"two kanji and two ASCII = 8 bytes", "書類ab", EmptyExtension::Refused, true},
        {"three kanji = 9 bytes", "書類書", EmptyExtension::Refused, false},
        {"empty where one is needed", "", EmptyExtension::Refused, false},
        {"empty where it may be absent", "", EmptyExtension::Allowed, true},
        {"an apostrophe", "t'x", EmptyExtension::Allowed, false},
        {"a forbidden character", "p|f", EmptyExtension::Refused, false},
        {"invalid UTF-8", "a\xFF", EmptyExtension::Refused, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidExtension(c.extension, c.empty), c.valid) << c.name;
}

TEST(TitleRuleTest, EachForbiddenCharacterGivesTheFormattedMessage) {
    const std::string forbidden =
        std::string(kTitleForbiddenFirst) + std::string(kTitleForbiddenSecond);
    // The messages below spell this list out in the same order, so a changed list stops the test
    // here instead of failing once per character.
    ASSERT_EQ(forbidden, "\"\\/:<>'*?][#|");
    for (char c : forbidden) {
        const std::string title = std::string("a") + c + "b";
        // A new object for each character keeps an earlier message from satisfying the check.
        CFolderDB db;
        EXPECT_EQ(db.CheckTitle(title, TitleKind::Item, "FindItem"), fdb::kBadArgument) << c;
        EXPECT_EQ(db.GetLastError().Message,
                  "指定されたItemTitle(" + title +
                      ")に \"\\/:<>'*?][#| が含まれているか、空文字列か文字列が長すぎます。: "
                      "FindItem")
            << c;
    }
}

// The kind changes the name in the message, and an empty title shows as empty parentheses.
TEST(TitleRuleTest, StackTitlesAreNamedAsSuch) {
    CFolderDB db;
    EXPECT_EQ(db.CheckTitle("", TitleKind::Stack, "FindStack"), fdb::kBadArgument);
    EXPECT_EQ(
        db.GetLastError().Message,
        "指定されたStackTitle()に \"\\/:<>'*?][#| が含まれているか、空文字列か文字列が長すぎます"
        "。: FindStack");
    EXPECT_EQ(db.CheckTitle("書類", TitleKind::Stack, "FindStack"), fdb::kOk);
}

}  // namespace
