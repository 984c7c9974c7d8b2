// The hit pane's records over the fixture desktop's search database: each
// read and write reaches the hit's own folder, failures tell nothing, and
// the folder-mode members refuse.
#include <gtest/gtest.h>

#include <vector>

#include "app/core/settings_block.h"
#include "app/hit_thumbnail_records.h"
#include "platform/imaging/image.h"
#include "search/search_db.h"
#include "store/folder_db.h"
#include "store/item_holder.h"
#include "tests/search/search_db_test_support.h"

namespace {

// Each test gets its own desktop, database and records object. The inherited db and desktop give
// the tests a second way to look at what records returns or writes.
class HitRecordsTest : public search_testing::SearchedDesktopTest {
protected:
    // The fixture's stack "会議資料" (folder 1, pages 3, 4, 5 showing page 2)
    // and its single item "見積書.txt".
    const ItemEntry meeting{.Kind = ObjectKey::kStack, .Number = 1, .FolderNo = 1};
    const ItemEntry estimate{.Kind = ObjectKey::kItem, .Number = 1, .FolderNo = 1};

    // Declared before records, because members are initialised in declaration order and the
    // initialiser of records names both hits and settings.
    ItemHolder hits;
    SettingsBlock settings;
    HitThumbnailRecords records{{.db = db, .hits = hits, .settings = settings}};
};

TEST_F(HitRecordsTest, ReadsReachTheHitsOwnFolder) {
    EXPECT_EQ(records.FolderOf(meeting), desktop.Folder(1));
    // This entry sets no kind and no number, so the folder is found from FolderNo alone.
    EXPECT_EQ(records.FolderOf({.FolderNo = 4}), desktop.Folder(4));

    StackInfo stack;
    ItemInfo page;
    // One call fills both the stack and the page it shows. Page 2 of the items 3, 4, 5 is item 4.
    ASSERT_EQ(records.GetObjectInfo(meeting, stack, page), 0);
    EXPECT_EQ(stack.StackTitle, "会議資料");
    EXPECT_EQ(page.ItemNo, 4);

    ThumbInfo thumb;
    std::int32_t hasThumb = 0;
    ASSERT_EQ(records.GetShownPage(meeting, page, thumb, hasThumb), 0);
    EXPECT_EQ(page.ItemNo, 4);
    EXPECT_EQ(hasThumb, 1);
    EXPECT_EQ(std::pair(thumb.ThumbSizeX, thumb.ThumbSizeY), std::pair(60, 90));
    // A missing thumbnail is no failure: the call still returns 0 and reports it through hasThumb.
    ASSERT_EQ(records.GetShownPage(estimate, page, thumb, hasThumb), 0);
    EXPECT_EQ(page.Title, "見積書");
    EXPECT_EQ(hasThumb, 0);

    std::vector<ItemInfo> pages;
    ASSERT_EQ(records.GetPages(meeting, pages), 0);
    std::vector<std::int32_t> numbers;
    for (const ItemInfo& p : pages)
        numbers.push_back(p.ItemNo);
    // The vectors are compared in order, so the pages must come back in page order and not merely
    // be complete.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{3, 4, 5}));

    std::string word;
    ASSERT_EQ(records.GetWord(estimate, 1, attribute::kCreator, word), 0);
    EXPECT_EQ(word, "山田太郎");
}

// A typed page title goes in with its stack's dates; several pages'
// titles in one call.
TEST_F(HitRecordsTest, WritesReachTheHitsOwnFolder) {
    StackInfo stack;
    ItemInfo page;
    ASSERT_EQ(records.GetObjectInfo(meeting, stack, page), 0);
    page.Title = "議事録";
    stack.LastModifiedDate = stack.LastAccessedDate = 20261218;
    // The page still carries item number 4 from GetObjectInfo, so the title goes to item 4. The
    // stack is passed by pointer to have its dates written in the same call.
    ASSERT_EQ(records.StorePageTitle(meeting, &stack, page), 0);

    std::vector<ItemInfo> pages;
    // Read after the title was stored, so pages[1] already holds 議事録 and writing all three pages
    // back keeps it. Indexes 0 and 2 are items 3 and 5.
    ASSERT_EQ(records.GetPages(meeting, pages), 0);
    pages[0].Title = "表紙";
    pages[2].Title = "付録";
    ASSERT_EQ(records.SetItemInfos(meeting, pages, fieldmask::kItemRenamed), 0);

    std::vector<std::string> titles;
    for (const std::int32_t itemNo : {3, 4, 5}) {
        ItemInfo read;
        // Read through db with an explicit folder number and not through records, so a write that
        // reached another folder would show.
        ASSERT_TRUE(db.GetItemInfoInFolder(1, itemNo, read));
        titles.push_back(read.Title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"表紙", "議事録", "付録"}));
    StackInfo dated;
    ASSERT_TRUE(db.GetStackInfoInFolder(1, 1, dated));
    EXPECT_EQ(dated.LastModifiedDate, 20261218);
    EXPECT_EQ(dated.LastAccessedDate, 20261218);
    // Only the other two dates were changed above, so this one must keep the fixture's value.
    EXPECT_EQ(dated.OfficialDate, 20240215);
}

// A failure is a nonzero code with nothing to tell; while the hits are
// enumerated nothing can be read.
TEST_F(HitRecordsTest, FailuresTellNothing) {
    StackInfo stack;
    ItemInfo item;
    // Folder 1 exists but has no object 99. The second lookup below fails earlier, since folder 99
    // itself does not exist.
    const std::int32_t missing = records.GetObjectInfo({.Number = 99, .FolderNo = 1}, stack, item);
    EXPECT_NE(missing, 0);
    EXPECT_EQ(records.FailureText(missing), std::nullopt);
    EXPECT_NE(records.GetObjectInfo({.Number = 1, .FolderNo = 99}, stack, item), 0);
    EXPECT_EQ(records.FolderOf({.FolderNo = 99}), "");

    // GetFirstHit starts the enumeration and PostHit ends it. The same read of estimate fails
    // between the two calls and succeeds after them, so the enumeration alone is what blocks it.
    ASSERT_TRUE(db.GetFirstHit());
    EXPECT_FALSE(records.CanReadNow());
    EXPECT_TRUE(records.KeepFolderCurrent());
    EXPECT_NE(records.GetObjectInfo(estimate, stack, item), 0);
    ASSERT_TRUE(db.PostHit());
    EXPECT_TRUE(records.CanReadNow());
    EXPECT_EQ(records.GetObjectInfo(estimate, stack, item), 0);
}

// Each member refuses in the form its return type allows: a nonzero code, false, or Made::Failed.
TEST_F(HitRecordsTest, FolderModeMembersRefuse) {
    std::vector<ObjectKey> keys;
    StackInfo stack = {};
    UnstackResult unstacked;
    ObjectKey copied;
    CFolderDB other;
    imaging::Image picture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_NE(records.StoreItemPositions({}), 0);
    EXPECT_NE(records.StoreStackPositions({}), 0);
    EXPECT_NE(records.SortedKeys(0, keys), 0);
    EXPECT_NE(records.MergeN(stack, {}), 0);
    EXPECT_NE(records.TransferTo(meeting, other, false, copied), 0);
    EXPECT_NE(records.Unstack1(meeting, unstacked), 0);
    EXPECT_NE(records.UnstackAll(meeting), 0);
    EXPECT_FALSE(records.ItemThumbSize(ItemInfo{}, width, height));
    EXPECT_FALSE(records.StackThumbSize(StackInfo{}, width, height));
    EXPECT_EQ(records.MakeThumbnail(estimate, ItemInfo{}, picture), ThumbnailRecords::Made::Failed);
    std::vector<ItemInfo> pages;
    // The refused unstacking must also have changed nothing, so the stack still has its three
    // pages.
    ASSERT_EQ(records.GetPages(meeting, pages), 0);
    EXPECT_EQ(pages.size(), 3u);
}

}  // namespace
