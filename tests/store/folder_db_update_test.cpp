// Updates of masked columns, one record or many, and the sorted list of a
// folder's documents.
#include <gtest/gtest.h>

#include <functional>

#include "store/folder_db.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::Join;
using store_testing::SingleItemStatement;
using store_testing::StackStatements;

// The expected rows below list their cells in this order of columns, so a change here has to be
// made there too.
const std::string kItemRow =
    "SELECT ItemNo, ItemTitle, ItemExt, ImageLevel, OLELevel, FullTextLevel, TextExt, "
    "OfficialDate, LastModifiedDate, LastAccessedDate, SingleItemPosX, SingleItemPosY "
    "FROM ItemMST ORDER BY ItemNo";
const std::string kStackRow =
    "SELECT StackNo, StackTitle, CurPageNo, StackPosX, StackPosY, OfficialDate, "
    "LastModifiedDate, LastAccessedDate FROM StackMST ORDER BY StackNo";

// The part of the refusal message that follows the refused value. A whole message is the field's
// name with an opening bracket, the value, this text and the name of the call.
const std::string kRuleTail =
    ")に \"\\/:<>'*?][#| が含まれているか、空文字列か文字列が長すぎます。: ";

class FolderDbUpdateTest : public FolderDbTest {
protected:
    void SetUp() override {
        FolderDbTest::SetUp();
        // Item 1 is inserted without column names, so its values depend on the order of the
        // columns in ItemMST. It starts with real levels, dates and positions, so that a column
        // written by mistake shows. Items 1 to 3 are single; 4 to 8 are pages of the two stacks.
        Seed(Join({{"INSERT INTO ItemMST VALUES(1, 'doc.pdf', 'pdf', 2, 0, 0, 'TXT', 20240101, "
                    "20240102, 20240103, NULL, NULL, 10, 20, 0)",
                    SingleItemStatement(2, "other"), SingleItemStatement(3, "third")},
                   StackStatements(1, "S", 1, {4, 5, 6}),
                   StackStatements(2, "T", 1, {7, 8})}));
    }

    // Every value of the item record differs from the stored row.
    static ItemInfo NewValues() {
        // The title is given without its extension; the two are stored together as "renamed.tif".
        // The empty TextExt is a change as well, since the row starts with 'TXT'.
        return ItemInfo{.ItemNo = 1,
                        .Title = "renamed",
                        .ItemExt = "tif",
                        .ImageLevel = 1,
                        .OLELevel = 3,
                        .FullTextLevel = 4,
                        .TextExt = "",
                        .OfficialDate = 20250101,
                        .LastModifiedDate = 20250102,
                        .LastAccessedDate = 20250103,
                        .SingleItemPosX = 30,
                        .SingleItemPosY = 40};
    }
};

TEST_F(FolderDbUpdateTest, AnItemMaskWritesExactlyItsColumns) {
    struct Case {
        std::int32_t mask;
        std::string row;
    };
    // The rows show what the bits write: 0x1 title and extension, 0x4, 0x8 and 0x10 together the
    // three levels, 0x20 the text extension, 0x40 both positions, 0x80 the official date, 0x100
    // the modified date and 0x200 the accessed date. So 0x301, which is 0x200 + 0x100 + 0x1,
    // changes the name and the last two dates and leaves the rest.
    const Case cases[] = {
        {0x200, "1|doc.pdf|pdf|2|0|0|TXT|20240101|20240102|20250103|10|20"},
        {0x301, "1|renamed.tif|tif|2|0|0|TXT|20240101|20250102|20250103|10|20"},
        {0x20, "1|doc.pdf|pdf|2|0|0||20240101|20240102|20240103|10|20"},
        {0x1C, "1|doc.pdf|pdf|1|3|4|TXT|20240101|20240102|20240103|10|20"},
        {0x40, "1|doc.pdf|pdf|2|0|0|TXT|20240101|20240102|20240103|30|40"},
        {0x80, "1|doc.pdf|pdf|2|0|0|TXT|20250101|20240102|20240103|10|20"},
        {0x3FF, "1|renamed.tif|tif|1|3|4||20250101|20250102|20250103|30|40"},
    };
    // Item 2 is compared after each case to show that the update stays on the row with the given
    // ItemNo.
    const std::vector<std::string> others = {"2|other.jpg|jpg|0|0|0||0|0|0|0|0"};
    for (const Case& c : cases) {
        // Puts item 1 back to its first values, so that a case does not inherit the columns
        // written by the one before.
        Seed(
            {"UPDATE ItemMST SET ItemTitle = 'doc.pdf', ItemExt = 'pdf', ImageLevel = 2, "
             "OLELevel = 0, FullTextLevel = 0, TextExt = 'TXT', OfficialDate = 20240101, "
             "LastModifiedDate = 20240102, LastAccessedDate = 20240103, SingleItemPosX = 10, "
             "SingleItemPosY = 20 WHERE ItemNo = 1"});
        ASSERT_EQ(db.SetItemInfo(NewValues(), c.mask), fdb::kOk) << c.mask;
        const std::vector<std::string> rows = Query(kItemRow);
        EXPECT_EQ(rows[0], c.row) << std::hex << c.mask;
        EXPECT_EQ(rows[1], others[0]);
    }
}

TEST_F(FolderDbUpdateTest, AStackMaskWritesExactlyItsColumns) {
    // CurPageNo 3 is accepted because stack 1 has three pages.
    const StackInfo values{.StackNo = 1,
                           .StackTitle = "新しい題",
                           .CurPageNo = 3,
                           .StackPosX = 7,
                           .StackPosY = 8,
                           .OfficialDate = 20250101,
                           .LastModifiedDate = 20250102,
                           .LastAccessedDate = 20250103};
    // Title, current page and modified date are written; positions and the other dates still read
    // 0, and stack 2 keeps its row.
    ASSERT_EQ(db.SetStackInfo(values, 0x400 | 0x800 | 0x4000), fdb::kOk);
    EXPECT_EQ(Query(kStackRow),
              (std::vector<std::string>{"1|新しい題|3|0|0|0|20250102|0", "2|T|1|0|0|0|0|0"}));
    // The other half of the mask fills in the remaining columns and leaves what the first call
    // wrote.
    ASSERT_EQ(db.SetStackInfo(values, 0x1000 | 0x2000 | 0x8000), fdb::kOk);
    EXPECT_EQ(Query(kStackRow)[0], "1|新しい題|3|7|8|20250101|20250102|20250103");
}

TEST_F(FolderDbUpdateTest, RefusedValuesWriteNothing) {
    // Starts from values that would be accepted and changes one thing, so that a refusal can only
    // come from that change.
    const auto item = [](std::function<void(ItemInfo&)> change) {
        ItemInfo info = FolderDbUpdateTest::NewValues();
        change(info);
        return info;
    };
    struct Case {
        const char* name;
        ItemInfo info;
        std::int32_t mask;
        std::int32_t code;
        std::string message;
    };
    // Code 10 is a refusal by the argument checks and 120 an error from the engine. The message
    // says ItemTitle even where the refused value is an extension. Two cases use 0x201, so a valid
    // accessed date travels with the bad name and must not be stored either.
    const Case cases[] = {
        {"mask 0", NewValues(), 0, 10, "項目が一つも指定されていません。: SetItemInfo MASK"},
        {"a title of 201 bytes", item([](ItemInfo& i) { i.Title = std::string(201, 't'); }), 0x1,
         10, "指定されたItemTitle(" + std::string(201, 't') + kRuleTail + "SetItemInfo MASK"},
        {"an empty title", item([](ItemInfo& i) { i.Title = ""; }), 0x201, 10,
         "指定されたItemTitle(" + kRuleTail + "SetItemInfo MASK"},
        {"a title with #", item([](ItemInfo& i) { i.Title = "no#1"; }), 0x1, 10,
         "指定されたItemTitle(no#1" + kRuleTail + "SetItemInfo MASK"},
        {"an extension of 9 bytes", item([](ItemInfo& i) { i.ItemExt = "abcdefghi"; }), 0x1, 10,
         "指定されたItemTitle(abcdefghi" + kRuleTail + "SetItemInfo MASK"},
        {"an empty extension", item([](ItemInfo& i) { i.ItemExt = ""; }), 0x1, 10,
         "指定されたItemTitle(" + kRuleTail + "SetItemInfo MASK"},
        {"an attached-text extension with an apostrophe",
         item([](ItemInfo& i) { i.TextExt = "T'T"; }), 0x20, 10,
         "指定されたItemTitle(T'T" + kRuleTail + "SetItemInfo MASK"},
        {"a name another item has in other letter case", item([](ItemInfo& i) {
             // Together these give "OTHER.JPG", which clashes with item 2's "other.jpg" although
             // the letter case differs. The name passes the character and length rules, so the
             // refusal comes as an engine error.
             i.Title = "OTHER";
             i.ItemExt = "JPG";
         }),
         0x201, 120, "DAOエラーです。: SetItemInfo MASK"},
        {"a mask without item columns", NewValues(), 0x400, 120,
         "DAOエラーです。: SetItemInfo MASK"},
        {"a missing row", item([](ItemInfo& i) { i.ItemNo = 9; }), 0x200, 10,
         "指定されたItemNo(9)が存在しません。: SetItemInfo MASK"},
    };
    // One dump before and one after the loop cover all the cases: a single refused call that wrote
    // something would make them differ.
    const auto before = Dump();
    for (const Case& c : cases) {
        EXPECT_EQ(db.SetItemInfo(c.info, c.mask), c.code) << c.name;
        EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(FolderDbUpdateTest, RefusedStackValuesWriteNothing) {
    struct Case {
        const char* name;
        StackInfo info;
        std::int32_t mask;
        std::int32_t code;
        std::string message;
    };
    // Stack 1 has three pages numbered from 1, so both 4 and 0 lie outside the range. The title
    // "T" is well formed but belongs to stack 2, which makes it an engine error and not a bad
    // argument.
    const Case cases[] = {
        {"a title with a colon",
         {.StackNo = 1, .StackTitle = "a:b"},
         0x400,
         10,
         "指定されたStackTitle(a:b" + kRuleTail + "SetStackInfo MASK"},
        {"the title of another stack",
         {.StackNo = 1, .StackTitle = "T"},
         0x400,
         120,
         "DAOエラーです。: SetStackInfo MASK"},
        {"a current page beyond the pages",
         {.StackNo = 1, .CurPageNo = 4},
         0x800,
         10,
         "指定されたCurPageNo(4)が間違っています。: SetStackInfo MASK"},
        {"current page 0",
         {.StackNo = 1, .CurPageNo = 0},
         0x800,
         10,
         "指定されたCurPageNo(0)が間違っています。: SetStackInfo MASK"},
        {"a missing row",
         {.StackNo = 9, .StackTitle = "N"},
         0x400,
         10,
         "指定されたStackNo(9)が存在しません。: SetStackInfo MASK"},
        {"mask 0", {.StackNo = 1}, 0, 10, "項目が一つも指定されていません。: SetStackInfo MASK"},
    };
    const auto before = Dump();
    for (const Case& c : cases) {
        EXPECT_EQ(db.SetStackInfo(c.info, c.mask), c.code) << c.name;
        EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(FolderDbUpdateTest, AnArrayChangesAllRecordsOrNone) {
    // These three records are valid and are also used for the successful call at the end, so the
    // broken copies below fail only because of the one field changed in them.
    const ItemInfo renamed[] = {{.ItemNo = 1, .Title = "one", .ItemExt = "pdf"},
                                {.ItemNo = 2, .Title = "two", .ItemExt = "pdf"},
                                {.ItemNo = 3, .Title = "three", .ItemExt = "pdf"}};
    ItemInfo missing[] = {renamed[0], renamed[1], renamed[2]};
    // The fault sits in the second record: the first one is valid, so its change would remain if
    // the call did not work as a whole.
    missing[1].ItemNo = 9;
    ItemInfo badTitle[] = {renamed[0], renamed[1], renamed[2]};
    badTitle[1].Title = "t/o";
    const StackInfo stacks[] = {{.StackNo = 1, .StackTitle = "U"},
                                {.StackNo = 2, .StackTitle = "x:y"}};
    // Page 2 exists in stack 1, so the first record could be written; stack 9 does not exist.
    const StackInfo missingStack[] = {{.StackNo = 1, .CurPageNo = 2},
                                      {.StackNo = 9, .CurPageNo = 1}};
    struct Case {
        const char* name;
        std::function<std::int32_t()> call;
        std::int32_t code;
        std::string message;
    };
    // The array calls name themselves with "'s" in the message, SetItemInfo's MASK, but a bad
    // title inside an item array is reported under the single call's name. For stacks the array's
    // name is used in both cases. An empty array gets the same answer as an empty mask.
    const Case cases[] = {
        {"a missing item", [&] { return db.SetItemInfoArray(missing, 0x1); }, 10,
         "指定されたItemNo(9)が存在しません。: SetItemInfo's MASK"},
        {"a bad title in the second record", [&] { return db.SetItemInfoArray(badTitle, 0x1); }, 10,
         "指定されたItemTitle(t/o" + kRuleTail + "SetItemInfo MASK"},
        {"no records", [&] { return db.SetItemInfoArray({}, 0x1); }, 10,
         "項目が一つも指定されていません。: SetItemInfo's MASK"},
        {"a mask without item columns", [&] { return db.SetItemInfoArray(renamed, 0x800); }, 120,
         "DAOエラーです。: SetItemInfo's MASK"},
        {"a bad stack title in the second record",
         [&] { return db.SetStackInfoArray(stacks, 0x400); }, 10,
         "指定されたStackTitle(x:y" + kRuleTail + "SetStackInfo's MASK"},
        {"a missing stack", [&] { return db.SetStackInfoArray(missingStack, 0x800); }, 10,
         "指定されたStackNo(9)が存在しません。: SetStackInfo's MASK"},
        {"no stacks", [&] { return db.SetStackInfoArray({}, 0x400); }, 10,
         "項目が一つも指定されていません。: SetStackInfo's MASK"},
    };
    const auto before = Dump();
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.code) << c.name;
        EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
    }
    EXPECT_EQ(Dump(), before);

    // The same records go through after all the refusals, which shows that a failed array leaves
    // the object usable. StackNo IS NULL keeps the pages of the stacks out of the result.
    ASSERT_EQ(db.SetItemInfoArray(renamed, 0x1), fdb::kOk);
    EXPECT_EQ(Query("SELECT ItemTitle FROM ItemMST WHERE StackNo IS NULL ORDER BY ItemNo"),
              (std::vector<std::string>{"one.pdf", "two.pdf", "three.pdf"}));
}

// Updates of rows that are not there fail instead of reporting success.
TEST_F(FolderDbUpdateTest, UpdatingAMissingRowIsReported) {
    // To SQL an UPDATE that matches no row is a success, so the missing row has to be noticed and
    // reported separately.
    EXPECT_EQ(db.SetItemInfo({.ItemNo = 42}, fieldmask::kItemLastAccessedDate), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message, "指定されたItemNo(42)が存在しません。: SetItemInfo MASK");
    EXPECT_EQ(db.SetStackInfo({.StackNo = 42}, fieldmask::kStackPosition), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message,
              "指定されたStackNo(42)が存在しません。: SetStackInfo MASK");
}

class FolderDbSortTest : public FolderDbTest {
protected:
    std::vector<std::string> Sorted(std::int32_t mask) {
        std::vector<std::string> keys;
        EXPECT_EQ(db.SortFirst(mask), fdb::kOk) << db.GetLastError().Message;
        ObjectKey key;
        std::int32_t end = 0;
        // Also stops when SortNext fails, so an error cannot keep the loop running.
        while (db.SortNext(key, end) == fdb::kOk && end == 0)
            keys.push_back((key.Kind == ObjectKey::kStack ? "S" : "I") +
                           std::to_string(key.Number));
        // The call that reports the end sets the number to 0 and gives no document.
        EXPECT_EQ(key.Number, 0);
        EXPECT_EQ(db.SortPost(), fdb::kOk);
        return keys;
    }
};

TEST_F(FolderDbSortTest, ByTitleInJapaneseOrderWithStacksAndItemsMixed) {
    // The pages 10 to 13 must not be listed; only their stacks stand for them.
    Seed(Join({StackStatements(1, "a", 1, {10, 11}),
               StackStatements(2, "かんじ", 1, {12, 13}),
               {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(3, 'B.pdf'), (4, '漢字.pdf'), "
                "(5, 'あ.pdf'), (6, 'Z')"}}));
    // In titles the order is a, B.pdf, Z, あ.pdf, かんじ, 漢字.pdf: Latin letters without regard to
    // case, then kana, then kanji. Plain byte order would put B before a.
    EXPECT_EQ(Sorted(sortmask::kTitle),
              (std::vector<std::string>{"S1", "I3", "I6", "I5", "S2", "I4"}));
    // No two titles are equal, so descending is the exact reverse.
    EXPECT_EQ(Sorted(sortmask::kTitle | sortmask::kDescending),
              (std::vector<std::string>{"I4", "S2", "I5", "I6", "I3", "S1"}));
}

TEST_F(FolderDbSortTest, ByEachDateWithTies) {
    // Within each INSERT the higher number comes first, so a list that merely followed the order
    // of insertion would fail on the ties.
    Seed(
        {"INSERT INTO StackMST(StackNo, StackTitle, OfficialDate, LastModifiedDate, "
         "LastAccessedDate) VALUES(2, 'S2', 20240101, 3, 30), (1, 'S1', 20240101, 1, 10)",
         "INSERT INTO ItemMST(ItemNo, ItemTitle, OfficialDate, LastModifiedDate, "
         "LastAccessedDate) VALUES(5, 'i5', 20240101, 2, 20), (3, 'i3', 20240101, 2, 40), "
         "(4, 'i4', 20231231, 4, 5)"});
    struct Case {
        std::int32_t mask;
        std::vector<std::string> order;
    };
    // Under 0x200 item 4 has the earliest official date and the other four tie: ties go stacks
    // first, then by rising number, giving S1, S2, I3, I5. Adding 0x1 turns the dates round but
    // not the ties, so that group stays as it is and I4 moves to the end. With two keys only one
    // counts: 0x900 gives title order, and 0x600 sorts by official date alone, as the modified
    // dates would have put S2 last.
    const Case cases[] = {
        {0x200, {"I4", "S1", "S2", "I3", "I5"}}, {0x201, {"S1", "S2", "I3", "I5", "I4"}},
        {0x400, {"S1", "I3", "I5", "S2", "I4"}}, {0x401, {"I4", "S2", "I3", "I5", "S1"}},
        {0x800, {"I4", "S1", "I5", "S2", "I3"}}, {0x900, {"I3", "I4", "I5", "S1", "S2"}},
        {0x600, {"I4", "S1", "S2", "I3", "I5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sorted(c.mask), c.order) << std::hex << c.mask;
}

TEST_F(FolderDbSortTest, SortAnswers) {
    // With no documents the first SortNext already reports the end.
    EXPECT_EQ(Sorted(sortmask::kTitle), std::vector<std::string>{}) << "an empty folder";
    // The descending bit gives only a direction, so a mask without a sort key is refused.
    EXPECT_EQ(db.SortFirst(sortmask::kDescending), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message, "sortするMaskが設定されてません。: SortFirst");
    // The database is open here; kNotOpen means that no sort is running, since the refused
    // SortFirst did not start one.
    EXPECT_EQ(db.SortPost(), fdb::kNotOpen);
    // Sorting is refused on a read-only database even with a valid mask.
    Reopen(true);
    EXPECT_EQ(db.SortFirst(sortmask::kTitle), fdb::kReadOnly);
    EXPECT_EQ(db.GetLastError().Message, "リードオンリーです。: SortFirst");
    // An object that was never opened answers kNotOpen, not kReadOnly.
    CFolderDB closed;
    EXPECT_EQ(closed.SortFirst(sortmask::kTitle), fdb::kNotOpen);
    EXPECT_EQ(closed.GetLastError().Message, "DBがオープンされていません。: SortFirst");
}

}  // namespace
