// Registration and stack editing: numbering, duplicate names, removing items
// and stacks, taking pages out, merging and reordering, also on stacks whose
// page order differs from their items' number order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "store/folder_db.h"
#include "store/result_codes.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::Join;
using store_testing::SingleItemStatement;
using store_testing::StackStatements;

// The items of a stack as "ItemNo:PageNo" in page order, and single items
// as "ItemNo".
const std::string kLayout =
    "SELECT CASE WHEN StackNo IS NULL THEN ItemNo ELSE StackNo || '/' || PageNo || ':' || ItemNo "
    "END FROM ItemMST ORDER BY StackNo IS NOT NULL, StackNo, PageNo, ItemNo";
// Gives a row as "StackNo|StackTitle|CurPageNo", such as "1|S|2". CurPageNo comes straight from
// the stack's own row, so this query shows the stored number whether or not a page with that
// number exists.
const std::string kStacks = "SELECT StackNo, StackTitle, CurPageNo FROM StackMST ORDER BY StackNo";
// Each stack's current page as "StackNo/CurPageNo:ItemNo"; a stack whose
// CurPageNo names none of its pages gives no row.
const std::string kCurrentPages =
    "SELECT StackMST.StackNo || '/' || CurPageNo || ':' || ItemNo FROM StackMST "
    "INNER JOIN ItemMST ON ItemMST.StackNo = StackMST.StackNo AND PageNo = CurPageNo";

// Stack 1 of four pages: in page order, or with its items numbered against
// the page order (as a reordering or a merge leaves them).
struct StackOrder {
    const char* name;
    // Index p - 1 holds the item on page p. In "reversed", page 1 is item 13 and page 4 is item
    // 10, so walking the rows by ItemNo visits the pages from last to first.
    std::vector<int> itemNos;
};
const StackOrder kOrders[] = {{"ordered", {10, 11, 12, 13}}, {"reversed", {13, 12, 11, 10}}};

// The rows of kLayout with the letters a, b, ... at their ends replaced by
// the numbers of the stack's pages 1, 2, ... as they were.
std::vector<std::string> WithItemNos(const std::vector<std::string>& rows,
                                     const std::vector<int>& itemNos) {
    // Letters let one expected layout serve both orders: "1/2:c" becomes "1/2:12" for the ordered
    // stack and "1/2:11" for the reversed one. Each row must end in a letter that has an entry in
    // itemNos, because the index is not checked.
    std::vector<std::string> mapped;
    for (std::string row : rows) {
        const auto page = static_cast<std::size_t>(row.back() - 'a');
        row.replace(row.size() - 1, 1, std::to_string(itemNos[page]));
        mapped.push_back(row);
    }
    // The number order of the mapped rows depends on the stack order. The letters a, b, c, d
    // become 13, 12, 11, 10 on the reversed stack, while the query lists single items by rising
    // ItemNo. Both sides are therefore sorted as plain strings before they are compared.
    std::sort(mapped.begin(), mapped.end());
    return mapped;
}

// A change to stack 1, given the numbers of its pages 1, 2, ... as they were.
using StackChange = std::function<std::int32_t(CFolderDB&, const std::vector<int>& itemNos)>;

// The page counts from 1 and means the position before the change. The item number is looked up
// when the change runs, since the same page holds a different item in each order: page 1 is item
// 10 or item 13.
StackChange RemovePage(int page) {
    return [page](CFolderDB& db, const std::vector<int>& itemNos) {
        UnstackResult result;
        return db.UnregisterItem(itemNos[static_cast<std::size_t>(page - 1)], result);
    };
}

// The call names only the stack; which page leaves is decided by the CurPageNo the test case
// seeded, so this change ignores the item numbers.
StackChange TakeOutCurrentPage() {
    return [](CFolderDB& db, const std::vector<int>&) {
        UnstackResult result;
        return db.Unstack1(1, result);
    };
}

// Entry i is the new number of the page that was i + 1. {4, 1, 2, 3} sends a to page 4 and b, c, d
// to pages 1, 2, 3, which reads b, c, d, a afterwards. The list is captured by value because the
// change runs after this function has returned.
StackChange Reorder(std::vector<std::int32_t> newPageNos) {
    return [newPageNos](CFolderDB& db, const std::vector<int>&) {
        return db.ReorderAll(1, newPageNos);
    };
}

StackChange UnstackEveryPage() {
    return [](CFolderDB& db, const std::vector<int>&) { return db.UnstackAll(1); };
}

class FolderDbRegisterTest : public FolderDbTest {
protected:
    // The rows of kLayout, sorted like those of `WithItemNos`.
    std::vector<std::string> SortedLayout() {
        // The query puts single items before stacked ones, but a string sort does not: "1/1:11"
        // comes before "10" because '/' is less than '0'. An expected list from WithItemNos
        // matches only after this second sort.
        std::vector<std::string> rows = Query(kLayout);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_F(FolderDbRegisterTest, RegisterItemNumbersFromTheLargest) {
    // StackNo and PageNo are filled in on purpose. Registering makes a single item, so the call
    // has to overwrite both with 0 in the caller's struct, next to the number it hands out.
    ItemInfo first{.Title = "first", .ItemExt = "pdf", .StackNo = 4, .PageNo = 2};
    ASSERT_EQ(db.RegisterItem(first), fdb::kOk);
    EXPECT_EQ(first.ItemNo, 1);
    EXPECT_EQ(first.StackNo, 0);
    EXPECT_EQ(first.PageNo, 0);
    // Leaves a gap at 3 and 4. The next item must get 6, one above the largest number, and not the
    // first free one.
    Seed({SingleItemStatement(2, "two"), SingleItemStatement(5, "five")});
    // The mixed letter case of the two extensions matters: if the store folded case, the item read
    // back would differ from this one in the comparison below.
    ItemInfo next{.Title = "次の書類",
                  .ItemExt = "Tiff",
                  .ImageLevel = 1,
                  .TextExt = "TXT",
                  .OfficialDate = 20240102,
                  .SingleItemPosX = 40,
                  .SingleItemPosY = 50};
    ASSERT_EQ(db.RegisterItem(next), fdb::kOk);
    EXPECT_EQ(next.ItemNo, 6);
    ItemInfo stored;
    ASSERT_EQ(db.GetItemInfo(6, stored), fdb::kOk);
    EXPECT_EQ(stored, next) << "the extension is stored as given";
}

TEST_F(FolderDbRegisterTest, RegisterItemRefusals) {
    // The pages are titled from the stack title and the item number, so item 2 is "S-2". That is
    // the name the "s-2" case collides with, which shows that pages and single items share one set
    // of names, compared without regard to letter case.
    Seed(Join({{SingleItemStatement(1, "REPORT")}, StackStatements(1, "S", 1, {2, 3})}));
    // Plants a known error message first. The duplicate name cases return -20 without setting a
    // message, and that can only be seen if an earlier text is there to survive.
    ASSERT_EQ(db.CheckTitle("", TitleKind::Item, "an earlier failure"), fdb::kBadArgument);
    const std::string earlier = db.GetLastError().Message;
    struct Case {
        const char* name;
        ItemInfo info;
        std::int32_t code;
        std::string message;  // empty: the earlier one stays
    };
    const Case cases[] = {
        {"a name in other letter case", {.Title = "report", .ItemExt = "JPG"}, -20, ""},
        {"a page's name", {.Title = "s-2", .ItemExt = "jpg"}, -20, ""},
        {"marked as a page",
         {.Title = "new", .ItemExt = "pdf", .InStack = 1},
         10,
         "指定されたItemがStackに積まれた設定になっています。: RegisterItem"},
        {"an empty title",
         {.Title = "", .ItemExt = "pdf"},
         10,
         "指定されたItemTitle()に \"\\/:<>'*?][#| "
         "が含まれているか、空文字列か文字列が長すぎます。: RegisterItem"},
        {"a title of 201 bytes",
         {.Title = std::string(201, 'a'), .ItemExt = "pdf"},
         10,
         "指定されたItemTitle(" + std::string(201, 'a') +
             ")に \"\\/:<>'*?][#| が含まれているか、空文字列か文字列が長すぎます。: "
             "RegisterItem"},
    };
    // One snapshot serves the whole loop. No case may change the database, so a single comparison
    // after the last one covers them together.
    const auto before = Dump();
    for (const Case& c : cases) {
        // RegisterItem takes a struct it can write to, while the cases are const, so each call
        // works on its own copy.
        ItemInfo info = c.info;
        EXPECT_EQ(db.RegisterItem(info), c.code) << c.name;
        EXPECT_EQ(db.GetLastError().Message, c.message.empty() ? earlier : c.message) << c.name;
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(FolderDbRegisterTest, UnregisteringASingleItemTakesItsRowsAlong) {
    // Item 1 has a row in each side table and two in AnnBoxMST, so removal has to take more than
    // one row per table. Item 2 has rows in ItemMST, CreatorMST, AnnBoxMST and ThumbMST, which
    // gives the four "2" rows expected below; KeywordMST and CommentMST end up empty.
    Seed({SingleItemStatement(1, "gone"), SingleItemStatement(2, "kept"),
          "INSERT INTO CreatorMST VALUES(1, 'c'), (2, 'c')",
          "INSERT INTO KeywordMST VALUES(1, 'k')", "INSERT INTO CommentMST VALUES(1, 'm')",
          "INSERT INTO AnnBoxMST(ItemNo) VALUES(1), (1), (2)",
          "INSERT INTO ThumbMST(ItemNo) VALUES(1), (2)"});
    // Starting both fields at 7 tells a written field from an untouched one: Dissolved must become
    // 0, while StackNo must still be 7 because no stack was involved.
    UnstackResult result{.Dissolved = 7, .StackNo = 7};
    ASSERT_EQ(db.UnregisterItem(1, result), fdb::kOk);
    EXPECT_EQ(result.Dissolved, 0);
    EXPECT_EQ(result.StackNo, 7) << "set only for a dissolved stack";
    EXPECT_EQ(Query("SELECT ItemNo FROM ItemMST UNION ALL SELECT ItemNo FROM CreatorMST "
                    "UNION ALL SELECT ItemNo FROM KeywordMST UNION ALL SELECT ItemNo FROM "
                    "CommentMST UNION ALL SELECT ItemNo FROM AnnBoxMST UNION ALL "
                    "SELECT ItemNo FROM ThumbMST"),
              (std::vector<std::string>{"2", "2", "2", "2"}));
    // The number is gone after the first call, so removing it again is a bad argument and not a
    // silent success.
    EXPECT_EQ(db.UnregisterItem(1, result), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message, "指定されたItemNo(1)が存在しません。: UnregisterItem");
}

// The page is removed before the pages behind it move up, and they move in
// two steps: the (StackNo, PageNo) key is checked row by row in ItemNo
// order, which is not page order on a reordered stack.
TEST_F(FolderDbRegisterTest, RemovingAPageKeepsThePageNumbersOfAnyStack) {
    struct Case {
        const char* name;
        int page;                         // removed
        int curPageNo;                    // before
        std::vector<std::string> layout;  // for the ordered stack; the reversed one maps
        std::string stack;
    };
    // With CurPageNo 3 on page c, removing page 2 moves c to page 2, and CurPageNo has to follow
    // it to 2. When the current page 4 is itself removed, three pages remain and CurPageNo falls
    // back to 3.
    const Case cases[] = {
        {"the first page", 1, 1, {"1/1:b", "1/2:c", "1/3:d"}, "1|S|1"},
        {"a middle page before the current one", 2, 3, {"1/1:a", "1/2:c", "1/3:d"}, "1|S|2"},
        {"the current last page", 4, 4, {"1/1:a", "1/2:b", "1/3:c"}, "1|S|3"},
    };
    // The reversed stack is the one that exposes a shift done in a single step. After page 1 (item
    // 13) is removed, item 10 would move from page 4 to 3 first, while item 11 still holds page 3.
    // On the ordered stack, item 11 moves into the free page 1 and each later item follows into a
    // gap.
    for (const StackOrder& order : kOrders) {
        for (const Case& c : cases) {
            // The database lives through the whole loop, so the rows of the previous round are
            // cleared before the same stack and item numbers are inserted again.
            Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST"},
                       StackStatements(1, "S", c.curPageNo, order.itemNos)}));
            UnstackResult result;
            const int itemNo = order.itemNos[static_cast<std::size_t>(c.page - 1)];
            ASSERT_EQ(db.UnregisterItem(itemNo, result), fdb::kOk)
                << order.name << ", " << c.name << ": " << db.GetLastError().Message;
            EXPECT_EQ(result.Dissolved, 0);
            EXPECT_EQ(SortedLayout(), WithItemNos(c.layout, order.itemNos))
                << order.name << ", " << c.name;
            EXPECT_EQ(Query(kStacks), std::vector<std::string>{c.stack}) << order.name;
        }
    }
}

TEST_F(FolderDbRegisterTest, RemovingAPageOfATwoPageStackDissolvesIt) {
    // Item 8 is page 1 and item 7 is page 2. Removing 8 leaves one page, which is too few for a
    // stack, so the stack row goes and item 7 becomes a single item. The layout then shows "7"
    // without a stack prefix.
    Seed(Join({StackStatements(3, "pair", 2, {8, 7}), {SingleItemStatement(1, "single")}}));
    UnstackResult result;
    ASSERT_EQ(db.UnregisterItem(8, result), fdb::kOk);
    // Unlike removal from a larger stack, both result fields are written here, so the caller
    // learns that stack 3 no longer exists.
    EXPECT_EQ(result.Dissolved, 1);
    EXPECT_EQ(result.StackNo, 3);
    EXPECT_EQ(Query(kLayout), (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ(Query(kStacks), std::vector<std::string>{});
    ItemInfo page;
    ASSERT_EQ(db.GetItemInfo(7, page), fdb::kOk);
    EXPECT_EQ(page.Title, "pair-7") << "the page keeps its own title";
}

TEST_F(FolderDbRegisterTest, TakingTheCurrentPageOutOfAStack) {
    struct Case {
        const char* name;
        int pages;
        int curPageNo;
        std::vector<std::string> layout;  // letters name the pages as they were
        std::vector<std::string> stacks;
        std::int32_t dissolved;
    };
    // Unstack1 keeps the item, so the page taken out appears as a bare letter. Taking out b at
    // page 2 of four moves c up to 2 and CurPageNo stays 2; taking out page 3 of three leaves two
    // pages, so CurPageNo drops to 2. With two pages, the one left behind becomes single as well
    // and no stack row remains.
    const Case cases[] = {
        {"a middle page of four", 4, 2, {"b", "1/1:a", "1/2:c", "1/3:d"}, {"1|S|2"}, 0},
        {"the first page of four", 4, 1, {"a", "1/1:b", "1/2:c", "1/3:d"}, {"1|S|1"}, 0},
        {"the last page of three", 3, 3, {"c", "1/1:a", "1/2:b"}, {"1|S|2"}, 0},
        {"a page of two", 2, 1, {"a", "b"}, {}, 1},
    };
    for (const StackOrder& order : kOrders) {
        for (const Case& c : cases) {
            // Shorter stacks use the front of the list, so two pages are items 10 and 11 in one
            // order and 13 and 12 in the other.
            std::vector<int> itemNos(order.itemNos.begin(), order.itemNos.begin() + c.pages);
            Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST"},
                       StackStatements(1, "S", c.curPageNo, itemNos)}));
            UnstackResult result;
            ASSERT_EQ(db.Unstack1(1, result), fdb::kOk)
                << order.name << ", " << c.name << ": " << db.GetLastError().Message;
            EXPECT_EQ(result.Dissolved, c.dissolved);
            // The result struct is new in each round, so a StackNo of 0 means the call left it
            // alone.
            EXPECT_EQ(result.StackNo, c.dissolved == 1 ? 1 : 0) << "set only when dissolved";
            EXPECT_EQ(SortedLayout(), WithItemNos(c.layout, itemNos))
                << order.name << ", " << c.name;
            EXPECT_EQ(Query(kStacks), c.stacks) << order.name << ", " << c.name;
        }
    }
}

// CurPageNo follows the page the stack showed; when that page left, it names
// the page now at its number, else the last page, never a page beyond them.
// A CurPageNo that names no page counts as the first page, which the panes
// show for it.
TEST_F(FolderDbRegisterTest, CurPageNoNamesTheSamePageAfterPagesLeaveOrMove) {
    struct Case {
        const char* name;
        int curPageNo;  // before, on the four pages a, b, c, d
        StackChange change;
        std::vector<std::string> layout;  // letters name the pages as they were
        // Holds one row for a stack whose CurPageNo names a page, and is empty once the stack is
        // gone.
        std::vector<std::string> current;
    };
    // The letter in the last column is the page that should be showing. In ReorderAll with
    // CurPageNo 2 and {4, 1, 2, 3}, page b goes to 1, so CurPageNo becomes 1. With CurPageNo 9,
    // which names no page, the stack counts as showing a; {2, 1, 3, 4} sends a to page 2, so
    // CurPageNo becomes 2.
    const Case cases[] = {
        {"UnregisterItem of the current page",
         2,
         RemovePage(2),
         {"1/1:a", "1/2:c", "1/3:d"},
         {"1/2:c"}},
        {"UnregisterItem of the current last page",
         4,
         RemovePage(4),
         {"1/1:a", "1/2:b", "1/3:c"},
         {"1/3:c"}},
        {"UnregisterItem of a page before the current one",
         3,
         RemovePage(1),
         {"1/1:b", "1/2:c", "1/3:d"},
         {"1/2:c"}},
        {"UnregisterItem of a page after the current one",
         2,
         RemovePage(4),
         {"1/1:a", "1/2:b", "1/3:c"},
         {"1/2:b"}},
        {"UnregisterItem while CurPageNo names no page",
         9,
         RemovePage(3),
         {"1/1:a", "1/2:b", "1/3:d"},
         {"1/1:a"}},
        {"Unstack1 of a middle page",
         2,
         TakeOutCurrentPage(),
         {"b", "1/1:a", "1/2:c", "1/3:d"},
         {"1/2:c"}},
        {"Unstack1 of the last page",
         4,
         TakeOutCurrentPage(),
         {"d", "1/1:a", "1/2:b", "1/3:c"},
         {"1/3:c"}},
        {"Unstack1 with a CurPageNo beyond the pages takes out the first page",
         7,
         TakeOutCurrentPage(),
         {"a", "1/1:b", "1/2:c", "1/3:d"},
         {"1/1:b"}},
        {"Unstack1 with CurPageNo 0 takes out the first page",
         0,
         TakeOutCurrentPage(),
         {"a", "1/1:b", "1/2:c", "1/3:d"},
         {"1/1:b"}},
        {"ReorderAll moving the current page",
         2,
         Reorder({4, 1, 2, 3}),
         {"1/1:b", "1/2:c", "1/3:d", "1/4:a"},
         {"1/1:b"}},
        {"ReorderAll swapping pages before the current one",
         3,
         Reorder({2, 1, 3, 4}),
         {"1/1:b", "1/2:a", "1/3:c", "1/4:d"},
         {"1/3:c"}},
        {"ReorderAll swapping pages after the current one",
         1,
         Reorder({1, 2, 4, 3}),
         {"1/1:a", "1/2:b", "1/3:d", "1/4:c"},
         {"1/1:a"}},
        {"ReorderAll while CurPageNo names no page",
         9,
         Reorder({2, 1, 3, 4}),
         {"1/1:b", "1/2:a", "1/3:c", "1/4:d"},
         {"1/2:a"}},
        {"UnstackAll takes the stack and its CurPageNo away",
         2,
         UnstackEveryPage(),
         {"a", "b", "c", "d"},
         {}},
    };
    for (const StackOrder& order : kOrders) {
        for (const Case& c : cases) {
            Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST"},
                       StackStatements(1, "S", c.curPageNo, order.itemNos)}));
            ASSERT_EQ(c.change(db, order.itemNos), fdb::kOk)
                << order.name << ", " << c.name << ": " << db.GetLastError().Message;
            EXPECT_EQ(SortedLayout(), WithItemNos(c.layout, order.itemNos))
                << order.name << ", " << c.name;
            // The join ties the number to the item it names. A CurPageNo left beyond the last page
            // would give no row and fail here, and one that names the wrong neighbour would show a
            // different item number.
            EXPECT_EQ(Query(kCurrentPages), WithItemNos(c.current, order.itemNos))
                << order.name << ", " << c.name;
        }
    }
}

TEST_F(FolderDbRegisterTest, UnstackAllAndUnregisterStack) {
    // The two calls are opposites for the items. UnstackAll drops stack 1 but keeps items 1 to 3
    // with their thumbnail rows, while UnregisterStack deletes items 4 and 5 along with their rows
    // in the side tables. Item 6 belongs to neither stack and must keep both of its rows.
    Seed(Join({StackStatements(1, "keep apart", 1, {1, 2, 3}),
               StackStatements(2, "remove", 1, {4, 5}),
               {SingleItemStatement(6, "single")},
               {"INSERT INTO ThumbMST(ItemNo) VALUES(1), (4), (5), (6)",
                "INSERT INTO CommentMST VALUES(4, 'gone'), (6, 'kept')"}}));
    ASSERT_EQ(db.UnstackAll(1), fdb::kOk);
    ASSERT_EQ(db.UnregisterStack(2), fdb::kOk);
    EXPECT_EQ(Query(kLayout), (std::vector<std::string>{"1", "2", "3", "6"}));
    EXPECT_EQ(Query(kStacks), std::vector<std::string>{});
    // UNION ALL keeps duplicates, so item 6 is listed twice: once for its thumbnail row and once
    // for its comment row.
    EXPECT_EQ(Query("SELECT ItemNo FROM ThumbMST UNION ALL SELECT ItemNo FROM CommentMST"),
              (std::vector<std::string>{"1", "6", "6"}));
}

TEST_F(FolderDbRegisterTest, AStackThatIsNotThereGives20AndChangesNothing) {
    Seed(StackStatements(1, "S", 1, {1, 2}));
    UnstackResult result;
    struct Case {
        // Wrapping each call in a function delays it until the loop runs, which is after the
        // snapshot has been taken.
        std::function<std::int32_t()> call;
        std::string message;
    };
    const Case cases[] = {
        {[&] { return db.UnstackAll(9); }, "指定されたStackNo(9)が存在しません。: UnstackAll"},
        {[&] { return db.UnregisterStack(9); },
         "指定されたStackNo(9)が存在しません。: UnregisterStack"},
        {[&] { return db.Unstack1(9, result); }, "指定されたStackNo(9)が存在しません。: Unstack1"},
    };
    const auto before = Dump();
    for (const Case& c : cases) {
        // These three calls report a missing stack as kWrongState. MergeN and ReorderAll give the
        // same wording with kBadArgument, so a caller cannot expect one code for both groups.
        EXPECT_EQ(c.call(), fdb::kWrongState) << c.message;
        EXPECT_EQ(db.GetLastError().Message, c.message);
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(FolderDbRegisterTest, MergeNPutsTheEntriesInListOrder) {
    for (const StackOrder& order : kOrders) {
        std::vector<int> itemNos(order.itemNos.begin(), order.itemNos.begin() + 3);
        // Stack 4 starts on page 2, so the merged stack's CurPageNo of 1 below is set by the merge
        // and not carried over.
        Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST"},
                   StackStatements(4, "S", 2, itemNos),
                   {SingleItemStatement(1, "A"), SingleItemStatement(2, "B")}}));
        // The title equals that of stack 4, which is allowed here because stack 4 is one of the
        // entries being merged. MergeN fills in StackNo, CurPageNo and PageCount; the position and
        // dates given here must be stored as they are.
        StackInfo merged{.StackTitle = "S",
                         .StackPosX = 5,
                         .StackPosY = 6,
                         .OfficialDate = 20240301,
                         .LastModifiedDate = 20240302,
                         .LastAccessedDate = 20240303};
        // The first number of a key is 0 for an item and 1 for a stack. A stack is put in at its
        // place in the list with its pages in page order, so the reversed round gives items 1, 13,
        // 12, 11, 2 on pages 1 to 5.
        const ObjectKey entries[] = {{0, 1}, {1, 4}, {0, 2}};
        ASSERT_EQ(db.MergeN(merged, entries), fdb::kOk) << order.name;
        // The new number lies above stack 4 even though that stack is used up by the merge. The
        // page count is the three pages of stack 4 plus the two single items.
        EXPECT_EQ(merged.StackNo, 5);
        EXPECT_EQ(merged.CurPageNo, 1);
        EXPECT_EQ(merged.PageCount, 5);
        const std::string s = "5/";
        EXPECT_EQ(Query(kLayout),
                  (std::vector<std::string>{"5/1:1", s + "2:" + std::to_string(itemNos[0]),
                                            s + "3:" + std::to_string(itemNos[1]),
                                            s + "4:" + std::to_string(itemNos[2]), "5/5:2"}))
            << order.name;
        StackInfo stored;
        ASSERT_EQ(db.GetStackInfo(5, stored), fdb::kOk);
        EXPECT_EQ(stored, merged) << "the merged stack's title may be taken again";
    }
}

TEST_F(FolderDbRegisterTest, MergeNRefusesEntriesThatWouldCorruptStacks) {
    Seed(Join({StackStatements(1, "S", 1, {1, 2, 3}),
               StackStatements(2, "T", 1, {4, 5}),
               {SingleItemStatement(6, "A"), SingleItemStatement(7, "B")}}));
    struct Case {
        const char* name;
        std::vector<ObjectKey> entries;
        std::string message;
    };
    // Most lists begin with a valid entry, so a check made while entries are already being moved
    // would leave traces in the dump. The repeated entries are not next to each other, so
    // comparing neighbours alone would miss them. Item 4 exists but is a page of stack 2, and a
    // page cannot be merged on its own.
    const Case cases[] = {
        {"one entry", {{0, 6}}, "指定された要素数(1)が足りません。: MergeN"},
        {"a missing item", {{0, 6}, {0, 9}}, "指定されたItemNo(9)が存在しません。: MergeN"},
        {"a missing stack", {{1, 1}, {1, 9}}, "指定されたStackNo(9)が存在しません。: MergeN"},
        {"a page of another stack",
         {{0, 6}, {0, 4}},
         "指定されたItemがStackに積まれた設定になっています。: MergeN"},
        {"an item listed twice",
         {{0, 6}, {0, 7}, {0, 6}},
         "指定された要素(6)が重複しています。: MergeN"},
        {"a stack listed twice",
         {{1, 1}, {0, 7}, {1, 1}},
         "指定された要素(1)が重複しています。: MergeN"},
    };
    const auto before = Dump();
    for (const Case& c : cases) {
        StackInfo merged{.StackTitle = "M"};
        EXPECT_EQ(db.MergeN(merged, c.entries), fdb::kBadArgument) << c.name;
        EXPECT_EQ(db.GetLastError().Message, c.message) << c.name;
        // A refused merge must not hand out a stack number, so the caller's struct still has 0.
        EXPECT_EQ(merged.StackNo, 0) << c.name;
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(FolderDbRegisterTest, ReorderAllMovesEveryPage) {
    for (const StackOrder& order : kOrders) {
        std::vector<int> itemNos(order.itemNos.begin(), order.itemNos.begin() + 3);
        Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST"},
                   StackStatements(1, "S", 2, itemNos)}));
        // Page 1 goes to 3, page 2 to 1 and page 3 to 2. Each page moves to a number another page
        // holds, so no single move starts with a free target. CurPageNo was 2 and follows its page
        // to 1.
        const std::int32_t newPages[] = {3, 1, 2};
        ASSERT_EQ(db.ReorderAll(1, newPages), fdb::kOk) << order.name;
        EXPECT_EQ(Query(kLayout), (std::vector<std::string>{"1/1:" + std::to_string(itemNos[1]),
                                                            "1/2:" + std::to_string(itemNos[2]),
                                                            "1/3:" + std::to_string(itemNos[0])}))
            << order.name;
        EXPECT_EQ(Query(kStacks), std::vector<std::string>{"1|S|1"}) << "the current page moved";
    }
}

TEST_F(FolderDbRegisterTest, ReorderAllRefusesAnythingButAPermutation) {
    Seed(StackStatements(1, "S", 1, {1, 2, 3}));
    struct Case {
        std::int32_t stackNo;
        std::vector<std::int32_t> pages;
        std::string message;
    };
    // The message names the first page number missing from the list, not the wrong entry: {1, 1,
    // 2} lacks 3 and {0, 2, 3} lacks 1. {2, 1} would be a valid order for two pages, but the stack
    // has three, so the count is refused. For stack 9 the empty list is not what gets reported;
    // the missing stack is.
    const Case cases[] = {
        {1, {1, 1, 2}, "指定された配列にPage(3)が見つかりません。: ReorderAll"},
        {1, {0, 2, 3}, "指定された配列にPage(1)が見つかりません。: ReorderAll"},
        {1, {1, 2, 3, 4}, "指定されたPageCount(4)が間違っています。: ReorderAll"},
        {1, {2, 1}, "指定されたPageCount(2)が間違っています。: ReorderAll"},
        {9, {}, "指定されたStackNo(9)が存在しません。: ReorderAll"},
    };
    const auto before = Dump();
    for (const Case& c : cases) {
        EXPECT_EQ(db.ReorderAll(c.stackNo, c.pages), fdb::kBadArgument) << c.message;
        EXPECT_EQ(db.GetLastError().Message, c.message);
    }
    EXPECT_EQ(Dump(), before);
}

}  // namespace
