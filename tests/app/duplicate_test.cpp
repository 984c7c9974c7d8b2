// Duplicating in the current folder: the copy names (files and records that
// take a name, the text look-alikes, names too long on a character
// boundary, all names used up), the page a stack shows becoming a single
// item placed by the mode, whole stacks against the registration limit, a
// cancel part-way, and failures that leave the folder as it was.
#include "tests/app/copies_fixture.h"

namespace {

using testing_support::FakeCopyProgress;
using testing_support::ItemRow;
using testing_support::kToday;
using testing_support::ReadFile;

// Each あ takes three bytes in UTF-8, so the result is 3 * count bytes long. The length limit under
// test counts bytes, not characters.
std::string Kana(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "あ";
    return text;
}

// 188 bytes ending in a three-byte character: with "のコピー" exactly 200.
const std::string kTitle188 = "aa" + Kana(62);
// 1 + 66 * 3 = 199 bytes. The title itself is within 200, but the 12 bytes of "のコピー" would bring
// the copy's to 211.
const std::string kTitle199 = "a" + Kana(66);
// 2 + 66 * 3 = 200 bytes, a title that fills the limit before a suffix is added.
const std::string kTitle200 = "aa" + Kana(66);

// The 999 names a copy of "Scan" can try: the plain one without a number, then その2 to その999. They
// are given as files without records, because a file alone is enough to take a name.
std::vector<std::string> UsedUpFiles() {
    std::vector<std::string> files{"Scanのコピー.TIF"};
    for (int n = 2; n <= 999; ++n)
        files.push_back("Scanのコピーその" + std::to_string(n) + ".TIF");
    return files;
}

// One source item with what else stands in its folder, and either the expected copy or the
// expected refusal. An empty `copy` selects the refusal checks, so a case fills in `copy` or
// `message`, not both.
struct NameCase {
    const char* name;
    std::string title;
    std::string ext;
    std::string textExt;
    std::vector<std::string> rows;   // more rows (ItemNo from 2)
    std::vector<std::string> files;  // more files
    std::string copy;                // the copy's title; empty when refused
    std::string message;             // when refused
};

// GoogleTest finds this overload through the namespace of NameCase and prints the case by its name
// instead of dumping the bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyNameTest : public testing_support::CopiesTest,
                     public ::testing::WithParamInterface<NameCase> {};

// Item 1 is the source and comes first in both lists, so files[0] is its image and files[1], when
// the case has a text, is that text. The case's own rows and files follow. DuplicateItem returns
// true when it stopped, which turns the two outcomes into two separate sets of checks.
TEST_P(CopyNameTest, TheCopyTakesTheFirstFreeNameOrNothingHappens) {
    const NameCase& c = GetParam();
    std::vector<std::string> rows{ItemRow(1, c.title, c.ext, 0)};
    std::vector<std::string> files{c.title + "." + c.ext};
    // A text is a second file named after the whole image name, as in "Scan.TIF.TXT". The record
    // points to it through TextExt, so both are set up together.
    if (!c.textExt.empty()) {
        rows.push_back("UPDATE ItemMST SET TextExt = '" + c.textExt + "' WHERE ItemNo = 1");
        files.push_back(files[0] + "." + c.textExt);
    }
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    files.insert(files.end(), c.files.begin(), c.files.end());
    const std::string folder = Folder("docs", rows, files);
    Open(folder);
    // The snapshots are taken after opening, so whatever opening does to the folder does not count
    // as a change made by the duplicate.
    const std::vector<std::string> filesBefore = Files(folder);
    const std::vector<std::string> tablesBefore = Tables(folder);

    const bool stopped = document.DuplicateItem(nullptr, IndexOf(c.title + "." + c.ext),
                                                CopyPlacement::NoPosition, true, true);

    // A refusal has to be told exactly once and must leave both the files and the tables as they
    // were, so nothing may be written before a free name is found.
    if (c.copy.empty()) {
        EXPECT_TRUE(stopped);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(Files(folder), filesBefore);
        EXPECT_EQ(Tables(folder), tablesBefore);
        return;
    }
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(Messages().empty());
    const std::string page = c.copy + "." + c.ext;
    // The new record has the highest ItemNo, so it comes first in descending order. The second
    // column is 1 when the copy belongs to no stack, whether StackNo is null or 0. The first case
    // gives "Scanのコピー.TIF|1|" followed by today's date.
    EXPECT_EQ(Rows(folder,
                   "SELECT ItemTitle, StackNo IS NULL OR StackNo = 0, LastModifiedDate "
                   "FROM ItemMST ORDER BY ItemNo DESC LIMIT 1"),
              std::vector<std::string>{page + "|1|" + std::to_string(kToday)});
    // The content of a fixture file is its own name, so a true copy reads as the source's name,
    // not as its own.
    EXPECT_EQ(ReadFile(platform::JoinPath(folder, page)), files[0]);
    if (!c.textExt.empty()) {
        EXPECT_EQ(ReadFile(platform::JoinPath(folder, page + "." + c.textExt)), files[1]);
    }
    // The copy is appended to the holder, so the entries before it keep their indexes.
    EXPECT_EQ(document.Holder().GetAt(document.Holder().GetSize() - 1).Name, page);
}

// Names are compared without regard to case, against files as well as records. A candidate is also
// passed over when texts would clash: the text of "Scanのコピー.TIF" would be "Scanのコピー.TIF.TXT",
// which is item 2's own file, and "memo.docのコピー.TXT" would be the text of the item "memo.docのコピー".
// Lengths count the bytes of the title without its extension: 188 + 12 is 200 and fits, while the
// second copy adds the 7 bytes of その2 and makes 207.
INSTANTIATE_TEST_SUITE_P(
    Names, CopyNameTest,
    ::testing::Values(
        NameCase{"FirstCopy", "Scan", "TIF", "", {}, {}, "Scanのコピー", ""},
        NameCase{"SecondCopy",
                 "Scan",
                 "TIF",
                 "",
                 {ItemRow(2, "Scanのコピー", "TIF", 0)},
                 {"Scanのコピー.TIF"},
                 "Scanのコピーその2",
                 ""},
        NameCase{"ARecordInOtherCase",
                 "Scan",
                 "TIF",
                 "",
                 {ItemRow(2, "scanのコピー", "tif", 0)},
                 {},
                 "Scanのコピーその2",
                 ""},
        NameCase{"ALeftoverFileWithoutRecord",
                 "Scan",
                 "TIF",
                 "",
                 {},
                 {"Scanのコピー.TIF"},
                 "Scanのコピーその2",
                 ""},
        NameCase{"ALeftoverFileUnderTheTextsName",
                 "Scan",
                 "TIF",
                 "TXT",
                 {},
                 {"Scanのコピー.TIF.TXT"},
                 "Scanのコピーその2",
                 ""},
        NameCase{"AnItemWhoseFileWouldBeTheCopysText",
                 "Scan",
                 "TIF",
                 "",
                 {ItemRow(2, "Scanのコピー.TIF", "TXT", 0)},
                 {},
                 "Scanのコピーその2",
                 ""},
        NameCase{"ATextItemWhoseCopyWouldBeAnItemsText",
                 "memo.doc",
                 "TXT",
                 "",
                 {"INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt) "
                  "VALUES(2, 'memo.docのコピー', 'docのコピー')"},
                 {},
                 "memo.docのコピーその2",
                 ""},
        NameCase{"A188ByteTitleFillsTheTwoHundredBytes",
                 kTitle188,
                 "TIF",
                 "TXT",
                 {},
                 {},
                 kTitle188 + "のコピー",
                 ""},
        NameCase{"TheSecondCopyOfA188ByteTitleIsTooLong",
                 kTitle188,
                 "TIF",
                 "",
                 {},
                 {kTitle188 + "のコピー.TIF"},
                 "",
                 "複製するにはファイル名が長すぎます。"},
        NameCase{"A199ByteTitleIsTooLong",
                 kTitle199,
                 "TIF",
                 "",
                 {},
                 {},
                 "",
                 "複製するにはファイル名が長すぎます。"},
        NameCase{"A200ByteTitleIsTooLong",
                 kTitle200,
                 "TIF",
                 "",
                 {},
                 {},
                 "",
                 "複製するにはファイル名が長すぎます。"},
        NameCase{
            "AllNamesUsedUp", "Scan", "TIF", "", {}, UsedUpFiles(), "", "複製に失敗しました。"}),
    [](const auto& info) { return std::string(info.param.name); });

class DuplicateTest : public testing_support::CopiesTest {
protected:
    // A stack "S" of three pages (items 1 to 3, showing page 2) at (100, 50),
    // and `singles` single items without files.
    std::string StackFolder(int singles) {
        // Page 2 is the shown page and the one page with a text, so a duplicate of the shown page
        // has to carry two files. Pages 1 and 3 let a test see that the right page was taken.
        std::vector<std::string> rows = store_testing::StackStatements(1, "S", 2, {1, 2, 3});
        rows.push_back("UPDATE StackMST SET StackPosX = 100, StackPosY = 50");
        rows.push_back("UPDATE ItemMST SET TextExt = 'TXT' WHERE ItemNo = 2");
        // The query starts from a fixed row 10, so it would add one item even for zero singles;
        // the condition prevents that. For 494 singles the items are numbered 10 to 503, clear of
        // the stack's items 1 to 3.
        if (singles > 0) {
            rows.push_back(
                "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(9 + singles) +
                ") INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt) "
                "SELECT i, 'x' || i || '.jpg', 'jpg' FROM n");
        }
        return Folder("docs", rows, {"S-1.jpg", "S-2.jpg", "S-2.jpg.TXT", "S-3.jpg"});
    }
};

// The position is written as the query returns it, "x,y". The source stack stands at (100, 50).
struct PlacementCase {
    CopyPlacement placement;
    const char* position;
};

class PlacementTest : public DuplicateTest, public ::testing::WithParamInterface<PlacementCase> {};

// A stack has no file of its own, so DuplicateItem takes the page it shows. That is page 2 here,
// and the copy is "S-2のコピー.jpg", a document outside the stack.
TEST_P(PlacementTest, TheShownPageOfAStackBecomesASingleItemPlacedByTheMode) {
    const std::string folder = StackFolder(0);
    Open(folder);

    EXPECT_FALSE(document.DuplicateItem(nullptr, IndexOf("S"), GetParam().placement, true, true));

    // Item numbers go on from the highest in the folder, so the copy of a page from items 1 to 3
    // is item 4. StackNo and PageNo must be empty or 0, otherwise the copy would still count as a
    // page of a stack.
    EXPECT_EQ(Rows(folder,
                   "SELECT ItemNo, ItemTitle, TextExt, SingleItemPosX || ',' || "
                   "SingleItemPosY, IFNULL(StackNo, 0), IFNULL(PageNo, 0) FROM ItemMST "
                   "WHERE ItemNo > 3"),
              std::vector<std::string>{"4|S-2のコピー.jpg|TXT|" + std::string(GetParam().position) +
                                       "|0|0"});
    EXPECT_EQ(Files(folder),
              (std::vector<std::string>{"S-1.jpg", "S-2.jpg", "S-2.jpg.TXT", "S-2のコピー.jpg",
                                        "S-2のコピー.jpg.TXT", "S-3.jpg"}));
    // The stack is the only entry before the command, at index 0, so the new cell is number 1. It
    // is added first, then placed, and the extent is worked out last, when the cell has its place.
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"cell 1 item 4", "position new", "extent report"}));
    const ItemEntry& entry = document.Holder().GetAt(1);
    EXPECT_EQ(entry.Key(), (ObjectKey{ObjectKey::kItem, 4}));
    EXPECT_GE(entry.ThumbSizeX, ItemEntry::kMinThumbSide);
    EXPECT_EQ(entry.LastModifiedDate, kToday);
}

// Without a position the copy is stored at 0,0. The other modes start from the stack's place: 100
// + 1 and 50 for the right, 100 + 20 and 50 + 20 for below right.
INSTANTIATE_TEST_SUITE_P(Modes, PlacementTest,
                         ::testing::Values(PlacementCase{CopyPlacement::NoPosition, "0,0"},
                                           PlacementCase{CopyPlacement::RightOfSource, "101,50"},
                                           PlacementCase{CopyPlacement::BelowRightOfSource,
                                                         "120,70"}),
                         [](const auto& info) {
                             return "Mode" + std::to_string(static_cast<int>(info.param.placement));
                         });

// The log holds the calls the windows must get, in order. An empty log means that the pane is not
// touched at all.
struct PaneCase {
    const char* name;
    PaneMode mode;
    bool autoSort;
    bool addToPane;
    bool rearrange;
    std::vector<std::string> log;
};

void PrintTo(const PaneCase& c, std::ostream* os) {
    *os << c.name;
}

class PaneFollowTest : public DuplicateTest, public ::testing::WithParamInterface<PaneCase> {};

// The mode and the sort setting are in place before the folder opens. The stack is the sole entry,
// at index 0, so the holder grows to 2 when the copy is added and stays at 1 when it is not.
TEST_P(PaneFollowTest, TheActivePaneGetsTheCopyAndReflowsAsAsked) {
    const PaneCase& c = GetParam();
    document.SetPaneMode(c.mode);
    windows.thumbnails.autoSort = c.autoSort;
    Open(StackFolder(0));

    EXPECT_FALSE(
        document.DuplicateItem(nullptr, 0, CopyPlacement::NoPosition, c.addToPane, c.rearrange));

    EXPECT_EQ(windows.log, c.log);
    EXPECT_EQ(document.Holder().GetSize(), c.addToPane ? 2 : 1);
}

// The thumbnails' sort setting decides between arranging the cells and working out the extent
// only. The list does not depend on it: its case has the setting off and its rows are sorted all
// the same. "NotAdded" asks for a reflow, yet without a new cell nothing is done.
INSTANTIATE_TEST_SUITE_P(
    Panes, PaneFollowTest,
    ::testing::Values(PaneCase{"ThumbnailsArrangedInThePresentOrder",
                               PaneMode::Thumbnails,
                               true,
                               true,
                               true,
                               {"cell 1 item 4", "position new", "arrange 13 report"}},
                      PaneCase{"ThumbnailsWhereTheyStand",
                               PaneMode::Thumbnails,
                               false,
                               true,
                               true,
                               {"cell 1 item 4", "position new", "extent report"}},
                      PaneCase{"ListRowsSortedByTheirColumn",
                               PaneMode::List,
                               false,
                               true,
                               true,
                               {"row 1 item 4", "sort -1 report"}},
                      PaneCase{
                          "NoReflow", PaneMode::Thumbnails, true, true, false, {"cell 1 item 4"}},
                      PaneCase{"NotAdded", PaneMode::List, false, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DuplicateTest, ADuplicateWhoseFileCopyFailsLeavesNoRecordAndNoPartialFile) {
    const std::string folder = StackFolder(0);
    Open(folder);
    // The text goes away after the folder was opened, so the record still names it and the failure
    // comes while files are being copied, not at opening.
    ASSERT_EQ(DeleteFileForce(folder + "/S-2.jpg.TXT"), 0);
    const std::vector<std::string> files = Files(folder);
    const std::vector<std::string> tables = Tables(folder);

    EXPECT_TRUE(
        document.DuplicateItem(nullptr, IndexOf("S"), CopyPlacement::NoPosition, true, true));

    EXPECT_EQ(Files(folder), files);
    EXPECT_EQ(Tables(folder), tables);
    // The message names the text's copy, the file that could not be made. The comparison of the
    // files above shows that no copy of the image stays behind.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(
        Messages()[0].starts_with("複製に失敗しました。\n" + folder + "/S-2のコピー.jpg.TXT"));
    EXPECT_TRUE(windows.log.empty());
}

// Each page is copied under its own title with the suffix, and the pages are then joined in a new
// stack with the source's page order and shown page. The stack's title gets the suffix by itself,
// so "S" becomes "Sのコピー" while its pages stay "S-1のコピー.jpg" and so on.
TEST_F(DuplicateTest, AStackIsDuplicatedPageByPageUnderItsCopyTitle) {
    const std::string folder = StackFolder(0);
    Open(folder);
    FakeCopyProgress progress;

    EXPECT_FALSE(
        document.DuplicateStack(&progress, IndexOf("S"), CopyPlacement::RightOfSource, true, true));

    // The source row keeps its date of 0; the copy alone is stamped with today. The placement
    // moves the stack from 100,50 to 101,50, not its pages.
    EXPECT_EQ(Rows(folder,
                   "SELECT StackNo, StackTitle, CurPageNo, StackPosX || ',' || StackPosY, "
                   "LastModifiedDate FROM StackMST ORDER BY StackNo"),
              (std::vector<std::string>{"1|S|2|100,50|0",
                                        "2|Sのコピー|2|101,50|" + std::to_string(kToday)}));
    EXPECT_EQ(
        Rows(folder, "SELECT ItemTitle, PageNo FROM ItemMST WHERE StackNo = 2 ORDER BY PageNo"),
        (std::vector<std::string>{"S-1のコピー.jpg|1", "S-2のコピー.jpg|2", "S-3のコピー.jpg|3"}));
    // Progress is told before each page with the page's place in the total, then once for the
    // stack and once for the display, so three pages give five texts.
    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{"S-1.jpg | 文書「 S 」：全 3 ファイル中 1 ファイル目",
                                        "S-2.jpg | 文書「 S 」：全 3 ファイル中 2 ファイル目",
                                        "S-3.jpg | 文書「 S 」：全 3 ファイル中 3 ファイル目",
                                        "S | スタック処理中", " | 表示更新処理中"}));
    // The copied pages are items 4, 5 and 6. Page 2 is the shown one, so the new cell stands for
    // stack 2 with item 5.
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"cell 1 stack 2 item 5", "position new", "extent report"}));
}

// The count of records includes the three pages of the stack, since each page is a record of its
// own.
struct LimitCase {
    int records;  // in the folder before
    bool stopped;
    int after;
};

class StackLimitTest : public DuplicateTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(StackLimitTest, AThreePageStackFitsUpToTheRegistrationLimit) {
    const LimitCase& c = GetParam();
    // StackFolder adds the three pages itself, so they are taken off here: 497 records need 494
    // singles.
    const std::string folder = StackFolder(c.records - 3);
    Open(folder);

    EXPECT_EQ(
        document.DuplicateStack(nullptr, IndexOf("S"), CopyPlacement::NoPosition, false, false),
        c.stopped);

    EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM ItemMST"),
              std::vector<std::string>{std::to_string(c.after)});
    EXPECT_TRUE(windows.log.empty());
    EXPECT_EQ(Messages(),
              c.stopped ? std::vector<std::string>{"データの登録は、各フォルダ 500 件までです。"}
                        : std::vector<std::string>{});
}

// The whole stack is measured against the limit: 497 + 3 is 500 and fits, 498 + 3 is 501 and is
// refused. The count then stays 498, although two pages would still have found room.
INSTANTIATE_TEST_SUITE_P(Records, StackLimitTest,
                         ::testing::Values(LimitCase{497, false, 500}, LimitCase{498, true, 498}),
                         [](const auto& info) {
                             return "In" + std::to_string(info.param.records) + "Records";
                         });

// With 3 the fake lets two pages through before it cancels. The call returns true as stopped, but
// the pages already copied are kept and joined.
TEST_F(DuplicateTest, CancellingAfterTheSecondPageLeavesATwoPageStackCopy) {
    const std::string folder = StackFolder(0);
    Open(folder);
    FakeCopyProgress progress(3);

    EXPECT_TRUE(
        document.DuplicateStack(&progress, IndexOf("S"), CopyPlacement::NoPosition, true, true));

    // The shown page is still 2, because page 2 was among the copied ones; the cell therefore
    // shows item 5.
    EXPECT_EQ(Rows(folder, "SELECT StackTitle, CurPageNo FROM StackMST WHERE StackNo = 2"),
              std::vector<std::string>{"Sのコピー|2"});
    EXPECT_EQ(
        Rows(folder, "SELECT ItemTitle, PageNo FROM ItemMST WHERE StackNo = 2 ORDER BY PageNo"),
        (std::vector<std::string>{"S-1のコピー.jpg|1", "S-2のコピー.jpg|2"}));
    EXPECT_EQ(windows.log.front(), "cell 1 stack 2 item 5");
}

// With 2 the fake lets one page through. One page makes no stack, so the copy stays a single item
// and the source is still the only stack.
TEST_F(DuplicateTest, CancellingDuringTheSecondPageLeavesOneSingleItemAndRebuildsThePane) {
    const std::string folder = StackFolder(0);
    Open(folder);
    FakeCopyProgress progress(2);

    EXPECT_TRUE(
        document.DuplicateStack(&progress, IndexOf("S"), CopyPlacement::NoPosition, true, true));

    EXPECT_EQ(Rows(folder, "SELECT COUNT(*) FROM StackMST"), std::vector<std::string>{"1"});
    EXPECT_EQ(Rows(folder, "SELECT ItemTitle FROM ItemMST WHERE ItemNo > 3"),
              std::vector<std::string>{"S-1のコピー.jpg"});
    // The log starts with switching redraw off, not with a new cell, because the pane is filled
    // again from the folder instead of getting one cell.
    EXPECT_EQ(windows.log.front(), "redraw off");
    EXPECT_EQ(document.Holder().GetSize(), 2);
    EXPECT_EQ(document.Holder().GetAt(1).Name, "S-1のコピー.jpg");
}

// `rows` are statements run on the folder's database and `removed` are files deleted, both before
// the folder is opened. A case that renames the stack must give the new title in stackTitle, since
// the test looks the stack up by it.
struct PartWayCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> removed;  // files taken away
    const char* message;               // how it begins
    std::string stackTitle = "S";
};

void PrintTo(const PartWayCase& c, std::ostream* os) {
    *os << c.name;
}

class PartWayTest : public DuplicateTest, public ::testing::WithParamInterface<PartWayCase> {};

TEST_P(PartWayTest, AStackDuplicateFailingPartWayRemovesThePagesItCopied) {
    const PartWayCase& c = GetParam();
    const std::string folder = StackFolder(0);
    for (const std::string& file : c.removed)
        ASSERT_EQ(DeleteFileForce(folder + "/" + file), 0);
    store_testing::Execute(folder + "/info.mdb", c.rows);
    Open(folder);
    // Taken once the case has damaged the folder, so a file it removed is not expected back.
    const std::vector<std::string> files = Files(folder);
    const std::vector<std::string> tables = Tables(folder);

    EXPECT_TRUE(document.DuplicateStack(nullptr, IndexOf(c.stackTitle), CopyPlacement::NoPosition,
                                        true, true));

    EXPECT_EQ(Files(folder), files);
    EXPECT_EQ(Tables(folder), tables);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].starts_with(c.message)) << Messages()[0];
    EXPECT_TRUE(windows.log.empty());
}

// In the first two cases the third page stops the command, so the copies of pages 1 and 2 have to
// be removed together with their records. The second takes S-3.jpg away because the renamed record
// no longer refers to it. In the last the page names would fit and the stack's title alone is too
// long.
INSTANTIATE_TEST_SUITE_P(
    Failures, PartWayTest,
    ::testing::Values(
        PartWayCase{"ACopyFailsAtTheThirdPage", {}, {"S-3.jpg"}, "複製に失敗しました。\n"},
        PartWayCase{"TheThirdPagesNameIsTooLong",
                    {"UPDATE ItemMST SET ItemTitle = '" + kTitle199 + ".jpg' WHERE ItemNo = 3"},
                    {"S-3.jpg"},
                    "複製するにはファイル名が長すぎます。"},
        PartWayCase{"TheStackTitleIsTooLong",
                    {"UPDATE StackMST SET StackTitle = '" + kTitle199 + "'"},
                    {},
                    "複製するにはスタックタイトル名が長すぎます。",
                    kTitle199}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
