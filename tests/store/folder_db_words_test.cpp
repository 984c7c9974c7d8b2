// An item's words: their stored coding, their byte limits, removal by an
// empty word, and the refusal of words, thumbnails and annotations for an
// item that does not exist.
#include <gtest/gtest.h>

#include <functional>

#include "store/folder_db.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::SingleItemStatement;

using Setter = std::int32_t (CFolderDB::*)(std::int32_t, std::string_view);

// Item 1 is the one item seeded here, so number 2 in the tests below names an item that does not
// exist.
class FolderDbWordsTest : public FolderDbTest {
protected:
    void SetUp() override {
        FolderDbTest::SetUp();
        Seed({SingleItemStatement(1, "one")});
    }
    // The text starts as "not read" so that a call that leaves it untouched is not taken for an
    // empty word. The check is an EXPECT because gtest's ASSERT macros return without a value and
    // do not compile in a function that returns a string.
    std::string Word(std::string_view kind) {
        std::string word = "not read";
        EXPECT_EQ(db.GetAttribute(1, word, kind), fdb::kOk) << db.GetLastError().Message;
        return word;
    }
};

TEST_F(FolderDbWordsTest, ApostropheAndBarAreStoredAsBytesOneAndTwo) {
    struct Case {
        std::string_view kind;
        std::string table;
        std::string text;
        std::string stored;
    };
    // The third case traces the coding: apostrophe, bar, bar, apostrophe become the bytes 1, 2, 2,
    // 1. In the first, the literal is split before b because b is a hex digit and would become
    // part of the escape. In Shift_JIS the second bytes of ポ, ソ and 表 are those of a bar or a
    // backslash; in UTF-8 they hold no such byte, so the text is stored unchanged.
    const Case cases[] = {
        {attribute::kKeyword, "KeywordMST", "it's a|b",
         "it\x01s a\x02"
         "b"},
        {attribute::kCreator, "CreatorMST", "山田'太郎|営業", "山田\x01太郎\x02営業"},
        {attribute::kComment, "CommentMST", "'||'", "\x01\x02\x02\x01"},
        {attribute::kComment, "CommentMST", "ポソ表 plain", "ポソ表 plain"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(db.SetAttribute(1, c.text, c.kind), fdb::kOk) << db.GetLastError().Message;
        // The kind's name is also the column's name. Exactly one row is expected, so the second
        // comment case has to replace the row left by the first.
        EXPECT_EQ(Query("SELECT " + std::string(c.kind) + " FROM " + c.table),
                  std::vector<std::string>{c.stored})
            << c.text;
        EXPECT_EQ(Word(c.kind), c.text);
    }
}

TEST_F(FolderDbWordsTest, SettersRefuseTextsLongerThanTheirLimitInBytes) {
    struct Case {
        const char* name;
        Setter setter;
        std::string_view kind;
        std::string text;
        bool fits;
    };
    const std::string kanji = "漢";  // 3 bytes
    const auto repeat = [](const std::string& unit, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += unit;
        return text;
    };
    // The limits are 50 bytes for a creator, 128 for a keyword and 255 for a comment. At 3 bytes a
    // kanji, 16 of them and 2 letters make 50 and fit, while 17 make 51 and do not; 85 make 255
    // and fit, while 86 make 258. The 128 apostrophes fit because each is stored as one byte, so
    // the coding does not lengthen the text.
    const Case cases[] = {
        {"creator of 50 bytes", &CFolderDB::SetCreator, attribute::kCreator, std::string(50, 'c'),
         true},
        {"creator of 51 bytes", &CFolderDB::SetCreator, attribute::kCreator, std::string(51, 'c'),
         false},
        {"creator of 16 kanji and 2 bytes", &CFolderDB::SetCreator, attribute::kCreator,
         repeat(kanji, 16) + "ab", true},
        {"creator of 17 kanji", &CFolderDB::SetCreator, attribute::kCreator, repeat(kanji, 17),
         false},
        {"keyword of 128 bytes with apostrophes", &CFolderDB::SetKeyword, attribute::kKeyword,
         std::string(128, '\''), true},
        {"keyword of 129 bytes", &CFolderDB::SetKeyword, attribute::kKeyword, std::string(129, 'k'),
         false},
        {"comment of 255 bytes", &CFolderDB::SetComment, attribute::kComment, std::string(255, 'm'),
         true},
        {"comment of 85 kanji", &CFolderDB::SetComment, attribute::kComment, repeat(kanji, 85),
         true},
        {"comment of 256 bytes", &CFolderDB::SetComment, attribute::kComment, std::string(256, 'm'),
         false},
        {"comment of 86 kanji", &CFolderDB::SetComment, attribute::kComment, repeat(kanji, 86),
         false},
    };
    for (const Case& c : cases) {
        // The old word has to be in place first: a text that is too long must leave it there, and
        // must not be cut to fit.
        ASSERT_EQ(db.SetAttribute(1, "before", c.kind), fdb::kOk);
        const std::int32_t result = (db.*c.setter)(1, c.text);
        if (c.fits) {
            EXPECT_EQ(result, fdb::kOk) << c.name << ": " << db.GetLastError().Message;
            EXPECT_EQ(Word(c.kind), c.text) << c.name;
        } else {
            EXPECT_EQ(result, fdb::kBadArgument) << c.name;
            EXPECT_EQ(db.GetLastError().Message, "設定された" + std::string(c.kind) + "(" + c.text +
                                                     ")が長すぎます。: SetAttribute")
                << c.name;
            EXPECT_EQ(Word(c.kind), "before") << c.name;
        }
    }
}

TEST_F(FolderDbWordsTest, AnEmptyWordIsNoRow) {
    ASSERT_EQ(db.SetCreator(1, "someone"), fdb::kOk);
    ASSERT_EQ(db.SetCreator(1, ""), fdb::kOk);
    // The row is gone, not kept with an empty text. Reading still answers kOk with an empty word,
    // the same as for a kind that was never set.
    EXPECT_EQ(Query("SELECT Count(*) FROM CreatorMST"), std::vector<std::string>{"0"});
    EXPECT_EQ(Word(attribute::kCreator), "");
    EXPECT_EQ(Word(attribute::kKeyword), "") << "an item without a word of the kind";
}

TEST_F(FolderDbWordsTest, KindsAndStates) {
    // A refused read must leave the caller's string alone, so this value is checked again after
    // the calls with an unknown kind.
    std::string word = "kept";
    EXPECT_EQ(db.SetAttribute(1, "w", "Title"), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message, "指定された属性(Title)が存在しません。: SetAttribute");
    EXPECT_EQ(db.GetAttribute(1, word, "Title"), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message, "指定された属性(Title)が存在しません。: GetAttribute");
    EXPECT_EQ(word, "kept");
    ASSERT_EQ(db.SetAttribute(1, "lower case kind", "keyword"), fdb::kOk);
    Reopen(true);
    EXPECT_EQ(Word(attribute::kKeyword), "lower case kind")
        << "words are read on a read-only folder";
    CFolderDB closed;
    EXPECT_EQ(closed.GetAttribute(1, word, attribute::kKeyword), fdb::kNotOpen);
    EXPECT_EQ(closed.GetLastError().Message, "DBがオープンされていません。: GetAttribute");
}

TEST_F(FolderDbWordsTest, WordsAndThumbnailsOfAMissingItemAnswer10) {
    const auto before = Dump();
    const AnnBoxInfo box{.ItemNo = 2, .BoxString = "note"};
    struct Case {
        const char* name;
        std::function<std::int32_t()> call;
        std::string message;
    };
    // SetCreator passes an empty word, which could at most remove a row; the item is still checked
    // first, so this is refused too.
    const Case cases[] = {
        {"SetAttribute", [&] { return db.SetAttribute(2, "w", attribute::kComment); },
         "指定されたItemNo(2)が存在しません。: SetAttribute"},
        {"SetCreator", [&] { return db.SetCreator(2, ""); },
         "指定されたItemNo(2)が存在しません。: SetAttribute"},
        {"SetThumbInfo",
         [&] {
             return db.SetThumbInfo({.ItemNo = 2, .ThumbData = {1, 2}});
         },
         "指定されたItemNo(2)が存在しません。: SetThumbInfo"},
        {"SaveAnnBoxes",
         [&] {
             return db.SaveAnnBoxes(2, {&box, 1});
         },
         "指定されたItemNo(2)が存在しません。: SaveAnnBoxes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), fdb::kBadArgument) << c.name;
        EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
    }
    EXPECT_EQ(Dump(), before);
}

}  // namespace
