// Reading a folder and the pane enumerations: the enumeration protocol and
// its codes, the counts, look-ups by title, the reads of one row, and the
// enumerations the panes are built from.
#include <gtest/gtest.h>

#include <functional>

#include "store/engine_error.h"
#include "store/folder_db.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::Join;
using store_testing::SingleItemStatement;
using store_testing::StackStatements;

// Shared base of the read tests. The open database `db`, `Seed` and `Reopen` come from
// FolderDbTest, and this class adds one standard folder. Tests that depend on special numbers,
// titles or damage seed their own rows instead.
class FolderDbReadTest : public FolderDbTest {
protected:
    // Stacks 1 ("A", items 1 and 2) and 2 ("B", items 3, 4 and 5, current
    // page 2); single items 6 and 7.
    void SeedMixedFolder() {
        // The higher numbers are inserted first, stack 2 before 1 and item 7 before 6. A read that
        // returns ascending numbers therefore can't owe its order to the order of insertion.
        Seed(Join({StackStatements(2, "B", 2, {3, 4, 5}),
                   StackStatements(1, "A", 1, {1, 2}),
                   {SingleItemStatement(7, "seven"), SingleItemStatement(6, "six")}}));
    }
};

// What one call answers: its result and the message it stored.
struct Answer {
    std::int32_t code;
    std::string message;
};

// Calls each Next and Post with no First before it, on a closed and on an open database. Both must
// give the same code and message, so a caller can't tell from these answers whether the database
// is open.
TEST_F(FolderDbReadTest, EveryEnumerationAnswersWithoutItsFirst) {
    StackInfo stack;
    ItemInfo item;
    ObjectKey key;
    platform::OleDate date;
    std::int32_t end = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    struct Case {
        const char* operation;
        // Takes the database as a parameter so that one row of the table can run against both
        // objects. The output arguments are captured by reference and shared by the rows, and
        // their values are not checked here.
        std::function<std::int32_t(CFolderDB&)> call;
        std::int32_t closedCode;
        std::int32_t openCode;  // on an open database, without the First
        std::string message;    // the same on both
    };
    // The codes are not uniform, and the table pins them as they are. GetNextStack,
    // GetStackNextInfoEx and both Sort calls answer 40, while the single-item Next calls and the
    // other Posts answer 20. Callers that test for a particular number depend on this split.
    const Case cases[] = {
        {"GetNextStack", [&](CFolderDB& d) { return d.GetNextStack(stack, end); }, 40, 40,
         "DBがオープンされていないか、FirstStackを呼び出していません。: GetNextStack"},
        {"PostStack", [](CFolderDB& d) { return d.PostStack(); }, 20, 20,
         "DBがオープンされていません。: PostStack"},
        {"GetSingleItemNextInfo", [&](CFolderDB& d) { return d.GetSingleItemNextInfo(item, end); },
         20, 20, "DBがオープンされていません。: GetSingleItemNextInfo"},
        {"PostSingleItem", [](CFolderDB& d) { return d.PostSingleItem(); }, 20, 20,
         "DBがオープンされていません。: PostSingleItem"},
        {"GetStackNextInfoEx",
         [&](CFolderDB& d) { return d.GetStackNextInfoEx(stack, item, x, y, end); }, 40, 40,
         "DBがオープンされていないか、FirstStackを呼び出していません。: GetStackNextInfoEx"},
        {"GetStackPostInfoEx", [](CFolderDB& d) { return d.GetStackPostInfoEx(); }, 20, 20,
         "DBがオープンされていません。: GetStackPostInfoEx"},
        {"GetSingleItemNextInfoEx",
         [&](CFolderDB& d) { return d.GetSingleItemNextInfoEx(item, x, y, date, end); }, 20, 20,
         "DBがオープンされていません。: GetSingleItemNextInfoEx"},
        {"GetSingleItemPostInfoEx", [](CFolderDB& d) { return d.GetSingleItemPostInfoEx(); }, 20,
         20, "DBがオープンされていません。: GetSingleItemPostInfoEx"},
        {"SortNext", [&](CFolderDB& d) { return d.SortNext(key, end); }, 40, 40,
         "SortFirstを呼び出していません。: SortNext"},
        {"SortPost", [](CFolderDB& d) { return d.SortPost(); }, 40, 40,
         "SortFirstを呼び出していません。: SortPost"},
    };
    CFolderDB closed;
    // The message is read directly after each call, from the object that was called, because the
    // next failing call on that object replaces it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(closed), c.closedCode) << c.operation;
        EXPECT_EQ(closed.GetLastError().Message, c.message) << c.operation;
        EXPECT_EQ(c.call(db), c.openCode) << c.operation;
        EXPECT_EQ(db.GetLastError().Message, c.message) << c.operation;
    }
}

// Covers the calls that start an enumeration and those that read without one. On a closed database
// they agree on a single code, unlike the Next and Post calls, of which several answer 20.
TEST_F(FolderDbReadTest, EveryReadOfAClosedDatabaseAnswers40) {
    std::int32_t number = 0;
    std::int32_t found = 0;
    StackInfo stack;
    ItemInfo item;
    struct Case {
        std::function<std::int32_t(CFolderDB&)> call;
        std::string message;
    };
    // GetFirstItem and GetFirstPage are expected to report under the name GetFirstSingleItem. The
    // last part of the message is therefore not always the method that the caller used.
    const Case cases[] = {
        {[](CFolderDB& d) { return d.GetFirstStack(); },
         "DBがオープンされていません。: GetFirstStack"},
        {[](CFolderDB& d) { return d.GetFirstSingleItem(); },
         "DBがオープンされていません。: GetFirstSingleItem"},
        {[](CFolderDB& d) { return d.GetFirstItem(); },
         "DBがオープンされていません。: GetFirstSingleItem"},
        {[](CFolderDB& d) { return d.GetFirstPage(1); },
         "DBがオープンされていません。: GetFirstSingleItem"},
        {[](CFolderDB& d) { return d.GetStackFirstInfoEx(); },
         "DBがオープンされていません。: GetStackFirstInfoEx"},
        {[](CFolderDB& d) { return d.GetSingleItemFirstInfoEx(); },
         "DBがオープンされていません。: GetSingleItemFirstInfoEx"},
        {[&](CFolderDB& d) { return d.GetSingleItemCount(number); },
         "DBがオープンされていません。: GetSingleItemCount"},
        {[&](CFolderDB& d) { return d.GetStackCount(number); },
         "DBがオープンされていません。: GetStackCount"},
        {[&](CFolderDB& d) { return d.GetTotalItemCount(number); },
         "DBがオープンされていません。: GetTotalItemCount"},
        {[&](CFolderDB& d) { return d.FindStack("A", found, number); },
         "DBがオープンされていません。: FindStack"},
        {[&](CFolderDB& d) { return d.FindItem("a", "jpg", found, number); },
         "DBがオープンされていません。: FindItem"},
        {[&](CFolderDB& d) { return d.GetStackInfo(1, stack); },
         "DBがオープンされていません。: GetStackInfo"},
        {[&](CFolderDB& d) { return d.Stack2Item(1, 1, item); },
         "DBがオープンされていません。: Stack2Item"},
        {[&](CFolderDB& d) { return d.GetItemInfo(1, item); },
         "DBがオープンされていません。: GetItemInfo"},
    };
    CFolderDB closed;
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(closed), fdb::kNotOpen) << c.message;
        EXPECT_EQ(closed.GetLastError().Message, c.message);
    }
}

// Walks the whole protocol twice, once driven by a count and once by the end flag. The count comes
// first because it tells the caller how many Next calls will deliver a row.
TEST_F(FolderDbReadTest, CountThenFirstNextUntilTheEndThenPost) {
    SeedMixedFolder();
    // The seeded folder has single items 6 and 7, stacks 1 and 2, and five pages inside the
    // stacks, which gives 2, 2 and 2 + 5 = 7.
    const std::vector<std::int32_t> counts = store_testing::DocumentCounts(db);
    ASSERT_EQ(counts, (std::vector<std::int32_t>{2, 2, 7})) << "single items, stacks, all items";
    const std::int32_t stacks = counts[1];

    ASSERT_EQ(db.GetFirstStack(), fdb::kOk);
    std::vector<std::string> read;
    StackInfo stack;
    std::int32_t end = 0;
    // Makes exactly as many calls as there are stacks, and `end` must stay 0 even on the last one.
    // The end is reported only by the call after the last row, so a delivered row never has to be
    // discarded.
    for (int i = 0; i < stacks; ++i) {
        ASSERT_EQ(db.GetNextStack(stack, end), fdb::kOk);
        EXPECT_EQ(end, 0);
        read.push_back(stack.StackTitle + " " + std::to_string(stack.PageCount) + " pages, at " +
                       std::to_string(stack.CurPageNo));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"A 2 pages, at 1", "B 3 pages, at 2"}));
    // Reading past the end is no error and can be repeated. StackNo is set to 9 before each call,
    // so the 0 afterwards proves that the call clears the struct rather than leaving the last
    // stack in it.
    for (int again = 0; again < 2; ++again) {
        stack.StackNo = 9;
        EXPECT_EQ(db.GetNextStack(stack, end), fdb::kOk);
        EXPECT_EQ(stack.StackNo, 0);
        EXPECT_EQ(end, 1);
    }
    EXPECT_EQ(db.PostStack(), fdb::kOk);
    // The first Post ended the enumeration, so a second one has nothing to end and is refused.
    // First and Post must be paired one to one.
    EXPECT_EQ(db.PostStack(), fdb::kWrongState);

    ASSERT_EQ(db.GetFirstSingleItem(), fdb::kOk);
    read.clear();
    ItemInfo item;
    // `end` still holds 1 from the stack loop. This works because the condition makes the call
    // first, and the call sets `end` to 0 when it delivers a row.
    while (db.GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0)
        read.push_back(item.Title + "." + item.ItemExt + " " + std::to_string(item.InStack));
    // Item 6 comes before item 7 although it was inserted later. Order by title would put "seven"
    // first, so the order is by item number.
    EXPECT_EQ(read, (std::vector<std::string>{"six.jpg 0", "seven.jpg 0"}));
    EXPECT_EQ(item.ItemNo, 0);
    EXPECT_EQ(db.PostSingleItem(), fdb::kOk);
}

// Nothing is seeded, so each First finds no row. That is reported as an engine error instead of an
// enumeration that ends at once, so a caller has to treat this code with this engine error as
// "empty".
TEST_F(FolderDbReadTest, AFirstOnNothingGives120AndLeavesNothingOpen) {
    struct Case {
        const char* message;
        std::function<std::int32_t()> first;
        // The Post that belongs to the First in the same row. GetFirstSingleItem, GetFirstItem and
        // GetFirstPage all pair with PostSingleItem because they feed the same enumeration.
        std::function<std::int32_t()> post;
    };
    const Case cases[] = {
        {"DAOエラーです。: GetFirstStack", [&] { return db.GetFirstStack(); },
         [&] { return db.PostStack(); }},
        {"DAOエラーです。: GetFirstSingleItem", [&] { return db.GetFirstSingleItem(); },
         [&] { return db.PostSingleItem(); }},
        {"DAOエラーです。: GetFirstSingleItem", [&] { return db.GetFirstItem(); },
         [&] { return db.PostSingleItem(); }},
        {"DAOエラーです。: GetFirstSingleItem", [&] { return db.GetFirstPage(7); },
         [&] { return db.PostSingleItem(); }},
        {"DAOエラーです。: GetStackFirstInfoEx", [&] { return db.GetStackFirstInfoEx(); },
         [&] { return db.GetStackPostInfoEx(); }},
        {"DAOエラーです。: GetSingleItemFirstInfoEx", [&] { return db.GetSingleItemFirstInfoEx(); },
         [&] { return db.GetSingleItemPostInfoEx(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.first(), fdb::kEngineError) << c.message;
        EXPECT_EQ(db.GetLastError().EngineErrorCode, kEngineNoCurrentRecord);
        EXPECT_EQ(db.GetLastError().Message, c.message);
        // A Post that answered kOk here would mean that the failed First had left its enumeration
        // open. After a failed First the caller must not expect Post to succeed.
        EXPECT_EQ(c.post(), fdb::kWrongState) << c.message << ": nothing was left open";
    }
}

// The folder is not empty, since items 1 and 2 exist, but both are pages of a stack. The count
// gives a plain 0, whereas the First on the same rows fails.
TEST_F(FolderDbReadTest, AFolderOfStacksOnlyHasNoSingleItemsToEnumerate) {
    Seed(StackStatements(1, "only stacks", 1, {1, 2}));
    std::int32_t singles = -1;
    ASSERT_EQ(db.GetSingleItemCount(singles), fdb::kOk);
    EXPECT_EQ(singles, 0);
    EXPECT_EQ(db.GetFirstSingleItem(), fdb::kEngineError);
    ItemInfo item{.Title = "free", .ItemExt = "pdf"};
    // Registering an item serves as the probe: it would be refused if the failed First still held
    // the folder busy.
    EXPECT_EQ(db.RegisterItem(item), fdb::kOk) << "no enumeration was left open";
}

// The three Firsts for items share one enumeration, so each must drop the previous query and start
// its own. No Post is called in between, which makes a leftover row visible.
TEST_F(FolderDbReadTest, AFirstNeverContinuesAnotherQuerysRows) {
    SeedMixedFolder();
    // Reads from the current position to the end and returns the item numbers. It does not post,
    // so the next First meets an enumeration that is finished but still open.
    const auto pages = [&] {
        std::vector<std::int32_t> numbers;
        ItemInfo item;
        std::int32_t end = 0;
        while (db.GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0)
            numbers.push_back(item.ItemNo);
        return numbers;
    };
    ASSERT_EQ(db.GetFirstPage(2), fdb::kOk);
    ItemInfo first;
    std::int32_t end = 0;
    // Takes only item 3 and leaves 4 and 5 unread. If the next First went on with the old rows,
    // the following read would give 4 and 5 instead of 1 and 2.
    ASSERT_EQ(db.GetSingleItemNextInfo(first, end), fdb::kOk);
    EXPECT_EQ(first.ItemNo, 3);
    ASSERT_EQ(db.GetFirstPage(1), fdb::kOk);
    EXPECT_EQ(pages(), (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(db.GetFirstSingleItem(), fdb::kOk);
    EXPECT_EQ(pages(), (std::vector<std::int32_t>{6, 7}));
    ASSERT_EQ(db.GetFirstItem(), fdb::kOk);
    EXPECT_EQ(pages(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(db.GetFirstPage(2), fdb::kOk);
    EXPECT_EQ(pages(), (std::vector<std::int32_t>{3, 4, 5}));
}

TEST_F(FolderDbReadTest, PagesComeInPageOrderWhateverTheirNumbers) {
    // The list gives the items in page order, so item 13 is page 1 and item 11 is page 3. Order by
    // item number would give 3:11, 2:12, 1:13 and fail the comparison.
    Seed(StackStatements(4, "reversed", 1, {13, 12, 11}));
    ASSERT_EQ(db.GetFirstPage(4), fdb::kOk);
    std::vector<std::string> pages;
    ItemInfo item;
    std::int32_t end = 0;
    while (db.GetSingleItemNextInfo(item, end) == fdb::kOk && end == 0)
        pages.push_back(std::to_string(item.PageNo) + ":" + std::to_string(item.ItemNo));
    EXPECT_EQ(pages, (std::vector<std::string>{"1:13", "2:12", "3:11"}));
}

// Stack titles and item names follow different rules. A stack title must match in letter case,
// while an item name matches in either case for ASCII letters, extension included. Full-width
// letters are folded in neither.
TEST_F(FolderDbReadTest, LookUpsByTitle) {
    Seed(Join({StackStatements(1, "ABC", 1, {1, 2}),
               StackStatements(2, "ＡＢＣ", 1, {3, 4}),
               {"INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt) VALUES"
                "(5, 'ABC.JPG', 'JPG'), (6, 'ＡＢＣ.jpg', 'jpg'), (7, 'v1.2.final.pdf', 'pdf')"}}));
    struct Case {
        const char* name;
        bool stack;
        std::string title;
        std::string extension;
        std::int32_t found;
        // The two look-ups differ when nothing is found: FindStack leaves the caller's number
        // alone, and FindItem sets it to 0. Only `found` is a dependable sign for both.
        std::int32_t number;  // 77: left as the caller set it
    };
    // Item look-ups also reach pages inside stacks, as "abc-2" finds item 2. The extension is part
    // of the match: "ABC" exists with JPG, yet "ABC" with pdf is missing. Points inside a title
    // are kept, so "V1.2.FINAL" with pdf finds 'v1.2.final.pdf'.
    const Case cases[] = {
        {"a stack title as stored", true, "ABC", "", 1, 1},
        {"a stack title in other letter case", true, "abc", "", 0, 77},
        {"full-width stack title", true, "ＡＢＣ", "", 1, 2},
        {"full-width letters are never folded", true, "ａｂｃ", "", 0, 77},
        {"an item name as stored", false, "ABC", "JPG", 1, 5},
        {"an item name in other letter case", false, "abc", "jpg", 1, 5},
        {"a page's name", false, "abc-2", "JPG", 1, 2},
        {"a full-width item name", false, "ＡＢＣ", "JPG", 1, 6},
        {"full-width item letters are never folded", false, "ａｂｃ", "jpg", 0, 0},
        {"a title with dots", false, "V1.2.FINAL", "pdf", 1, 7},
        {"a missing item", false, "ABC", "pdf", 0, 0},
    };
    for (const Case& c : cases) {
        // Both start from values that no case expects a successful look-up to deliver, -1 and 77,
        // so an output that was not written can be told from one that was.
        std::int32_t found = -1;
        std::int32_t number = 77;
        const std::int32_t result = c.stack ? db.FindStack(c.title, found, number)
                                            : db.FindItem(c.title, c.extension, found, number);
        // Finding nothing is still kOk. An error code is kept for a look-up that could not be
        // carried out.
        EXPECT_EQ(result, fdb::kOk) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

TEST_F(FolderDbReadTest, LookUpsRefuseTitlesThatBreakTheRule) {
    std::int32_t found = 0;
    std::int32_t number = 0;
    EXPECT_EQ(db.FindStack("a:b", found, number), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message,
              "指定されたStackTitle(a:b)に \"\\/:<>'*?][#| "
              "が含まれているか、空文字列か文字列が長すぎます。: FindStack");
    // An empty extension is refused too, although the message then quotes the title, which is
    // valid here. The text alone does not show which of the two arguments was at fault.
    EXPECT_EQ(db.FindItem("report", "", found, number), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message,
              "指定されたItemTitle(report)に \"\\/:<>'*?][#| "
              "が含まれているか、空文字列か文字列が長すぎます。: FindItem");
    EXPECT_EQ(db.FindItem("report", "p|f", found, number), fdb::kBadArgument);
}

// What the look-ups answer is what the unique keys allow: a stack title
// found free is accepted, an item name found taken is refused.
TEST_F(FolderDbReadTest, ATitleFoundFreeIsNeverRefusedByTheKey) {
    Seed(Join({StackStatements(1, "ABC", 1, {1, 2}), {SingleItemStatement(3, "DOC")}}));
    std::int32_t found = -1;
    std::int32_t number = 0;
    ASSERT_EQ(db.FindStack("abc", found, number), fdb::kOk);
    ASSERT_EQ(found, 0);
    // The stack takes its own title in another letter case. FindStack called "abc" free because it
    // compares case exactly, and the key has to agree, or the rename would fail after a positive
    // check.
    StackInfo renamed{.StackNo = 1, .StackTitle = "abc"};
    EXPECT_EQ(db.SetStackInfo(renamed, fieldmask::kStackTitle), fdb::kOk);

    // The seeded name is DOC with the extension jpg, so title and extension both differ from the
    // request in letter case only. The look-up reports it as taken, and RegisterItem must refuse
    // the same name.
    ASSERT_EQ(db.FindItem("doc", "JPG", found, number), fdb::kOk);
    ASSERT_EQ(found, 1);
    ItemInfo variant{.Title = "doc", .ItemExt = "JPG"};
    EXPECT_EQ(db.RegisterItem(variant), fdb::kDuplicateItem);
}

TEST_F(FolderDbReadTest, GetStackInfoChecksTheCurrentPage) {
    struct Case {
        std::int32_t curPageNo;
        std::int32_t code;
    };
    // For a stack of three pages the accepted range is 0 to 3, so 0 is valid although pages are
    // numbered from 1. The cases 4 and -1 lie just outside on either side.
    const Case cases[] = {{0, 0}, {3, 0}, {4, 60}, {-1, 60}};
    for (const Case& c : cases) {
        // Each round uses stack 5 and items 1 to 3 again in the same database, so the rows of the
        // previous round have to go first.
        Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST"},
                   StackStatements(5, "three pages", c.curPageNo, {1, 2, 3})}));
        StackInfo info;
        EXPECT_EQ(db.GetStackInfo(5, info), c.code) << c.curPageNo;
        // The struct is filled on code 60 as well, and CurPageNo comes back as stored, 4 or -1,
        // without being clamped. A caller that goes on after kDamaged must not use it as a page
        // number unchecked.
        EXPECT_EQ(info.StackNo, 5);
        EXPECT_EQ(info.StackTitle, "three pages");
        EXPECT_EQ(info.PageCount, 3);
        EXPECT_EQ(info.CurPageNo, c.curPageNo);
        if (c.code == fdb::kDamaged) {
            EXPECT_EQ(db.GetLastError().Message, "データベース壊れました。: GetStackInfo");
        }
    }
}

TEST_F(FolderDbReadTest, ReadsOfOneRow) {
    // Stack 1 has three pages, and stack 2 has a row but no items. Item 8 has several points in
    // its name and item 9 has none, which are the edge cases for splitting a stored name into
    // title and extension.
    Seed(Join({StackStatements(1, "S", 1, {1, 2, 3}),
               {"INSERT INTO StackMST(StackNo, StackTitle) VALUES(2, 'no pages')",
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, TextExt, "
                "OfficialDate, SingleItemPosX, SingleItemPosY) "
                "VALUES(8, 'a.b.c.tiff', 'tiff', 1, 'TXT', 20240229, 10, -20), "
                "(9, 'no point', '', 0, '', 0, 0, 0)"}}));
    ItemInfo item;
    ASSERT_EQ(db.GetItemInfo(8, item), fdb::kOk);
    // The name 'a.b.c.tiff' loses only what follows its last point, giving the title "a.b.c". The
    // whole struct is compared, so the fields not named here, such as InStack and StackNo, must
    // come back with their defaults.
    EXPECT_EQ(item, (ItemInfo{.ItemNo = 8,
                              .Title = "a.b.c",
                              .ItemExt = "tiff",
                              .ImageLevel = 1,
                              .TextExt = "TXT",
                              .OfficialDate = 20240229,
                              .SingleItemPosX = 10,
                              .SingleItemPosY = -20}));
    // `item` still holds item 8, so the empty title also shows that the read overwrites what was
    // there before.
    ASSERT_EQ(db.GetItemInfo(9, item), fdb::kOk);
    EXPECT_EQ(item.Title, "") << "a name without a point has an empty title";
    ASSERT_EQ(db.Stack2Item(1, 2, item), fdb::kOk);
    EXPECT_EQ(item.ItemNo, 2);
    EXPECT_EQ(item.InStack, 1);
    EXPECT_EQ(item.StackNo, 1);
    EXPECT_EQ(item.PageNo, 2);

    StackInfo stack;
    // Code 10 means that the requested row does not exist, and pages 0 and 4 test both sides of
    // the valid range 1 to 3. Stack 2 gives 60 instead, because its row exists but has no pages,
    // which counts as damage and not as a wrong argument.
    const std::vector<std::pair<std::function<std::int32_t()>, Answer>> failures = {
        {[&] { return db.GetItemInfo(4, item); },
         {10, "指定されたItemNo(4)が存在しません。: GetItemInfo"}},
        {[&] { return db.Stack2Item(1, 0, item); },
         {10, "指定されたStackNo(1)のページ数(0)が存在しません: Stack2Item"}},
        {[&] { return db.Stack2Item(1, 4, item); },
         {10, "指定されたStackNo(1)のページ数(4)が存在しません: Stack2Item"}},
        {[&] { return db.GetStackInfo(3, stack); },
         {10, "指定されたStackNo(3)のStackが存在しません。: GetStackInfo"}},
        {[&] { return db.GetStackInfo(2, stack); },
         {60,
          "データベースが壊れています。Itemの登録されていないStack: StackListCPStackInfo: "
          "GetStackInfo"}},
    };
    for (const auto& [call, answer] : failures) {
        EXPECT_EQ(call(), answer.code) << answer.message;
        EXPECT_EQ(db.GetLastError().Message, answer.message);
    }
}

// The damaged stack stands between two good ones, so the test shows both that it is reported and
// that the next call moves past it. Without that step a caller that carries on after kDamaged
// would loop forever.
TEST_F(FolderDbReadTest, AStackWithoutPagesIsReportedOnceAndTheEnumerationGoesOn) {
    Seed(Join({StackStatements(1, "A", 1, {1, 2}),
               {"INSERT INTO StackMST(StackNo, StackTitle) VALUES(2, 'no pages')"},
               StackStatements(3, "C", 1, {3, 4})}));
    ASSERT_EQ(db.GetFirstStack(), fdb::kOk);
    StackInfo stack;
    std::int32_t end = 0;
    std::vector<Answer> answers;
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < 4; ++i) {
        // Only the code is collected; the message is checked once after the loop.
        answers.push_back({db.GetNextStack(stack, end), ""});
        numbers.push_back(stack.StackNo);
    }
    EXPECT_EQ(answers[1].code, fdb::kDamaged);
    // Two more calls followed the damaged row, and the message is still there. A successful
    // GetNextStack does not clear the last error, so the message means something only after a call
    // that returned a failure.
    EXPECT_EQ(db.GetLastError().Message,
              "データベースが壊れています。Itemの登録されていないStack: StackListCPStackInfo: "
              "GetNextStack");
    EXPECT_EQ(answers[2].code, fdb::kOk);
    // The damaged stack still delivers its number 2, so a caller can say which one is affected.
    // The 0 comes from the fourth call, which found the end.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(end, 1);
}

// Adds a reader that turns the stack pane enumeration into text lines, so that a test can compare
// the whole list, order included, in one expectation.
class PaneEnumerationTest : public FolderDbReadTest {
protected:
    // One stack read by the pane enumeration, as text.
    struct PaneStack {
        std::int32_t code;
        std::string text;
        friend bool operator==(const PaneStack&, const PaneStack&) = default;
    };

    // Runs First, Next and Post in full and returns one entry for each stack. It needs at least
    // one stack in the folder, because First fails on an empty one.
    std::vector<PaneStack> ReadPaneStacks() {
        std::vector<PaneStack> read;
        EXPECT_EQ(db.GetStackFirstInfoEx(), fdb::kOk);
        StackInfo stack;
        ItemInfo page;
        std::int32_t x = -1;
        std::int32_t y = -1;
        std::int32_t end = 0;
        for (;;) {
            const std::int32_t code = db.GetStackNextInfoEx(stack, page, x, y, end);
            // A damaged stack still fills its outputs and is recorded with its code. Any other
            // failure ends the loop, since `end` might then never become 1.
            if (code != fdb::kOk && code != fdb::kDamaged) {
                ADD_FAILURE() << db.GetLastError().Message;
                break;
            }
            // Checked before the entry is stored, because the call that reports the end delivers a
            // cleared stack and not a row.
            if (end == 1) break;
            read.push_back({code, std::to_string(stack.StackNo) + " " + stack.StackTitle + " " +
                                      std::to_string(stack.PageCount) + " pages, at " +
                                      std::to_string(stack.CurPageNo) + " item " +
                                      std::to_string(page.ItemNo) + " page " +
                                      std::to_string(page.PageNo) + " " + std::to_string(x) + "x" +
                                      std::to_string(y)});
        }
        EXPECT_EQ(stack.StackNo, 0);
        EXPECT_EQ(db.GetStackPostInfoEx(), fdb::kOk);
        return read;
    }
};

TEST_F(PaneEnumerationTest, StacksComeByNumberWithTheirPageAndLargestThumbnail) {
    // The stacks are inserted as 9, 3, 5 and must come back as 3, 5, 9. Order by title would be
    // five, nine, three, so the numbers decide.
    Seed(Join({StackStatements(9, "nine", 1, {20, 21}),
               StackStatements(3, "three", 2, {5, 6, 7}),
               StackStatements(5, "five", 2, {10, 11}),
               {"INSERT INTO ThumbMST(ItemNo, ThumbSizeX, ThumbSizeY, ThumbData) VALUES"
                "(5, 100, 50, X'01'), (7, 60, 120, X'02'), (21, 80, 80, X'03')"}}));
    // The size is the maximum of width and height taken separately over all pages: 100x50 and
    // 60x120 give 100x120, a size that no single thumbnail has. The page is the current one even
    // if another page holds the thumbnail, as with items 20 and 21. Stack 5 has none and must show
    // 0x0, not the size of the stack before it.
    EXPECT_EQ(ReadPaneStacks(), (std::vector<PaneStack>{
                                    {0, "3 three 3 pages, at 2 item 6 page 2 100x120"},
                                    {0, "5 five 2 pages, at 2 item 11 page 2 0x0"},
                                    {0, "9 nine 2 pages, at 1 item 20 page 1 80x80"},
                                }));
}

TEST_F(PaneEnumerationTest, AStackWhoseCurrentPageIsMissingStaysInThePaneList) {
    struct Case {
        const char* name;
        int damagedStack;
    };
    // The last position is tested separately because a damaged last row must not be taken for the
    // end of the list.
    for (const Case c : {Case{"in the middle", 5}, Case{"the last", 9}}) {
        Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST"},
                   StackStatements(3, "three", 1, {1, 2}),
                   StackStatements(5, "five", 1, {3, 4}),
                   StackStatements(9, "nine", 1, {5, 6}),
                   {"UPDATE StackMST SET CurPageNo = 7 WHERE StackNo = " +
                    std::to_string(c.damagedStack)}}));
        const std::vector<PaneStack> read = ReadPaneStacks();
        ASSERT_EQ(read.size(), 3u) << c.name;
        // The stacks come by number as 3, 5, 9, so stack 5 is at index 1 and stack 9 at index 2.
        const PaneStack& damaged = read[c.damagedStack == 5 ? 1 : 2];
        EXPECT_EQ(damaged.code, fdb::kDamaged) << c.name;
        // Page 7 does not exist in a stack of two pages, so the list falls back to page 1, which
        // is item 3 for stack 5 and item 5 for stack 9. The text is compared from "pages" on,
        // leaving out number, title and count.
        EXPECT_EQ(damaged.text.substr(damaged.text.find("pages")),
                  "pages, at 1 item " + std::to_string(c.damagedStack == 5 ? 3 : 5) + " page 1 0x0")
            << c.name << ": its first page is shown";
        for (const PaneStack& stack : read) {
            if (&stack != &damaged) {
                EXPECT_EQ(stack.code, fdb::kOk) << c.name;
            }
        }
        StackInfo stack;
        // The fallback changes only what the enumeration returns. The stored CurPageNo is still 7,
        // so GetStackInfo keeps reporting the damage.
        EXPECT_EQ(db.GetStackInfo(c.damagedStack, stack), fdb::kDamaged)
            << c.name << ": the database is not repaired";
    }
    EXPECT_EQ(db.GetLastError().Message, "データベース壊れました。: GetStackInfo");
}

TEST_F(PaneEnumerationTest, SingleItemsComeWithTheirThumbnailSizeAndTime) {
    const platform::OleDate made = platform::OleDate::FromParts({2024, 5, 6, 7, 8, 9});
    Seed(Join({StackStatements(1, "S", 1, {1, 2}),
               {SingleItemStatement(4, "with"), SingleItemStatement(3, "without"),
                "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY) VALUES(4, " +
                    std::to_string(made.value()) + ", 96, 128)"}}));
    ASSERT_EQ(db.GetSingleItemFirstInfoEx(), fdb::kOk);
    ItemInfo item;
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t end = -1;
    // A known date that the call must leave alone. For an item without a thumbnail the sizes are
    // set to 0 but the date is not written, so a caller reusing one variable has to reset it
    // before each call.
    const platform::OleDate untouched = platform::OleDate::FromParts({2000, 1, 1});
    platform::OleDate date = untouched;
    ASSERT_EQ(db.GetSingleItemNextInfoEx(item, x, y, date, end), fdb::kOk);
    EXPECT_EQ(item.Title, "without");
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
    EXPECT_EQ(date, untouched);
    ASSERT_EQ(db.GetSingleItemNextInfoEx(item, x, y, date, end), fdb::kOk);
    EXPECT_EQ(item.Title, "with");
    EXPECT_EQ(item.InStack, 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(96, 128));
    EXPECT_EQ(date.parts()->second, 9);
    ASSERT_EQ(db.GetSingleItemNextInfoEx(item, x, y, date, end), fdb::kOk);
    EXPECT_EQ(item.ItemNo, 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(db.GetSingleItemPostInfoEx(), fdb::kOk);
}

// The pane lists are snapshots apart from the busy rule: the folder can be
// changed while they are read, and they show it as it was.
TEST_F(PaneEnumerationTest, PaneListsNeitherBlockChangesNorSeeThem) {
    Seed({SingleItemStatement(1, "one")});
    ASSERT_EQ(db.GetSingleItemFirstInfoEx(), fdb::kOk);
    ItemInfo added{.Title = "two", .ItemExt = "pdf"};
    // Registering succeeds while the pane list is open; an open enumeration of this kind does not
    // count as busy.
    ASSERT_EQ(db.RegisterItem(added), fdb::kOk);
    ItemInfo item;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t end = 0;
    platform::OleDate date;
    ASSERT_EQ(db.GetSingleItemNextInfoEx(item, x, y, date, end), fdb::kOk);
    // The first Next delivered "one", and this one already reports the end. Item "two" was added
    // after First and does not show up until the list is started again.
    ASSERT_EQ(db.GetSingleItemNextInfoEx(item, x, y, date, end), fdb::kOk);
    EXPECT_EQ(end, 1);
}

// Opens all five enumerations side by side, which also shows that they do not exclude one another.
// After the database is reopened, each Post must answer as if its First had never been called.
TEST_F(FolderDbReadTest, ClosingPostsEveryEnumeration) {
    SeedMixedFolder();
    ASSERT_EQ(db.GetFirstStack(), fdb::kOk);
    ASSERT_EQ(db.GetFirstSingleItem(), fdb::kOk);
    ASSERT_EQ(db.GetStackFirstInfoEx(), fdb::kOk);
    ASSERT_EQ(db.GetSingleItemFirstInfoEx(), fdb::kOk);
    ASSERT_EQ(db.SortFirst(sortmask::kTitle), fdb::kOk);
    Reopen();
    EXPECT_EQ(db.PostStack(), fdb::kWrongState);
    EXPECT_EQ(db.PostSingleItem(), fdb::kWrongState);
    EXPECT_EQ(db.GetStackPostInfoEx(), fdb::kWrongState);
    EXPECT_EQ(db.GetSingleItemPostInfoEx(), fdb::kWrongState);
    // SortPost answers kNotOpen although the database is open again, which is its usual code when
    // no sort has been started.
    EXPECT_EQ(db.SortPost(), fdb::kNotOpen);
}

}  // namespace
