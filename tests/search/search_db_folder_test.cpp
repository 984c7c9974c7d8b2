// The operations on a hit's own folder: switching folders and the updates
// that go through the folder store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "search/search_db.h"
#include "store/database_use.h"
#include "store/records.h"
#include "tests/search/search_db_test_support.h"
#include "tests/search/search_fixture_desktop.h"
#include "tests/support/test_environment.h"

namespace {

// The tests start with `db` open and a search already done, so the folders of the fixture have
// their numbers.
class HitFolderTest : public search_testing::SearchedDesktopTest {};

TEST_F(HitFolderTest, AFolderWhoseDatabaseWasDeletedIsCurrentButAnswersNothing) {
    // The file is removed after the search, so number 5 is still known. Switching succeeds by the
    // number alone, and only reading an item shows that there is no database. The failure does not
    // stick: folder 4 answers right after.
    std::filesystem::remove(InfoMdb(5));
    EXPECT_TRUE(db.SwitchFolder(5)) << db.LastError();
    ItemInfo item;
    EXPECT_FALSE(db.GetItemInfoInFolder(5, 1, item));
    EXPECT_TRUE(db.GetItemInfoInFolder(4, 1, item)) << db.LastError();
    EXPECT_EQ(item.Title, "東京出張");
}

TEST_F(HitFolderTest, AnUnknownNumberLeavesNoFolderOpen) {
    ASSERT_TRUE(db.SwitchFolder(1));
    EXPECT_TRUE(IsDatabaseOpenInProcess(InfoMdb(1)));
    // A failed switch still closes the folder that was open before, so no later call can reach
    // folder 1 by mistake.
    EXPECT_FALSE(db.SwitchFolder(99));
    EXPECT_FALSE(IsDatabaseOpenInProcess(InfoMdb(1)));
    ItemInfo item;
    EXPECT_FALSE(db.GetItemInfoInFolder(99, 1, item));
}

TEST_F(HitFolderTest, TheSameFolderIsNotOpenedAgain) {
    // The search has opened this database before, so only the difference counts. Two reads and a
    // switch to the same folder add one opening.
    const std::size_t before = TimesDatabaseOpened(InfoMdb(2));
    ItemInfo item;
    ASSERT_TRUE(db.GetItemInfoInFolder(2, 1, item));
    ASSERT_TRUE(db.GetItemInfoInFolder(2, 2, item));
    ASSERT_TRUE(db.SwitchFolder(2));
    EXPECT_EQ(TimesDatabaseOpened(InfoMdb(2)), before + 1);
    ASSERT_TRUE(db.SwitchFolder(3));
    EXPECT_FALSE(IsDatabaseOpenInProcess(InfoMdb(2)));
}

TEST_F(HitFolderTest, SettingAPageChangesExactlyThatPage) {
    ItemInfo page;
    ASSERT_TRUE(db.Stack2ItemInFolder(1, 1, 2, page));
    page.OfficialDate = 20250102;
    // The number is cleared to show that the call finds the item itself: stack 1, page 2 leads to
    // item 4, which it writes back.
    page.ItemNo = 0;
    ASSERT_TRUE(db.SetPageInfoInFolder(1, 1, 2, page, fieldmask::kItemOfficialDate))
        << db.LastError();
    EXPECT_EQ(page.ItemNo, 4);
    // Item 4 alone gets the new date. Its neighbours keep theirs, including item 6 with a date of
    // its own.
    const std::vector<std::pair<int, int>> expected = {
        {3, 0}, {4, 20250102}, {5, 0}, {6, 20231231}};
    for (const auto& [itemNo, date] : expected) {
        ItemInfo item;
        ASSERT_TRUE(db.GetItemInfoInFolder(1, itemNo, item));
        EXPECT_EQ(item.OfficialDate, date) << itemNo;
    }
    // A page number beyond the stack is an error, not a silent change to some other page.
    EXPECT_FALSE(db.SetPageInfoInFolder(1, 1, 9, page, fieldmask::kItemOfficialDate));
}

// Each operation reaches the folder store of the hit's folder and reports
// its success.
TEST_F(HitFolderTest, OperationsGoThroughTheFolderStore) {
    std::string text;
    // An apostrophe would end a string literal if the value were pasted into the statement, so it
    // must come back unchanged.
    ASSERT_TRUE(db.SetCreatorInFolder(2, 3, "作成者'|")) << db.LastError();
    ASSERT_TRUE(db.GetCreatorInFolder(2, 3, text));
    EXPECT_EQ(text, "作成者'|");
    ASSERT_TRUE(db.SetKeywordInFolder(2, 3, "鍵"));
    ASSERT_TRUE(db.GetKeywordInFolder(2, 3, text));
    EXPECT_EQ(text, "鍵");
    ASSERT_TRUE(db.SetCommentInFolder(2, 3, "注"));
    ASSERT_TRUE(db.GetCommentInFolder(2, 3, text));
    EXPECT_EQ(text, "注");

    std::int32_t found = 0;
    std::int32_t number = 0;
    ASSERT_TRUE(db.FindStackInFolder(3, "報告書", found, number));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(number, 1);
    ASSERT_TRUE(db.FindItemInFolder(1, "invoice", "txt", found, number));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(number, 2);

    std::int32_t has = 0;
    ASSERT_TRUE(db.HasAnnBoxInFolder(3, 7, has));
    EXPECT_EQ(has, 1);
    ThumbInfo thumb;
    ASSERT_TRUE(db.GetThumbInfoInFolder(3, 7, thumb, found));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(thumb.ThumbSizeY, 140);

    StackInfo stack;
    ASSERT_TRUE(db.GetStackInfoInFolder(4, 1, stack));
    EXPECT_EQ(stack.PageCount, 2);
    stack.StackTitle = "旅費精算";
    ASSERT_TRUE(db.SetStackInfoInFolder(4, stack, fieldmask::kStackTitle));
    ASSERT_TRUE(db.GetStackInfoInFolder(4, 1, stack));
    EXPECT_EQ(stack.StackTitle, "旅費精算");
    ASSERT_TRUE(db.GetFirstPageInFolder(4, 1));
    std::vector<int> pages;
    ItemInfo page;
    std::int32_t end = 0;
    // The end is reported through `end` while the call itself still succeeds, so both have to be
    // tested. Without the test of `end` the last, empty answer would be added as a page.
    while (db.GetNextInfoInFolder(page, end) && end == 0)
        pages.push_back(page.ItemNo);
    EXPECT_EQ(pages, (std::vector<int>{3, 4}));
    // Finishes the enumeration that GetFirstPageInFolder began.
    ASSERT_TRUE(db.PostInfoInFolder());

    ItemInfo item;
    ASSERT_TRUE(db.GetItemInfoInFolder(5, 2, item));
    item.Title = "京都駅";
    ASSERT_TRUE(db.SetItemInfoInFolder(5, item, fieldmask::kItemTitle));
    UnstackResult result;
    ASSERT_TRUE(db.UnregisterItemInFolder(5, 1, result));
    EXPECT_FALSE(db.GetItemInfoInFolder(5, 1, item));
    ASSERT_TRUE(db.UnregisterStackInFolder(4, 1));
    EXPECT_FALSE(db.GetStackInfoInFolder(4, 1, stack));

    // The search database lets go of its folder first, so that the folder can be opened through
    // the store itself. Finding the new title there proves that it was written to the folder's
    // database. The store's calls return 0 for success, unlike the bool calls above.
    ASSERT_TRUE(db.Close());
    CFolderDB check;
    ASSERT_EQ(check.OpenFolder(desktop.Folder(5), 1), 0);
    std::int32_t itemNo = 0;
    ASSERT_EQ(check.FindItem("京都駅", "txt", found, itemNo), 0);
    EXPECT_EQ(found, 1);
}

}  // namespace
