// The search runs over the fixture desktop: which documents each set of
// conditions finds, narrowing, cancelling, the enumeration, and the folders a
// run leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/app_folders.h"
#include "platform/paths.h"
#include "search/search_db.h"
#include "store/database_key.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_fault.h"
#include "tests/search/search_db_test_support.h"
#include "tests/search/search_fixture_desktop.h"
#include "tests/store/folder_db_test_support.h"
#include "tests/support/test_environment.h"

namespace {

using search::HitRecord;
using search_testing::EnumeratedHits;
using search_testing::FakeProgress;
using search_testing::SortedHits;
using Hits = std::vector<std::string>;

constexpr int kNoWords = 0;

// Adds to the fixture desktop what the runs share: both folds switched off, a progress object that
// can cancel, and helpers for setting words and collecting hits.
class SearchRunTest : public search_testing::FixtureDesktopTest {
protected:
    void SetUp() override {
        // The base setup comes first because the calls below need the `db` it prepares.
        FixtureDesktopTest::SetUp();
        ASSERT_TRUE(db.SetSearchParameter(0, 0, 100));
        // Only the address is handed over, so runs report into this member, and tests can set its
        // limits after the setup.
        db.SetProgress(&progress);
    }

    // A failed ASSERT leaves only this helper. It is recorded as a failure, but the calling test
    // goes on.
    void Words(int targets, std::vector<std::string> terms, int kind, bool exclude = false) {
        ASSERT_TRUE(db.SetStringCondition(targets, terms, kind, exclude)) << db.LastError();
    }

    // Uses EXPECT because a function that returns a value cannot use ASSERT. After a failed run it
    // still returns whatever hits are stored.
    Hits NewSearchHits() {
        EXPECT_TRUE(db.NewSearch(root, true)) << db.LastError();
        return SortedHits(db);
    }

    FakeProgress progress;
};

// Every document of the fixture, as a search without conditions finds it.
const Hits kEverything = {"F1 I1", "F1 I2", "F1 I6", "F1 S1", "F2 I1", "F2 I2", "F2 I3", "F2 I4",
                          "F2 I5", "F3 I3", "F3 I4", "F3 I5", "F3 I6", "F3 I7", "F3 S1", "F4 I1",
                          "F4 I2", "F4 S1", "F5 I1", "F5 I2", "F5 I3", "F5 I4"};

// The start of a database file of the Windows program.
std::string JetFileBytes() {
    // The length is given because the literal contains zero bytes: 4 + 15 + 1 = 20. Without it the
    // string would be empty.
    return std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4000, '\0');
}

// Keeps the order of `all`, so the result of filtering a sorted list can be compared with sorted
// hits directly.
Hits Without(const Hits& all, const Hits& removed) {
    Hits kept;
    for (const std::string& hit : all) {
        if (std::find(removed.begin(), removed.end(), hit) == removed.end()) kept.push_back(hit);
    }
    return kept;
}

// One row of the table below: a word condition, a date range, a file kind and the documents they
// must find together. The rows show the values of `kind`: 0 compares the whole text, 10 its
// beginning, 20 its end and 30 any part of it.
struct ConditionCase {
    const char* name;
    int targets;
    std::vector<std::string> terms;
    int kind;
    bool exclude;
    // Dates are numbers of the form yyyymmdd, so 20240131 is 31 January 2024 and comparing numbers
    // compares dates. Both bounds belong to the range.
    int dateKind;
    int from;
    int to;
    int fileKind;
    std::vector<std::string> extensions;
    Hits expected;  // sorted
};

using search::kDateAccessed;
using search::kDateModified;
using search::kDateNone;
using search::kDateOfficial;
using search::kFileAll;
using search::kFileImages;
using search::kFileListed;
using search::kFileNotImages;
namespace target = search::target;

// Sets only the word condition; no date kind and all file kinds leave the other two without
// effect.
ConditionCase Word(const char* name, int targets, std::vector<std::string> terms, int kind,
                   Hits expected, bool exclude = false) {
    return {name,     targets, std::move(terms),   kind, exclude, kDateNone, 0, 0,
            kFileAll, {},      std::move(expected)};
}

// Sets only the date range; without targets and terms the word condition lets every document
// through.
ConditionCase Dated(const char* name, int dateKind, int from, int to, Hits expected) {
    return {name, kNoWords, {}, 0, false, dateKind, from, to, kFileAll, {}, std::move(expected)};
}

// Sets only the file kind. The extensions matter for kFileListed; the other kinds are given an
// empty list.
ConditionCase Files(const char* name, int fileKind, std::vector<std::string> extensions,
                    Hits expected) {
    return {name,
            kNoWords,
            {},
            0,
            false,
            kDateNone,
            0,
            0,
            fileKind,
            std::move(extensions),
            std::move(expected)};
}

// Takes only the parameter interface from the test library, because SearchRunTest already derives
// from testing::Test and TestWithParam would bring in a second one.
class ConditionTable : public SearchRunTest, public testing::WithParamInterface<ConditionCase> {};

// Each set of conditions finds exactly its documents; a page that matches
// brings its whole stack, which counts once.
TEST_P(ConditionTable, FindsExactlyTheDocumentsThatMatch) {
    const ConditionCase& row = GetParam();
    // All three conditions are set for every row, including the neutral ones, so a row states its
    // search completely.
    Words(row.targets, row.terms, row.kind, row.exclude);
    ASSERT_TRUE(db.SetDateCondition(row.dateKind, row.from, row.to));
    ASSERT_TRUE(db.SetFileKindCondition(row.fileKind, row.extensions));
    EXPECT_EQ(NewSearchHits(), row.expected);
    EXPECT_EQ(db.GetHitCount(), static_cast<int>(row.expected.size()));
    EXPECT_TRUE(db.GetSkippedFolders().empty());
}

// Several rows guard against wildcards: with kind 10 the term "100%_" must find F2 I1 alone,
// though % and _ stand for other characters in an SQL LIKE pattern. Excluding rows start from all
// 22 documents: leaving out the three with 山田 as creator keeps 19. The official date 20240215 of
// stack F1 S1 lies between 20240131 and 20240301, so the stack is found by its own date.
INSTANTIATE_TEST_SUITE_P(
    Fixture, ConditionTable,
    testing::Values(
        Word("NoConditionsFindEverything", kNoWords, {}, 0, kEverything),
        // A title is stored with its extension, so "equal" and "ends with"
        // see the whole name.
        Word("TitleEqualsTheWholeName", target::kTitle, {"見積書.txt"}, 0, {"F1 I1"}),
        Word("TitleWithoutExtensionIsNoWholeName", target::kTitle, {"見積書"}, 0, {}),
        Word("TitleEqualsAStackTitle", target::kTitle, {"会議資料"}, 0, {"F1 S1"}),
        Word("TitleBeginsWith", target::kTitle, {"報告"}, 10, {"F3 S1"}),
        Word("TitleEndsWith", target::kTitle, {"達成.txt"}, 20, {"F2 I1", "F2 I2", "F2 I3"}),
        Word("TitleContainsEitherTerm", target::kTitle, {"旅費", "photo"}, 30, {"F1 I6", "F4 S1"}),
        Word("TitlePercentIsLiteral", target::kTitle, {"100%_"}, 10, {"F2 I1"}),
        Word("TitleAsciiCaseIgnored", target::kTitle, {"ABC"}, 10, {"F2 I4"}),
        Word("TitleFullWidthCaseKept", target::kTitle, {"ＡＢＣ"}, 10, {}),
        Word("TitleFullWidthItself", target::kTitle, {"ａｂｃ"}, 10, {"F2 I5"}),
        Word("CreatorEquals", target::kCreator, {"山田太郎"}, 0, {"F1 I1", "F4 I1"}),
        Word("CreatorEqualsIgnoringAsciiCase", target::kCreator, {"smith"}, 0, {"F1 I2"}),
        Word("CreatorContains", target::kCreator, {"山田"}, 30, {"F1 I1", "F3 I6", "F4 I1"}),
        Word("CreatorApostropheIsLiteral", target::kCreator, {"'"}, 30, {"F2 I4"}),
        Word("CreatorEqualsWithApostrophe", target::kCreator, {"o'brien"}, 0, {"F2 I4"}),
        Word("KeywordOnAPageSpreadsToTheStack", target::kKeyword, {"会議"}, 0, {"F1 S1"}),
        Word("KeywordPercentIsLiteral", target::kKeyword, {"%"}, 30, {"F2 I1"}),
        Word("KeywordBeginsWithPercent", target::kKeyword, {"50%"}, 10, {"F2 I1"}),
        Word("KeywordBracketsAreLiteral", target::kKeyword, {"[abc]"}, 30, {"F2 I4", "F2 I5"}),
        Word("KeywordStarQuestionHashAreLiteral", target::kKeyword, {"*?#"}, 30, {"F2 I4"}),
        Word("KeywordEndsWith", target::kKeyword, {"]y"}, 20, {"F2 I5"}),
        Word("CommentUnderscoreIsLiteral", target::kComment, {"_"}, 30, {"F2 I1"}),
        Word("CommentEqualsWithUnderscore", target::kComment, {"a_b"}, 0, {"F2 I1"}),
        Word("CommentBackslashIsLiteral", target::kComment, {"\\"}, 30, {"F2 I4"}),
        Word("CommentEitherTerm", target::kComment, {"社外秘", "至急"}, 0, {"F1 I1", "F1 I6"}),
        Word("AnyOfSeveralTargets", target::kCreator | target::kComment, {"山田花子", "至急"}, 0,
             {"F1 I1", "F3 I6"}),
        Word("UnknownKindFindsNothing", target::kCreator, {"Smith"}, 5, {}),
        Word("DocumentText", target::kText, {"東京"}, 30,
             {"F1 I1", "F1 S1", "F2 I1", "F3 I3", "F3 I4", "F3 I5", "F3 S1", "F4 I1", "F5 I1",
              "F5 I3"}),
        Word("TextAndWordsAddUp", target::kText | target::kCreator, {"大阪", "Smith"}, 30,
             {"F1 I2", "F2 I2", "F4 I2"}),
        // Excluding: a stack with a matching page is no hit; one without is.
        Word("ExcludedKeywordDropsTheWholeStack", target::kKeyword, {"会議"}, 0,
             Without(kEverything, {"F1 S1"}), true),
        Word("ExcludedCreator", target::kCreator, {"山田"}, 30,
             Without(kEverything, {"F1 I1", "F3 I6", "F4 I1"}), true),
        // A page is taken by its own date or by its stack's; bounds included.
        Dated("OfficialDateOwnOrStack", kDateOfficial, 20240131, 20240301,
              {"F1 I2", "F1 S1", "F2 I1"}),
        Dated("ModifiedDateOfTheStackOnly", kDateModified, 20240202, 20240216, {"F1 S1"}),
        Dated("AccessedDateOneDay", kDateAccessed, 20240301, 20240301, {"F1 I1", "F2 I1"}),
        Dated("EmptyRange", kDateOfficial, 20240302, 20240301, {}),
        Files("ImagesOnly", kFileImages, {},
              {"F1 I6", "F1 S1", "F3 I7", "F3 S1", "F4 S1", "F5 I4"}),
        Files("AllButImages", kFileNotImages, {},
              {"F1 I1", "F1 I2", "F2 I1", "F2 I2", "F2 I3", "F2 I4", "F2 I5", "F3 I3", "F3 I4",
               "F3 I5", "F3 I6", "F4 I1", "F4 I2", "F5 I1", "F5 I2", "F5 I3"}),
        Files("ListedExtensionsIgnoringAsciiCase", kFileListed, {"JPG", "tif"},
              {"F1 I6", "F1 S1", "F3 I7", "F4 S1"})),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST_F(SearchRunTest, FoldersAreNumberedInWalkOrderAndEmptyOnesGetNone) {
    ASSERT_TRUE(db.SetStringCondition(kNoWords, {}, 0, false));
    ASSERT_TRUE(db.NewSearch(root, true)) << db.LastError();
    // The numbers run from 1 without gaps. Had an empty folder taken one, the folders behind it
    // would no longer match the fixture's numbers and folder 6 would exist.
    for (int folderNo = 1; folderNo <= 5; ++folderNo) {
        std::string path;
        ASSERT_TRUE(db.GetFolderPath(folderNo, path)) << folderNo;
        EXPECT_EQ(path, desktop.Folder(folderNo));
    }
    std::string path;
    EXPECT_FALSE(db.GetFolderPath(6, path));
}

TEST_F(SearchRunTest, WithoutSubFoldersOnlyTheRootIsSearched) {
    Words(kNoWords, {}, 0);
    // The fixture's second folder is the root here and so gets number 1; its five documents appear
    // as F1, not F2.
    ASSERT_TRUE(db.NewSearch(desktop.Folder(2), false)) << db.LastError();
    EXPECT_EQ(SortedHits(db), (Hits{"F1 I1", "F1 I2", "F1 I3", "F1 I4", "F1 I5"}));
}

// The hits of folders outside the new root go with their rows, and the count
// drops with them.
TEST_F(SearchRunTest, NarrowingBelowThePreviousRootKeepsOnlyTheHitsInside) {
    Words(target::kText, {"東京"}, 30);
    ASSERT_TRUE(db.NewSearch(root, true));
    // The narrowing has no condition of its own, so only the change of root can remove hits.
    Words(kNoWords, {}, 0);
    ASSERT_TRUE(db.NarrowSearch(desktop.onlySubFolders, true)) << db.LastError();
    // The folder keeps its number 4 from the first search. Narrowing does not count the folders
    // anew, or this hit would be F1 I1.
    EXPECT_EQ(SortedHits(db), (Hits{"F4 I1"}));
    EXPECT_EQ(db.GetHitCount(), 1);
    std::string path;
    EXPECT_FALSE(db.GetFolderPath(1, path));
    EXPECT_FALSE(db.GetFolderPath(3, path));
}

TEST_F(SearchRunTest, NarrowingKeepsThePreviousHitsThatMatchAgain) {
    Words(target::kText, {"東京"}, 30);
    ASSERT_TRUE(db.NewSearch(root, true));
    // The first run finds ten documents with 東京. Of these only F1 I1 and F4 I1 also have this
    // creator.
    Words(target::kCreator, {"山田太郎"}, 0);
    ASSERT_TRUE(db.NarrowSearch(root, true)) << db.LastError();
    EXPECT_EQ(SortedHits(db), (Hits{"F1 I1", "F4 I1"}));
    EXPECT_EQ(db.GetHitCount(), 2);
    // A stack hit before is searched again page by page.
    Words(target::kText, {"東京"}, 30);
    ASSERT_TRUE(db.NewSearch(root, true));
    // The keyword sits on one page only, while the earlier hit was stored as a stack. The
    // narrowing therefore has to look at the pages of F1 S1, not just at the stack itself.
    Words(target::kKeyword, {"会議"}, 0);
    ASSERT_TRUE(db.NarrowSearch(root, true));
    EXPECT_EQ(SortedHits(db), (Hits{"F1 S1"}));
}

TEST_F(SearchRunTest, NarrowingRightAfterAHitFolderOperationStillFindsEveryHit) {
    Words(target::kText, {"東京"}, 30);
    ASSERT_TRUE(db.NewSearch(root, true));
    const Hits before = SortedHits(db);
    ItemInfo item;
    // The operation leaves folder 1 open, and a run skips folders that are in use. If the
    // narrowing did not let go of the folder first, the hits of folder 1 would be missing.
    ASSERT_TRUE(db.GetItemInfoInFolder(1, 1, item)) << db.LastError();
    ASSERT_TRUE(db.NarrowSearch(root, true)) << db.LastError();
    EXPECT_EQ(SortedHits(db), before);
    EXPECT_EQ(db.GetHitCount(), static_cast<int>(before.size()));
    // The same for an enumeration: an open hit folder must not keep it from reading that folder.
    ASSERT_TRUE(db.GetItemInfoInFolder(3, 3, item));
    ASSERT_TRUE(db.GetFirstHit());
    EXPECT_EQ(SortedHits(db), before);
}

// The enumeration and the operations on a hit's folder exclude each other. Between GetFirstHit and
// PostHit the operations have to fail without disturbing the enumeration, which must still deliver
// every document.
TEST_F(SearchRunTest, AHitFolderOperationDuringTheEnumerationIsRefused) {
    Words(kNoWords, {}, 0);
    ASSERT_TRUE(db.NewSearch(root, true));
    ASSERT_TRUE(db.GetFirstHit());
    Hits hits;
    HitRecord hit;
    std::int32_t end = 0;
    // Both a failure and the end stop the loop; the check of `end` behind it tells them apart.
    while (db.GetNextHit(hit, end) && end == 0) {
        // Builds the same names as the expected lists: the stack's number for a stack, the item's
        // number for a single item.
        hits.push_back("F" + std::to_string(hit.FolderNo) +
                       (hit.Kind == ObjectKey::kStack ? " S" + std::to_string(hit.Stack.StackNo)
                                                      : " I" + std::to_string(hit.Item.ItemNo)));
        ItemInfo item;
        // For a stack, hit.Item is its current page, so the number is a real one. The refusal is
        // due to the running enumeration, not to an unknown item.
        EXPECT_FALSE(db.GetItemInfoInFolder(hit.FolderNo, hit.Item.ItemNo, item));
        EXPECT_FALSE(db.SwitchFolder(hit.FolderNo));
    }
    EXPECT_EQ(end, 1);
    ASSERT_TRUE(db.PostHit());
    // Stacks come first within a folder, while kEverything is sorted by name.
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, kEverything);
    ItemInfo item;
    // After PostHit the same kind of call works again.
    EXPECT_TRUE(db.GetItemInfoInFolder(1, 1, item)) << db.LastError();
}

// Cancelled during the text search of the third folder: the first two keep
// every hit, the third those found before the cancel (spread to their
// stack), the last two none.
TEST_F(SearchRunTest, CancellingDuringTheTextSearchOfTheThirdFolderKeepsWhatWasFound) {
    Words(target::kText, {"東京"}, 30);
    // The first two folders hold three hits, F1 I1, F1 S1 and F2 I1, so the fourth falls in the
    // third folder.
    progress.cancelAtHits = 4;
    // A cancelled run still returns true, because stopping early is no error. Cancelled() is what
    // tells it from a complete run.
    ASSERT_TRUE(db.NewSearch(root, true)) << db.LastError();
    EXPECT_TRUE(db.Cancelled());
    EXPECT_EQ(SortedHits(db), (Hits{"F1 I1", "F1 S1", "F2 I1", "F3 I3", "F3 S1"}));
    EXPECT_EQ(db.GetHitCount(), 5);
    // The progress was last told five, the number stored, although the limit was four: hits that
    // were spread to a stack after the cancel are counted too.
    EXPECT_EQ(progress.shownHits, 5);
    std::string path;
    // The run never reached folder 4, so it has no number yet.
    EXPECT_FALSE(db.GetFolderPath(4, path));
}

// The folder searched when the cancel came keeps what it found; those behind
// it lose their previous hits.
TEST_F(SearchRunTest, CancellingANarrowingDropsTheHitsOfFoldersNotSearchedAgain) {
    Words(target::kText, {"東京"}, 30);
    ASSERT_TRUE(db.NewSearch(root, true));
    // The first run left its own count here. Starting again from zero ties the limit of two to the
    // narrowing alone.
    progress.shownHits = 0;
    progress.cancelAtHits = 2;
    ASSERT_TRUE(db.NarrowSearch(root, true)) << db.LastError();
    EXPECT_TRUE(db.Cancelled());
    // Both hits lie in the first folder. The eight others from the first run are gone, although
    // nothing showed that they no longer match.
    EXPECT_EQ(SortedHits(db), (Hits{"F1 I1", "F1 S1"}));
    EXPECT_EQ(db.GetHitCount(), 2);
}

// Each folder hands out its stacks, then its single items; a stack shows its
// current page with that page's thumbnail and the largest of its pages'.
TEST_F(SearchRunTest, EnumerationGivesStacksFirstWithTheirCurrentPage) {
    // The order is part of the contract here, so the hits are compared unsorted.
    Words(kNoWords, {}, 0);
    ASSERT_TRUE(db.NewSearch(root, true));
    EXPECT_EQ(EnumeratedHits(db),
              (Hits{"F1 S1", "F1 I1", "F1 I2", "F1 I6", "F2 I1", "F2 I2", "F2 I3", "F2 I4",
                    "F2 I5", "F3 S1", "F3 I3", "F3 I4", "F3 I5", "F3 I6", "F3 I7", "F4 S1",
                    "F4 I1", "F4 I2", "F5 I1", "F5 I2", "F5 I3", "F5 I4"}));

    ASSERT_TRUE(db.GetFirstHit());
    HitRecord stack;
    // Starts at 1 so that the 0 expected below must come from the call itself.
    std::int32_t end = 1;
    ASSERT_TRUE(db.GetNextHit(stack, end));
    ASSERT_EQ(end, 0);
    EXPECT_EQ(stack.FolderPath, desktop.Folder(1));
    EXPECT_EQ(stack.Stack.StackTitle, "会議資料");
    EXPECT_EQ(stack.Stack.PageCount, 3);
    // Page 2 of the stack is item 4, so the record describes that item and not the first page.
    EXPECT_EQ(stack.Stack.CurPageNo, 2);
    EXPECT_EQ(stack.Stack.OfficialDate, 20240215);
    EXPECT_EQ(stack.Item.ItemNo, 4);
    EXPECT_EQ(stack.Item.Title, "会議-2");
    EXPECT_EQ(stack.Item.InStack, 1);
    EXPECT_EQ(stack.Item.PageNo, 2);
    // These sizes are the largest among the stack's pages. The current page's own thumbnail is
    // narrower, 60 against 80, and is found in `Thumb`.
    EXPECT_EQ(stack.ThumbSizeX, 80);
    EXPECT_EQ(stack.ThumbSizeY, 90);
    EXPECT_EQ(stack.HasThumb, 1);
    EXPECT_EQ(stack.Thumb.ThumbSizeX, 60);
    EXPECT_EQ(stack.HasAnnBox, 1);
    HitRecord text;
    ASSERT_TRUE(db.GetNextHit(text, end));
    // The record gives title and extension apart, although a title condition compares them joined,
    // as in "見積書.txt".
    EXPECT_EQ(text.Item.Title, "見積書");
    EXPECT_EQ(text.Item.ItemExt, "txt");
    EXPECT_EQ(text.HasThumb, 0);
    EXPECT_EQ(text.HasAnnBox, 0);
    HitRecord invoice;
    HitRecord photo;
    // The second text document is fetched only to get past it; the photo follows as the fourth hit
    // of the folder.
    ASSERT_TRUE(db.GetNextHit(invoice, end) && db.GetNextHit(photo, end));
    EXPECT_EQ(photo.Item.ItemNo, 6);
    EXPECT_EQ(photo.Item.InStack, 0);
    EXPECT_EQ(photo.HasThumb, 1);
    // A single item has no other pages, so the sizes are those of its own thumbnail.
    EXPECT_EQ(photo.ThumbSizeX, 120);
    EXPECT_EQ(photo.ThumbSizeY, 90);
    EXPECT_EQ(photo.HasAnnBox, 1);
    EXPECT_TRUE(db.PostHit());
}

TEST_F(SearchRunTest, StoredHitsAreShownAgainAfterReopening) {
    Words(target::kCreator, {"山田"}, 30);
    ASSERT_TRUE(db.NewSearch(root, true));
    // Closing and opening again without a new search shows that the hits come from the database
    // file and not from memory.
    ASSERT_TRUE(db.Close());
    ASSERT_TRUE(db.Open(root)) << db.LastError();
    EXPECT_EQ(SortedHits(db), (Hits{"F1 I1", "F3 I6", "F4 I1"}));
}

// Folders whose database cannot be read are left out without a word; the
// rest is searched.
TEST_F(SearchRunTest, UnreadableFolderDatabasesAreSkippedSilently) {
    // `spoil` receives the path of folder 3's database and makes it unreadable in one particular
    // way. The file is put back after each case, so the cases do not affect each other.
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> spoil;
    };
    const std::vector<Case> cases = {
        {"LackingATable",
         [](const std::string& file) { store_testing::Execute(file, {"DROP TABLE KeywordMST"}); }},
        {"WindowsProgramFile",
         [](const std::string& file) { testing_support::WriteFile(file, JetFileBytes()); }},
        {"Damaged", [](const std::string& file) { testing_support::WriteFile(file, "garbage"); }},
        {"AnotherKey",
         [](const std::string& file) {
             // The old file goes first, so that a new one is created under the other key. The
             // connection closes when the lambda ends; otherwise the run would meet a file in use,
             // which is a different case and gets listed.
             std::filesystem::remove(file);
             SqlConnection other;
             ASSERT_TRUE(other.Open(file, DatabaseKey::Derive("another"), SqlOpenMode::Create));
             ASSERT_TRUE(other.Execute("CREATE TABLE ItemMST(ItemNo INTEGER)"));
         }},
        {"Missing", [](const std::string& file) { std::filesystem::remove(file); }},
    };
    Words(kNoWords, {}, 0);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string file = InfoMdb(3);
        const std::string saved = file + ".saved";
        std::filesystem::copy_file(file, saved, std::filesystem::copy_options::overwrite_existing);
        row.spoil(file);
        // The six documents of folder 3 are missing, but F4 and F5 keep their names. The
        // unreadable folder still takes number 3, even when its database is gone.
        EXPECT_EQ(NewSearchHits(),
                  Without(kEverything, {"F3 I3", "F3 I4", "F3 I5", "F3 I6", "F3 I7", "F3 S1"}));
        // Only folders that are in use are listed as skipped; the test below covers those.
        EXPECT_TRUE(db.GetSkippedFolders().empty());
        // Renaming replaces the spoiled file in one step and also works when the case has removed
        // it.
        std::filesystem::rename(saved, file);
    }
}

// A folder another connection holds is left out and listed, and the run goes
// on with the rest.
TEST_F(SearchRunTest, FoldersHeldElsewhereAreSkippedAndListed) {
    Words(kNoWords, {}, 0);
    const Hits withoutSecond = Without(kEverything, {"F2 I1", "F2 I2", "F2 I3", "F2 I4", "F2 I5"});
    {
        // The holder lives only in this block, so the folder is free again before the next part.
        store_testing::HeldByAnotherProcess held(InfoMdb(2), FolderDbKey());
        ASSERT_TRUE(held.holding());
        EXPECT_EQ(NewSearchHits(), withoutSecond);
        EXPECT_EQ(db.GetSkippedFolders(), std::vector<std::string>{desktop.Folder(2)});
    }
    {
        // The same check with a holder inside this process: a second connection through the folder
        // store blocks the run just as another process does.
        CFolderDB held;
        ASSERT_EQ(held.OpenFolder(desktop.Folder(2), 0), 0);
        EXPECT_EQ(NewSearchHits(), withoutSecond);
        EXPECT_EQ(db.GetSkippedFolders(), std::vector<std::string>{desktop.Folder(2)});
        EXPECT_EQ(held.CloseFolder(), 0);
    }
    // With both holders gone the folder is searched again, and the list starts empty for each run
    // instead of keeping old entries.
    EXPECT_EQ(NewSearchHits(), kEverything);
    EXPECT_TRUE(db.GetSkippedFolders().empty());
}

// Whichever statement of a run the engine refuses, the run says it failed,
// and the next run finds everything again. One folder with a stack, words
// and texts passes every kind of statement.
TEST_F(SearchRunTest, AnEngineFailureAnywhereInARunIsReported) {
    Words(target::kText | target::kCreator, {"東京", "Smith"}, 30);
    const std::string folder = desktop.Folder(1);
    ASSERT_TRUE(db.NewSearch(folder, false));
    const Hits complete = SortedHits(db);
    // The search must find something of each kind, by text, by creator and on a page of a stack,
    // or the loop below would miss the statements that store such hits.
    ASSERT_EQ(complete, (Hits{"F1 I1", "F1 I2", "F1 S1"}));
    for (bool narrowing : {false, true}) {
        // Makes the first statement fail, then the second and so on, each time in a run of its
        // own. The loop has no fixed end, so statements added to a run later are covered without a
        // change here.
        for (int statement = 1;; ++statement) {
            SCOPED_TRACE((narrowing ? "narrowing, statement " : "new search, statement ") +
                         std::to_string(statement));
            bool ran = false;
            bool fired = false;
            {
                // The block ends the fault before the error is read and the next search starts, so
                // that one is not hit by it. Whether it fired has to be asked while it still
                // exists.
                ScopedStatementFault fault(statement);
                ran = narrowing ? db.NarrowSearch(folder, false) : db.NewSearch(folder, false);
                fired = fault.Fired();
            }
            // The run ended before reaching this statement number, so every statement has had its
            // turn. The break leaves only the inner loop, and narrowing follows.
            if (!fired) break;
            EXPECT_FALSE(ran);
            EXPECT_FALSE(db.LastError().empty());
            // The repeated search proves that the failure left nothing broken. It also restores
            // the full set of hits, which the next narrowing needs as its starting point.
            ASSERT_TRUE(db.NewSearch(folder, false)) << db.LastError();
            ASSERT_EQ(SortedHits(db), complete);
        }
    }
}

TEST_F(SearchRunTest, TheColourFilterKeepsOnlyFoldersOfThatColour) {
    Words(kNoWords, {}, 0);
    db.SetColourFilter(2);
    // Only folder 4 has this colour. The folders filtered out take no numbers, so its documents
    // appear under F1, as the path below confirms.
    EXPECT_EQ(NewSearchHits(), (Hits{"F1 I1", "F1 I2", "F1 S1"}));
    std::string path;
    ASSERT_TRUE(db.GetFolderPath(1, path));
    EXPECT_EQ(path, desktop.Folder(4));
    // -1 turns the filter off; the setting otherwise stays for later searches.
    db.SetColourFilter(-1);
    EXPECT_EQ(NewSearchHits(), kEverything);
}

// Without its work folder the text driver cannot start, and neither can the
// search database.
TEST_F(SearchRunTest, OpeningFailsWhenTheTextDriverCannotStart) {
    ASSERT_TRUE(db.Close());
    const std::string work = platform::JoinPath(DataFolder(), "work/tmp");
    std::filesystem::remove_all(work);
    // A plain file under the folder's name keeps the driver from simply creating the folder again.
    testing_support::WriteFile(work, "no folder");
    EXPECT_FALSE(db.Open(root));
    EXPECT_FALSE(db.LastError().empty());
    // The failure must not leave the search database half open.
    EXPECT_FALSE(db.IsOpen());
    std::filesystem::remove(work);
    // The folder itself is not put back: once the obstacle is gone, opening succeeds without it.
    EXPECT_TRUE(db.Open(root)) << db.LastError();
}

TEST_F(SearchRunTest, ASearchDatabaseOfTheWindowsProgramMakesWayForANewOne) {
    ASSERT_TRUE(db.Close());
    // The desktop's search database must be closed before it is overwritten. Opening then has to
    // replace the foreign file, and the search that follows shows that the new one is usable.
    testing_support::WriteFile(platform::JoinPath(root, "infos.mdb"), JetFileBytes());
    ASSERT_TRUE(db.Open(root)) << db.LastError();
    Words(target::kCreator, {"山田太郎"}, 0);
    EXPECT_EQ(NewSearchHits(), (Hits{"F1 I1", "F4 I1"}));
}

TEST_F(SearchRunTest, TermsTheTextDriverRefusesFailTheCondition) {
    // A text condition goes through the text driver, which does not accept a quotation mark in a
    // term. The same term is fine for the creator, which is compared without the driver.
    EXPECT_FALSE(db.SetStringCondition(target::kText, std::vector<std::string>{"a\"b"}, 30, false));
    EXPECT_FALSE(db.LastError().empty());
    EXPECT_TRUE(
        db.SetStringCondition(target::kCreator, std::vector<std::string>{"a\"b"}, 30, false));
}

TEST_F(SearchRunTest, TooManyExtensionsKeepThePreviousFileKind) {
    Words(kNoWords, {}, 0);
    ASSERT_TRUE(db.SetFileKindCondition(kFileImages, {}));
    // Sixteen extensions are the limit, so seventeen is the first number refused. Repeating one
    // extension is enough, as repeats count too.
    const std::vector<std::string> seventeen(17, "txt");
    EXPECT_FALSE(db.SetFileKindCondition(kFileListed, seventeen));
    // The refused call has changed nothing: the result is still that of the images condition set
    // before it.
    EXPECT_EQ(NewSearchHits(), (Hits{"F1 I6", "F1 S1", "F3 I7", "F3 S1", "F4 S1", "F5 I4"}));
    EXPECT_TRUE(db.SetFileKindCondition(kFileListed, std::vector<std::string>(16, "tif")));
    EXPECT_EQ(NewSearchHits(), (Hits{"F3 I7"}));
}

}  // namespace
