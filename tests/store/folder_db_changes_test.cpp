// What every changing operation shares: it refuses a closed and a read-only
// database, registration, stack editing, words and copies refuse while an
// enumeration is open, and a failure of any of its statements leaves the database exactly
// as it was.
#include <gtest/gtest.h>

#include <functional>

#include "store/folder_db.h"
#include "store/result_codes.h"
#include "store/sql_fault.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::Join;
using store_testing::SingleItemStatement;
using store_testing::StackStatements;

// Stack 1 "S" (items 1-3), stack 2 "T" (items 4-5), single items 6 and 7,
// with words, an annotation and thumbnails.
std::vector<std::string> FolderStatements() {
    // The item numbers are listed in page order, so item 3 is page 1 of stack 1 and item 1 is page
    // 3; the argument before them is the current page. The row in SortTRN is there so that
    // SortFirst meets the rest of an earlier sort.
    return Join(
        {StackStatements(1, "S", 2, {3, 2, 1}),
         StackStatements(2, "T", 1, {4, 5}),
         {SingleItemStatement(6, "six"), SingleItemStatement(7, "seven"),
          "INSERT INTO CreatorMST VALUES(1, 'c1'), (4, 'c4'), (6, 'c6')",
          "INSERT INTO KeywordMST VALUES(4, 'k4')", "INSERT INTO CommentMST VALUES(5, 'm5')",
          "INSERT INTO AnnBoxMST(ItemNo, BoxString) VALUES(4, 'box'), (6, 'box')",
          "INSERT INTO ThumbMST(ItemNo, ThumbSizeX, ThumbData) VALUES(4, 9, X'04'), "
          "(6, 9, X'06')",
          "INSERT INTO SortTRN(ItemNo, Title) VALUES(99, 'from an earlier sort')"}});
}

// One changing call with the texts it must report. The database is a parameter because the same
// call is run on a closed, a read-only and a writable object.
struct Operation {
    const char* name;
    std::function<std::int32_t(CFolderDB&)> run;
    std::string closedMessage;
    std::string readOnlyMessage;
    std::string busyMessage;  // empty: the busy rule does not apply
};

// A new operation belongs in this list, which all three tests below go through. Its arguments must
// fit the rows of FolderStatements, must really change something and must take at least three
// statements, or the fault test fails.
std::vector<Operation> ChangingOperations() {
    // The arrays are static because the returned lambdas use them after this function has ended.
    // Their titles and page numbers differ from the seeded ones, so a successful run shows in the
    // dump.
    static const ItemInfo items[] = {{.ItemNo = 6, .Title = "six2", .ItemExt = "pdf"},
                                     {.ItemNo = 7, .Title = "seven2", .ItemExt = "pdf"}};
    static const StackInfo stacks[] = {{.StackNo = 1, .CurPageNo = 3},
                                       {.StackNo = 2, .CurPageNo = 2}};
    // In a key the first number is the kind, 0 for an item and 1 for a stack, so this merges item
    // 6, stack 2 and item 7.
    static const ObjectKey merged[] = {{0, 6}, {1, 2}, {0, 7}};
    // One entry for each of the three pages of stack 1, using each page number once.
    static const std::int32_t newPages[] = {2, 3, 1};
    static const AnnBoxInfo boxes[] = {{.AnnType = 1}, {.AnnType = 4, .BoxString = "url"}};
    const auto busy = [](const char* name) {
        return "GetFirst..(),GetNext..()のループ中です。: " + std::string(name);
    };
    return {
        {"RegisterItem",
         [](CFolderDB& db) {
             // The record is built anew for every run, so that a repeated run starts from the same
             // input whatever the last one did to it.
             ItemInfo info{.Title = "new", .ItemExt = "pdf"};
             return db.RegisterItem(info);
         },
         "DBがオープンされていません。 : RegisterItem", "リードオンリーです。 : RegisterItem",
         busy("RegisterItem")},
        {"UnregisterItem of a page",
         [](CFolderDB& db) {
             // Item 3 is a page of the three-page stack 1, so a stack of two pages remains.
             UnstackResult result;
             return db.UnregisterItem(3, result);
         },
         "DBがオープンされていません。: UnregisterItem", "リードオンリーです。: UnregisterItem",
         busy("UnregisterItem")},
        {"UnregisterItem dissolving a stack",
         [](CFolderDB& db) {
             // Item 4 belongs to stack 2, which has only two pages. Taking one away leaves a
             // single page, and the stack has to be dissolved as well.
             UnstackResult result;
             return db.UnregisterItem(4, result);
         },
         "DBがオープンされていません。: UnregisterItem", "リードオンリーです。: UnregisterItem",
         busy("UnregisterItem")},
        {"UnstackAll", [](CFolderDB& db) { return db.UnstackAll(1); },
         "DBがオープンされていません。: UnstackAll", "リードオンリーです。: UnstackAll",
         busy("UnstackAll")},
        {"UnregisterStack", [](CFolderDB& db) { return db.UnregisterStack(2); },
         "DBがオープンされていません。: UnregisterStack", "リードオンリーです。: UnregisterStack",
         busy("UnregisterStack")},
        {"Unstack1 of a middle page",
         [](CFolderDB& db) {
             // The number is that of a stack and not of an item: stack 1 has three pages and stays
             // a stack, while stack 2 in the next case has two and is dissolved.
             UnstackResult result;
             return db.Unstack1(1, result);
         },
         "DBがオープンされていません。: Unstack1", "リードオンリーです。: Unstack1",
         busy("Unstack1")},
        {"Unstack1 dissolving a stack",
         [](CFolderDB& db) {
             UnstackResult result;
             return db.Unstack1(2, result);
         },
         "DBがオープンされていません。: Unstack1", "リードオンリーです。: Unstack1",
         busy("Unstack1")},
        {"MergeN",
         [](CFolderDB& db) {
             // Stack 2 already has the title T but is one of the merged documents, so its title
             // must not count as a clash with the new stack.
             StackInfo info{.StackTitle = "T"};
             return db.MergeN(info, merged);
         },
         "DBがオープンされていません。: MergeN", "リードオンリーです。: MergeN", busy("MergeN")},
        {"ReorderAll", [](CFolderDB& db) { return db.ReorderAll(1, newPages); },
         "DBがオープンされていません。: ReorderAll", "リードオンリーです。: ReorderAll",
         busy("ReorderAll")},
        {"SetAttribute",
         [](CFolderDB& db) { return db.SetAttribute(4, "new word", attribute::kKeyword); },
         "DBがオープンされていません。: SetAttribute", "リードオンリーです。: SetAttribute",
         busy("SetAttribute")},
        {"DupToThisItem",
         [](CFolderDB& db) {
             // Item 4 has a creator, a keyword, an annotation and a thumbnail, so the copy has
             // rows to write in several tables and more places to fail.
             std::int32_t itemNo = 0;
             return db.DupToThisItem(4, "copy", "pdf", itemNo);
         },
         "DBがオープンされていません。: DupToThisItem", "リードオンリーです。: DupToThisItem",
         busy("DupToThisItem")},
        {"SaveAnnBoxes", [](CFolderDB& db) { return db.SaveAnnBoxes(4, boxes); },
         "DBがオープンされていません。: SaveAnnBoxes", "リードオンリーです。: SaveAnnBoxes", ""},
        {"SetItemInfo", [](CFolderDB& db) { return db.SetItemInfo(items[0], 0x1); },
         "DBがオーブンされていません。: SetItemInfo MASK", "リードオンリーです。: SetItemInfo MASK",
         ""},
        {"SetItemInfoArray", [](CFolderDB& db) { return db.SetItemInfoArray(items, 0x1); },
         "DBがオーブンされていません。: SetItemInfo's MASK",
         "リードオンリーです。: SetItemInfo's MASK", ""},
        {"SetStackInfo", [](CFolderDB& db) { return db.SetStackInfo(stacks[0], 0x800); },
         "DBがオーブンされていません。: SetStackInfo MASK",
         "リードオンリーです。: SetStackInfo MASK", ""},
        {"SetStackInfoArray", [](CFolderDB& db) { return db.SetStackInfoArray(stacks, 0x800); },
         "DBがオーブンされていません。: SetStackInfo's MASK",
         "リードオンリーです。: SetStackInfo's MASK", ""},
        {"SortFirst", [](CFolderDB& db) { return db.SortFirst(sortmask::kTitle); },
         "DBがオープンされていません。: SortFirst", "リードオンリーです。: SortFirst", ""},
    };
}

class FolderDbChangesTest : public FolderDbTest {
protected:
    void SetUp() override {
        FolderDbTest::SetUp();
        Seed(FolderStatements());
    }
};

TEST_F(FolderDbChangesTest, AClosedOrReadOnlyDatabaseIsNeverChanged) {
    // Taken while the folder is still writable, before anything is tried, and compared with the
    // state after all refusals.
    const auto before = Dump();
    Reopen(true);
    CFolderDB closed;
    for (const Operation& operation : ChangingOperations()) {
        EXPECT_EQ(operation.run(closed), fdb::kNotOpen) << operation.name;
        // Each object keeps its own last error, so the refusals of the closed and of the read-only
        // database can be checked side by side.
        EXPECT_EQ(closed.GetLastError().Message, operation.closedMessage) << operation.name;
        EXPECT_EQ(operation.run(db), fdb::kReadOnly) << operation.name;
        EXPECT_EQ(db.GetLastError().Message, operation.readOnlyMessage) << operation.name;
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(FolderDbChangesTest, NoRegistrationOrStackEditingWhileAnEnumerationIsOpen) {
    struct Enumeration {
        const char* name;
        std::function<std::int32_t(CFolderDB&)> first;
        std::function<std::int32_t(CFolderDB&)> post;
    };
    // The enumerations of single items, of all items and of pages are all closed by
    // PostSingleItem; only the one over stacks has a closing call of its own.
    const Enumeration enumerations[] = {
        {"stacks", [](CFolderDB& d) { return d.GetFirstStack(); },
         [](CFolderDB& d) { return d.PostStack(); }},
        {"single items", [](CFolderDB& d) { return d.GetFirstSingleItem(); },
         [](CFolderDB& d) { return d.PostSingleItem(); }},
        {"all items", [](CFolderDB& d) { return d.GetFirstItem(); },
         [](CFolderDB& d) { return d.PostSingleItem(); }},
        {"pages", [](CFolderDB& d) { return d.GetFirstPage(1); },
         [](CFolderDB& d) { return d.PostSingleItem(); }},
    };
    const auto before = Dump();
    for (const Enumeration& enumeration : enumerations) {
        ASSERT_EQ(enumeration.first(db), fdb::kOk) << enumeration.name;
        for (const Operation& operation : ChangingOperations()) {
            if (operation.busyMessage.empty()) continue;
            EXPECT_EQ(operation.run(db), fdb::kWrongState)
                << operation.name << " during " << enumeration.name;
            EXPECT_EQ(db.GetLastError().Message, operation.busyMessage);
        }
        // A result of kOk shows that the refused operations did not close the enumeration behind
        // the caller's back.
        EXPECT_EQ(enumeration.post(db), fdb::kOk);
    }
    EXPECT_EQ(Dump(), before);
    // The operations without a busy message must succeed during an enumeration. They do change the
    // folder, so this part comes after the comparison with the first dump.
    ASSERT_EQ(db.GetFirstSingleItem(), fdb::kOk);
    for (const Operation& operation : ChangingOperations()) {
        if (operation.busyMessage.empty()) {
            EXPECT_EQ(operation.run(db), fdb::kOk) << operation.name << " keeps no busy rule";
        }
    }
}

// For every operation the first statement is made to fail, then the second, and so on until a run
// gets through without meeting the fault. An operation of five statements is thus refused five
// times and succeeds on the sixth run.
TEST_F(FolderDbChangesTest, AFailingStatementLeavesTheDatabaseAsItWas) {
    for (const Operation& operation : ChangingOperations()) {
        // The operation before this one ended with a successful run, so all rows are removed and
        // written again to give each operation the same start.
        Seed(Join({{"DELETE FROM ItemMST", "DELETE FROM StackMST", "DELETE FROM CreatorMST",
                    "DELETE FROM KeywordMST", "DELETE FROM CommentMST", "DELETE FROM AnnBoxMST",
                    "DELETE FROM ThumbMST", "DELETE FROM SortTRN"},
                   FolderStatements()}));
        const auto before = Dump();
        int failures = 0;
        for (int n = 1;; ++n) {
            std::int32_t result = 0;
            bool fired = false;
            {
                // The fault must be gone before Dump runs, so that it cannot hit the reading.
                // Whether it fired has to be asked inside the block, while the object still
                // exists.
                ScopedStatementFault fault(n);
                result = operation.run(db);
                fired = fault.Fired();
            }
            // The operation needed fewer than n statements, so every one of them has been tried.
            // This is the only way out of the loop.
            if (!fired) {
                EXPECT_EQ(result, fdb::kOk) << operation.name << ": " << db.GetLastError().Message;
                break;
            }
            ++failures;
            EXPECT_EQ(result, fdb::kEngineError) << operation.name << ", statement " << n;
            EXPECT_EQ(Dump(), before) << operation.name << ", statement " << n;
        }
        // Guards the test itself: if the fault never fired, the loop would end on its first turn
        // without having tested a failure.
        EXPECT_GE(failures, 3) << operation.name;
        // An operation that changes nothing would pass all the comparisons above, so the
        // successful last run has to leave a difference.
        EXPECT_NE(Dump(), before) << operation.name << " changed the folder in the end";
    }
}

}  // namespace
