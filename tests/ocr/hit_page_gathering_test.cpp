// The gathering of the selected hits' image pages through the search
// database: folder numbers, page flags and the stamps in each hit's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ocr/image_page_gathering.h"
#include "ocr/reference_date.h"
#include "panes/pane_selection.h"
#include "platform/paths.h"
#include "search/hit_entry.h"
#include "store/item_holder.h"
#include "tests/search/search_db_test_support.h"

namespace {

using namespace search_testing;

// Selects every entry of a holder. The count is taken at construction, so the holder must be
// filled before this is made; entries added later would not be selected.
class AllSelected : public PaneSelection {
public:
    explicit AllSelected(const ItemHolder& holder) : count_(holder.GetSize()) {}
    std::vector<int> SelectedEntries() const override {
        std::vector<int> all;
        for (int i = 0; i < count_; ++i)
            all.push_back(i);
        return all;
    }

private:
    int count_;
};

// Builds two folders, searches them, gathers the image pages of all hits and then reads the
// records back to see which were stamped. The folder numbers come from the hits themselves, as the
// gathering has only those to tell the two folders apart.
TEST(HitPageGathering, GathersImagePagesOfHitsInTwoFoldersAndStampsThemThere) {
    UseBuildFolders();
    testing_support::TempDir dir;
    const std::string root = dir / "desk";
    const std::string folderA = platform::JoinPath(root, "A");
    const std::string folderB = platform::JoinPath(root, "B");
    std::filesystem::create_directories(folderA);
    std::filesystem::create_directories(folderB);
    std::vector<int> pageNos;
    {
        // The inner block ends the builders' lifetime before the search database opens the same
        // folders.
        FolderBuilder a(folderA);
        // A stack whose middle page is no image, so that skipping it can be told from renumbering.
        // pageNos receives item numbers for the stamp check at the end.
        a.Stack("束",
                {{.title = "p1", .ext = "jpg", .imageLevel = 1},
                 {.title = "memo"},
                 {.title = "p3", .ext = "jpg", .imageLevel = 1}},
                1, 20240101, &pageNos);
        FolderBuilder b(folderB);
        b.Item({.title = "scan", .ext = "jpg", .imageLevel = 1});
        b.Item({.title = "note"});
    }
    search::CSearchDB db{NoOfficeSuite()};
    ASSERT_TRUE(db.Open(root)) << db.LastError();
    ASSERT_TRUE(db.SetStringCondition(0, {}, 0, false));
    ASSERT_TRUE(db.NewSearch(root, true)) << db.LastError();
    ItemHolder hits;
    std::map<std::string, std::int32_t> folderNos;
    ASSERT_TRUE(db.GetFirstHit());
    for (;;) {
        search::HitRecord hit;
        std::int32_t end = 0;
        // The return value tells failure and end tells that the hits have run out, so both need a
        // look; the record is not used once end is set.
        ASSERT_TRUE(db.GetNextHit(hit, end));
        if (end != 0) break;
        // The separator is cut off so that the key equals folderA or folderB, which have none,
        // when at() looks them up below.
        folderNos[platform::WithoutTrailingSeparator(hit.FolderPath)] = hit.FolderNo;
        hits.Add(search::MakeHitEntry(hit));
    }
    db.PostHit();
    // The stack counts as one hit beside scan and note, hence 3 and not 5.
    ASSERT_EQ(hits.GetSize(), 3);
    const std::int32_t a = folderNos.at(folderA);
    const std::int32_t b = folderNos.at(folderB);

    const GatheredHitPages pages = CollectSelectedHitImagePages(db, hits, AllSelected(hits));

    // Keyed by path so that the comparison does not depend on the order of the hits. The four
    // vectors run in parallel: index i in each belongs to the same page.
    std::map<std::string, std::vector<std::int32_t>> got;
    for (std::size_t i = 0; i < pages.paths.size(); ++i)
        got[pages.paths[i]] = {pages.folderNos[i], pages.pageFlags[i], pages.objectNos[i],
                               pages.pageNos[i]};
    ItemInfo scan;
    std::int32_t found = 0;
    ASSERT_TRUE(db.FindItemInFolder(b, "scan", "jpg", found, scan.ItemNo));
    StackInfo stack;
    ASSERT_TRUE(db.FindStackInFolder(a, "束", found, stack.StackNo));
    // A page in a stack has flag 1, the stack's number and its place in the stack; a single item
    // has flag 0, its own item number and page 0. The page p3 keeps place 3 although memo before
    // it is left out.
    const std::map<std::string, std::vector<std::int32_t>> expected{
        {platform::JoinPath(folderA, "p1.jpg"), {a, 1, stack.StackNo, 1}},
        {platform::JoinPath(folderA, "p3.jpg"), {a, 1, stack.StackNo, 3}},
        {platform::JoinPath(folderB, "scan.jpg"), {b, 0, scan.ItemNo, 0}}};
    EXPECT_EQ(got, expected);

    const std::int32_t today = TodayYmd();
    ASSERT_TRUE(db.GetStackInfoInFolder(a, stack.StackNo, stack));
    EXPECT_EQ(stack.LastAccessedDate, today);
    // The date goes on the pages' own records as well as on the stack's.
    for (const int pageItem : pageNos) {
        ItemInfo page;
        ASSERT_TRUE(db.GetItemInfoInFolder(a, pageItem, page));
        EXPECT_EQ(page.LastAccessedDate, today) << page.Title;
    }
    ASSERT_TRUE(db.GetItemInfoInFolder(b, scan.ItemNo, scan));
    EXPECT_EQ(scan.LastAccessedDate, today);
    std::int32_t noteNo = 0;
    ASSERT_TRUE(db.FindItemInFolder(b, "note", "txt", found, noteNo));
    ItemInfo note;
    ASSERT_TRUE(db.GetItemInfoInFolder(b, noteNo, note));
    // The note was a selected hit too, but holds no image, so it keeps the date it was built with.
    EXPECT_EQ(note.LastAccessedDate, 20240101);
}

}  // namespace
