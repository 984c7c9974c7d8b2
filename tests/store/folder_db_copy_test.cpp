// Copies of documents between two open folder databases and within one:
// new numbers, the rows that go along, refusals, clashes and failures that
// leave both folders as they were, and moves that take the document out of
// its source.
#include <gtest/gtest.h>

#include <functional>

#include "store/engine_error.h"
#include "store/folder_db.h"
#include "store/result_codes.h"
#include "store/sql_fault.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using store_testing::FolderDbTest;
using store_testing::Join;
using store_testing::SingleItemStatement;
using store_testing::StackStatements;

// Stack 1 "S" whose pages 1, 2, 3 are items 3, 2, 1; stack 2 "T" of items 4
// and 5; single item 6. Items 1, 2 and 6 carry words (in their stored form),
// annotations and thumbnails.
std::vector<std::string> SourceStatements() {
    // The updates derive each item's values from its number, so a row copied from the wrong item
    // is noticed: item 2 gets ImageLevel 2, date 20240102 and position 20. Its annotations are
    // inserted as second, third, first with the IDs 1, 3 and 0, so their order follows the ID and
    // not the insertion. The thumbnail of item 6 has no date, which tries a NULL.
    return Join({StackStatements(1, "S", 2, {3, 2, 1}),
                 StackStatements(2, "T", 1, {4, 5}),
                 {SingleItemStatement(6, "six"),
                  "UPDATE ItemMST SET ImageLevel = ItemNo, TextExt = 'TXT', OfficialDate = "
                  "20240100 + ItemNo, SingleItemPosX = 10 * ItemNo",
                  "UPDATE StackMST SET OfficialDate = 20230101, StackPosX = 7, StackPosY = 8",
                  "INSERT INTO CreatorMST VALUES(2, 'c' || char(1) || '2'), (6, 'c6')",
                  "INSERT INTO KeywordMST VALUES(2, 'k2'), (1, 'k1')",
                  "INSERT INTO CommentMST VALUES(6, 'm' || char(2) || '6')",
                  "INSERT INTO AnnBoxMST(ID, ItemNo, AnnType, BoxLeft, FontItalic, BoxString) "
                  "VALUES(1, 2, 3, 30, 1, 'second'), (2, 6, 0, 60, 0, 'six'), "
                  "(3, 2, 1, 10, 0, 'third'), (0, 2, 4, 20, 1, 'first')",
                  "INSERT INTO ThumbMST VALUES(1, 45000.25, 80, 90, X'0102'), "
                  "(2, 45001.5, 81, 91, X'0203'), (6, NULL, 86, 96, X'06')"}});
}

// Empties every document table of a folder.
const std::vector<std::string> kEmptied{"DELETE FROM ItemMST",    "DELETE FROM StackMST",
                                        "DELETE FROM CreatorMST", "DELETE FROM KeywordMST",
                                        "DELETE FROM CommentMST", "DELETE FROM AnnBoxMST",
                                        "DELETE FROM ThumbMST"};

// Everything stored for one item but its number and place in a stack: its
// row, its words, its annotations in their order and its thumbnail.
std::vector<std::string> Footprint(const std::string& file, int itemNo) {
    // The item number is used only in the conditions and never selected, so that the footprint of
    // an original and of its copy can be compared directly although their numbers differ.
    const std::string item = std::to_string(itemNo);
    std::vector<std::string> rows;
    // The fixed words creator, keyword and comment mark the table a row came from, so a word that
    // lands in the wrong table is not taken for the right one. Annotation IDs only set the order,
    // since a copy may get others.
    for (const std::string& query : {
             "SELECT ItemTitle, ItemExt, ImageLevel, OLELevel, FullTextLevel, TextExt, "
             "OfficialDate, LastModifiedDate, LastAccessedDate, SingleItemPosX, "
             "SingleItemPosY FROM ItemMST WHERE ItemNo = " +
                 item,
             "SELECT 'creator', Creator FROM CreatorMST WHERE ItemNo = " + item,
             "SELECT 'keyword', Keyword FROM KeywordMST WHERE ItemNo = " + item,
             "SELECT 'comment', Comment FROM CommentMST WHERE ItemNo = " + item,
             "SELECT AnnType, BoxLeft, FontItalic, BoxString FROM AnnBoxMST WHERE ItemNo = " +
                 item + " ORDER BY ID",
             "SELECT ThumbDateTime, ThumbSizeX, ThumbSizeY, hex(ThumbData) FROM ThumbMST "
             "WHERE ItemNo = " +
                 item,
         }) {
        const auto found = store_testing::Rows(file, query);
        // A table without a row for the item adds nothing, so a row that was lost or added changes
        // the length of the list.
        rows.insert(rows.end(), found.begin(), found.end());
    }
    return rows;
}

// The source folder is the fixture's; a second folder receives the copies.
class FolderDbCopyTest : public FolderDbTest {
protected:
    // The fixture prepares and fills the source first. The second folder needs the template's
    // database in place before OpenTarget can open it.
    void SetUp() override {
        FolderDbTest::SetUp();
        Seed(SourceStatements());
        store_testing::CopyTemplateInto(target.path());
        OpenTarget();
    }
    // Can be called whether the target is open or not, since an open one is closed first. This is
    // also how a test switches between read-only and writable.
    void OpenTarget(bool readOnly = false) {
        if (targetDb.IsOpen()) {
            ASSERT_EQ(targetDb.CloseFolder(), fdb::kOk);
        }
        ASSERT_EQ(targetDb.OpenFolder(target.path(), readOnly ? 1 : 0), fdb::kOk);
    }
    // The statements go straight to the file, so the object is closed meanwhile. The target must
    // be open on entry, because closing it is expected to succeed.
    void SeedTarget(const std::vector<std::string>& statements) {
        ASSERT_EQ(targetDb.CloseFolder(), fdb::kOk);
        store_testing::Execute(targetFile, statements);
        OpenTarget();
    }
    // Reads from both files while both objects are closed.
    template <typename Read>
    auto WhileBothClosed(Read read) {
        // The target is closed here and the source by WhileClosed, which runs the reading in
        // between. Afterwards the target is open for writing, even if it was read-only before, and
        // an enumeration that was open on it is gone.
        EXPECT_EQ(targetDb.CloseFolder(), fdb::kOk);
        auto result = WhileClosed([&] { return read(); });
        OpenTarget();
        return result;
    }
    std::vector<std::string> TargetDump() {
        return WhileBothClosed([&] { return store_testing::DumpDocumentTables(targetFile); });
    }
    std::vector<std::string> SourceFootprint(int itemNo) {
        return WhileBothClosed([&] { return Footprint(file, itemNo); });
    }
    std::vector<std::string> TargetFootprint(int itemNo) {
        return WhileBothClosed([&] { return Footprint(targetFile, itemNo); });
    }
    std::vector<std::string> TargetQuery(const std::string& sql) {
        return WhileBothClosed([&] { return store_testing::Rows(targetFile, sql); });
    }

    // The order of these members matters: targetFile is built from target, and targetDb comes last
    // so that it is destroyed before the directory is removed.
    testing_support::TempDir target;
    const std::string targetFile = target / "info.mdb";
    CFolderDB targetDb;
};

// "StackNo/PageNo" of an item, or "single".
std::string PlaceQuery(int itemNo) {
    // Joining text with NULL gives NULL in SQL, so an item without a stack falls through to the
    // word single. Item 2 of the source gives 1/2.
    return "SELECT Coalesce(StackNo || '/' || PageNo, 'single') FROM ItemMST WHERE ItemNo = " +
           std::to_string(itemNo);
}

TEST_F(FolderDbCopyTest, DupToCopiesADocumentWithItsRowsUnderNewNumbers) {
    // An item number in the target, the source item it must equal, and its expected place in the
    // form PlaceQuery returns.
    struct Copied {
        int itemNo;
        int original;
        std::string place;
    };
    struct Case {
        const char* name;
        std::vector<std::string> targetRows;
        // The kind is 0 for an item and 1 for a stack; the number is then an ItemNo or a StackNo.
        std::int32_t kind;
        std::int32_t number;
        ObjectKey key;
        std::vector<std::string> stack;  // the copy's StackMST row
        std::vector<Copied> items;
        int itemsAfter;  // in the target
    };
    // A copy gets the number after the highest one in the target. With stack 4 and items 9 and 10
    // there, the copied stack becomes 5 and its pages 3, 2, 1 become items 11, 12, 13 in page
    // order, five items in all. Into an empty folder the numbers start at 1. A page copied by
    // itself loses its place in a stack.
    const Case cases[] = {
        {"a stack into a folder up to stack 4 and item 10",
         StackStatements(4, "U", 1, {9, 10}),
         1,
         1,
         {1, 5},
         {"5|S|20230101|0|0|2|7|8"},
         {{11, 3, "5/1"}, {12, 2, "5/2"}, {13, 1, "5/3"}},
         5},
        {"a stack into an empty folder",
         {},
         1,
         2,
         {1, 1},
         {"1|T|20230101|0|0|1|7|8"},
         {{1, 4, "1/1"}, {2, 5, "1/2"}},
         2},
        {"a single item",
         {SingleItemStatement(3, "three")},
         0,
         6,
         {0, 4},
         {},
         {{4, 6, "single"}},
         2},
        {"a page, as a single item", {}, 0, 2, {0, 1}, {}, {{1, 2, "single"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is emptied before the case's own rows go in, as the expected numbers depend
        // on what is already there.
        SeedTarget(Join({kEmptied, c.targetRows}));
        const auto source = Dump();
        // None of the expected keys is 7, 7, so a key that DupTo did not set is noticed.
        ObjectKey key{7, 7};
        ASSERT_EQ(db.DupTo(c.kind, c.number, targetDb, key), fdb::kOk) << db.GetLastError().Message;
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(Dump(), source) << "the source is only read";
        // For a stack the title, the date, the current page and the position must come along. For
        // an item the same query must find nothing, which shows that no stack was made for it.
        EXPECT_EQ(TargetQuery("SELECT StackNo, StackTitle, OfficialDate, LastModifiedDate, "
                              "LastAccessedDate, CurPageNo, StackPosX, StackPosY FROM StackMST "
                              "WHERE StackNo = " +
                              std::to_string(key.Number)),
                  c.kind == 1 ? c.stack : std::vector<std::string>{});
        for (const Copied& item : c.items) {
            EXPECT_EQ(TargetFootprint(item.itemNo), SourceFootprint(item.original))
                << "item " << item.original;
            EXPECT_EQ(TargetQuery(PlaceQuery(item.itemNo)), std::vector<std::string>{item.place});
        }
        // The total finds extra items, which the checks of the expected ones above would miss.
        EXPECT_EQ(TargetQuery("SELECT Count(*) FROM ItemMST"),
                  std::vector<std::string>{std::to_string(c.itemsAfter)});
    }
}

TEST_F(FolderDbCopyTest, DupToRefusals) {
    SeedTarget({SingleItemStatement(1, "kept")});
    CFolderDB closed;
    struct Case {
        const char* name;
        std::function<std::int32_t(ObjectKey&)> call;
        std::int32_t code;
        std::string message;
        // The error is kept by the object that was called, so only the case that calls the closed
        // source has to name another one.
        const CFolderDB* reporter = nullptr;  // the fixture's when null
    };
    const Case cases[] = {
        {"into this same object", [&](ObjectKey& k) { return db.DupTo(0, 6, db, k); }, 20,
         "同一Folderが指定されました。: DupTo"},
        {"into a closed database", [&](ObjectKey& k) { return db.DupTo(0, 6, closed, k); }, 20,
         "移動先のDBがオープンされていません。: DupTo"},
        {"from a closed database", [&](ObjectKey& k) { return closed.DupTo(0, 6, targetDb, k); },
         40, "DBがオープンされていません。: DupTo", &closed},
        {"a stack that does not exist", [&](ObjectKey& k) { return db.DupTo(1, 9, targetDb, k); },
         10, "指定されたStackNo(9)が存在しません。: DupTo"},
        {"an item that does not exist", [&](ObjectKey& k) { return db.DupTo(0, 9, targetDb, k); },
         10, "指定されたItemNo(9)が存在しません。: DupTo"},
        {"into a folder being enumerated",
         [&](ObjectKey& k) {
             // The enumeration is opened and closed within the case, so the target is free again
             // for the next one. Closing it does not disturb the message, which is kept by the
             // source.
             EXPECT_EQ(targetDb.GetFirstSingleItem(), fdb::kOk);
             const std::int32_t result = db.DupTo(0, 6, targetDb, k);
             EXPECT_EQ(targetDb.PostSingleItem(), fdb::kOk);
             return result;
         },
         20, "移動先がGetFirst..(),GetNext..()のループ中です。: DupTo"},
        {"into a read-only folder",
         [&](ObjectKey& k) {
             // This case comes last because it leaves the target read-only, which would spoil the
             // cases that need it writable. The TargetDump after the loop opens it for writing
             // again.
             OpenTarget(true);
             return db.DupTo(0, 6, targetDb, k);
         },
         50, "移動先がリードオンリーです。: DupTo"},
    };
    const auto target = TargetDump();
    for (const Case& c : cases) {
        ObjectKey key{7, 7};
        EXPECT_EQ(c.call(key), c.code) << c.name;
        const CFolderDB& reporter = c.reporter != nullptr ? *c.reporter : db;
        EXPECT_EQ(reporter.GetLastError().Message, c.message) << c.name;
        // A refused copy must not touch the caller's key, so the preset 7, 7 has to survive every
        // case.
        EXPECT_EQ(key, (ObjectKey{7, 7})) << c.name;
    }
    EXPECT_EQ(TargetDump(), target);
    // DupTo only reads its source, so the same copy is allowed once the source is read-only and
    // the target is writable.
    Reopen(true);
    OpenTarget();
    ObjectKey key;
    EXPECT_EQ(db.DupTo(0, 6, targetDb, key), fdb::kOk) << "a read-only source can be copied from";
}

TEST_F(FolderDbCopyTest, AClashInDupToOrMoveToLeavesTheDestinationUnchanged) {
    struct Case {
        const char* name;
        std::vector<std::string> targetRows;
        std::int32_t kind;
        std::int32_t number;
    };
    // The clashes come after the copy has begun: a stack's second page, the
    // stack's own title, an item's name in other letter case.
    const Case cases[] = {
        {"a page's name", {SingleItemStatement(1, "S-2")}, 1, 1},
        {"a stack's title", StackStatements(1, "S", 1, {8, 9}), 1, 1},
        {"an item's name", {"INSERT INTO ItemMST(ItemNo, ItemTitle) VALUES(3, 'SIX.JPG')"}, 0, 6},
    };
    using Copy = std::int32_t (CFolderDB::*)(std::int32_t, std::int32_t, CFolderDB&, ObjectKey&);
    // MoveTo copies through DupTo first, so a clash is reported with both names, the inner one
    // before the outer.
    const std::pair<Copy, std::string> operations[] = {
        {&CFolderDB::DupTo, "DAOエラーです。: DupTo"},
        {&CFolderDB::MoveTo, "DAOエラーです。: DupTo:MoveTo"},
    };
    for (const Case& c : cases) {
        SeedTarget(c.targetRows);
        const auto target = TargetDump();
        const auto source = Dump();
        // Both operations run against the same rows without a new seed in between. That works only
        // because a clash leaves both folders as they were, which the dumps check after each one.
        for (const auto& [operation, message] : operations) {
            ObjectKey key;
            EXPECT_EQ((db.*operation)(c.kind, c.number, targetDb, key), fdb::kEngineError)
                << c.name;
            EXPECT_EQ(db.GetLastError().Message, message) << c.name;
            // Every engine failure returns kEngineError; the engine's own code tells a clash of
            // names from the others.
            EXPECT_EQ(db.GetLastError().EngineErrorCode, kEngineDuplicateKey) << c.name;
            EXPECT_EQ(TargetDump(), target) << c.name;
            EXPECT_EQ(Dump(), source) << c.name;
        }
    }
}

TEST_F(FolderDbCopyTest, MoveToTakesTheDocumentOutOfItsSource) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::int32_t number;
        std::vector<std::string> sourceLayout;  // items as ItemNo or StackNo/PageNo:ItemNo
        std::vector<std::string> targetPlaces;  // of items 1, 2, ...
    };
    // Lists the single items first by number, then the pages by stack and page. Page 1 of stack 1
    // holding item 3 reads 1/1:3.
    const std::string layout =
        "SELECT CASE WHEN StackNo IS NULL THEN ItemNo ELSE StackNo || '/' || PageNo || ':' || "
        "ItemNo END FROM ItemMST ORDER BY StackNo IS NOT NULL, StackNo, PageNo, ItemNo";
    // Moving item 5 leaves item 4 alone in stack 2, so the stack is dissolved and 4 appears as a
    // single item. Moving item 2 out of the middle of stack 1 closes the gap: item 1 goes from
    // page 3 to page 2 and reads 1/2:1.
    const Case cases[] = {
        {"a stack", 1, 1, {"6", "2/1:4", "2/2:5"}, {"1/1", "1/2", "1/3"}},
        {"a page of a two-page stack", 0, 5, {"4", "6", "1/1:3", "1/2:2", "1/3:1"}, {"single"}},
        {"a middle page", 0, 2, {"6", "1/1:3", "1/2:1", "2/1:4", "2/2:5"}, {"single"}},
        {"a single item", 0, 6, {"1/1:3", "1/2:2", "1/3:1", "2/1:4", "2/2:5"}, {"single"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The move before has taken a document out of the source, so both folders are set up
        // again. The empty target makes every moved document start at number 1.
        Seed(Join({kEmptied, SourceStatements()}));
        SeedTarget(kEmptied);
        // Has to be read before the move, which removes these rows from the source. For stack 1 it
        // is item 3, the first page, which becomes item 1 in the target.
        const auto moved = SourceFootprint(c.kind == 1 ? 3 : c.number);
        ObjectKey key;
        ASSERT_EQ(db.MoveTo(c.kind, c.number, targetDb, key), fdb::kOk)
            << db.GetLastError().Message;
        EXPECT_EQ(key, (ObjectKey{c.kind, 1}));
        EXPECT_EQ(Query(layout), c.sourceLayout);
        EXPECT_EQ(TargetFootprint(1), moved);
        for (std::size_t i = 0; i < c.targetPlaces.size(); ++i) {
            EXPECT_EQ(TargetQuery(PlaceQuery(static_cast<int>(i) + 1)),
                      std::vector<std::string>{c.targetPlaces[i]});
        }
        // The items whose rows must be gone from the source: all three pages for stack 1,
        // otherwise the one item that was moved.
        const std::string gone = c.kind == 1 ? "(1, 2, 3)" : "(" + std::to_string(c.number) + ")";
        // Adds up what is left in three tables, so a single 0 stands for all of them.
        EXPECT_EQ(Query("SELECT (SELECT Count(*) FROM CreatorMST WHERE ItemNo IN " + gone +
                        ") + (SELECT Count(*) FROM AnnBoxMST WHERE ItemNo IN " + gone +
                        ") + (SELECT Count(*) FROM ThumbMST WHERE ItemNo IN " + gone + ")"),
                  std::vector<std::string>{"0"})
            << "the moved document's rows left the source";
    }
}

// Messages that end in MoveTo alone come from its own checks of the source; those ending in
// DupTo:MoveTo come from the copy it starts with. In either case neither folder may change, which
// the two dumps at the end check for all refusals together.
TEST_F(FolderDbCopyTest, MoveToRefusals) {
    const auto target = TargetDump();
    const auto source = Dump();
    CFolderDB closed;
    ObjectKey key;
    EXPECT_EQ(closed.MoveTo(0, 6, targetDb, key), fdb::kNotOpen);
    EXPECT_EQ(closed.GetLastError().Message, "DBがオープンされていません。: MoveTo");
    EXPECT_EQ(db.MoveTo(0, 6, db, key), fdb::kWrongState);
    EXPECT_EQ(db.GetLastError().Message, "同一Folderが指定されました。: DupTo:MoveTo");
    // A move changes its source, so an enumeration open on the source is enough to refuse it.
    ASSERT_EQ(db.GetFirstStack(), fdb::kOk);
    EXPECT_EQ(db.MoveTo(0, 6, targetDb, key), fdb::kWrongState);
    EXPECT_EQ(db.GetLastError().Message, "GetFirst..(),GetNext..()のループ中です。: MoveTo");
    ASSERT_EQ(db.PostStack(), fdb::kOk);
    EXPECT_EQ(db.MoveTo(0, 9, targetDb, key), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message, "指定されたItemNo(9)が存在しません。: DupTo:MoveTo");
    // Unlike DupTo, which accepts a read-only source, a move has to remove the document afterwards
    // and is refused before anything is copied.
    Reopen(true);
    EXPECT_EQ(db.MoveTo(0, 6, targetDb, key), fdb::kReadOnly);
    EXPECT_EQ(db.GetLastError().Message, "リードオンリーです。: MoveTo");
    EXPECT_EQ(TargetDump(), target);
    EXPECT_EQ(Dump(), source);
}

// Every statement of a copy or a move fails in turn. A failed copy changes
// neither folder; a move whose removal fails leaves the copy in the
// destination and the document in its source, so nothing is ever lost.
TEST_F(FolderDbCopyTest, AFailingCopyOrMoveNeverLosesADocument) {
    using Copy = std::int32_t (CFolderDB::*)(std::int32_t, std::int32_t, CFolderDB&, ObjectKey&);
    const std::pair<const char*, Copy> operations[] = {{"DupTo", &CFolderDB::DupTo},
                                                       {"MoveTo", &CFolderDB::MoveTo}};
    const auto source = Dump();
    const auto target = TargetDump();
    ObjectKey key;
    // One undisturbed copy gives the picture of a complete destination, against which the failed
    // runs are compared below.
    ASSERT_EQ(db.DupTo(1, 1, targetDb, key), fdb::kOk);
    const auto copied = TargetDump();
    for (const auto& [name, operation] : operations) {
        bool removalFailed = false;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(name) + ", statement " + std::to_string(n));
            // A failed move can leave its copy in the destination, so both folders are put back
            // before each run. Otherwise the next copy would meet a clash of names instead of the
            // fault.
            Seed(Join({kEmptied, SourceStatements()}));
            SeedTarget(kEmptied);
            std::int32_t result = 0;
            bool fired = false;
            key = {7, 7};
            {
                // Ends before the dumps are taken, so the fault can only hit statements of the
                // copy or move itself.
                ScopedStatementFault fault(n);
                result = (db.*operation)(1, 1, targetDb, key);
                fired = fault.Fired();
            }
            if (!fired) {
                EXPECT_EQ(result, fdb::kOk) << db.GetLastError().Message;
                break;
            }
            EXPECT_EQ(result, fdb::kEngineError);
            EXPECT_EQ(Dump(), source);
            const auto now = TargetDump();
            // A complete copy after a failure means that the copying was finished and the removal
            // from the source failed. Otherwise the destination must be as empty as at the start;
            // a part of a copy matches neither and fails the test.
            if (now == copied) {
                removalFailed = true;
                EXPECT_EQ(db.GetLastError().Message, "DAOエラー: UnregisterStack:MoveTo");
                EXPECT_EQ(key, (ObjectKey{1, 1})) << "the key names the copy that stays";
            } else {
                EXPECT_EQ(now, target);
            }
        }
        // A failed DupTo must never leave a copy behind, while for MoveTo the failing removal must
        // have been met at least once, or that branch would have gone untested.
        EXPECT_EQ(removalFailed, std::string(name) == "MoveTo");
    }
}

TEST_F(FolderDbCopyTest, DupToThisItemCopiesAnItemAsASingleItemUnderANewName) {
    std::int32_t newItemNo = 0;
    ASSERT_EQ(db.DupToThisItem(2, "copy of two", "pdf", newItemNo), fdb::kOk)
        << db.GetLastError().Message;
    // The highest item number in the folder is 6, so the copy becomes item 7.
    EXPECT_EQ(newItemNo, 7);
    auto expected = WhileClosed([&] { return Footprint(file, 2); });
    // The first row of the footprint is the one from ItemMST. Everything in front of its text
    // extension is replaced by the new title, which is stored with its extension, the new
    // extension and the three levels. ImageLevel stays 2, as in item 2, and all that follows must
    // equal the original.
    expected[0].replace(0, expected[0].find("|TXT"), "copy of two.pdf|pdf|2|0|0");
    EXPECT_EQ(WhileClosed([&] { return Footprint(file, 7); }), expected);
    EXPECT_EQ(Query(PlaceQuery(7)), std::vector<std::string>{"single"});
    EXPECT_EQ(Query(PlaceQuery(2)), std::vector<std::string>{"1/2"}) << "the page stays";

    const auto before = Dump();
    EXPECT_EQ(db.DupToThisItem(9, "x", "pdf", newItemNo), fdb::kBadArgument);
    EXPECT_EQ(db.GetLastError().Message, "指定されたItemNoが存在しません。: DupToThisItem");
    // The new name would be COPY OF TWO.PDF, which differs from that of item 7 only in letter case
    // and therefore clashes.
    EXPECT_EQ(db.DupToThisItem(6, "COPY OF TWO", "PDF", newItemNo), fdb::kEngineError);
    EXPECT_EQ(db.GetLastError().Message, "DAOエラーです。: DupToThisItem");
    // Still the number from the successful copy: neither of the two failed calls has written to
    // it.
    EXPECT_EQ(newItemNo, 7);
    EXPECT_EQ(Dump(), before);
}

}  // namespace
