// The gathering of a selection's image pages in a folder: the limit, the
// skipping of documents without image pages and the reference-date stamps.
#include "ocr/image_page_gathering.h"

#include <gtest/gtest.h>

#include "ocr/reference_date.h"
#include "panes/pane_selection.h"
#include "platform/paths.h"
#include "store/item_holder.h"
#include "tests/store/folder_db_test_support.h"

namespace {

using namespace store_testing;

// Gives back the listed indexes in the order they were passed, which lets a test choose a
// selection order that differs from the holder's.
class FixedSelection : public PaneSelection {
public:
    explicit FixedSelection(std::vector<int> entries) : entries_(std::move(entries)) {}
    std::vector<int> SelectedEntries() const override { return entries_; }

private:
    std::vector<int> entries_;
};

// Counts up from first, so Numbers(41, 20) gives 41 to 60; a count of 0 gives an empty list.
std::vector<int> Numbers(int first, int count) {
    std::vector<int> numbers;
    for (int n = first; n < first + count; ++n)
        numbers.push_back(n);
    return numbers;
}

class ImagePageGatheringTest : public FolderDbTest {
protected:
    void SetUp() override {
        FolderDbTest::SetUp();
        // The holder gets the folder that the expected paths are joined from, so both sides name
        // the same files.
        holder.SetPath(folder);
    }

    void AddEntry(std::int32_t kind, std::int32_t number) {
        ItemEntry entry;
        entry.Kind = kind;
        entry.Number = number;
        holder.Add(entry);
    }

    // Returns the keys of the rows dated today, as text. The ORDER BY follows the column and not
    // the text, which matters when more than nine numbers are compared.
    std::vector<std::string> Stamped(const std::string& table, const std::string& key) {
        return Query("SELECT " + key + " FROM " + table + " WHERE LastAccessedDate = " +
                     std::to_string(TodayYmd()) + " ORDER BY " + key);
    }

    ItemHolder holder;
};

// With a limit of 50, stack 1 gives its 40 pages and stack 2 its first 11, items 41 to 51, which
// makes 51. The one page too many lets a caller tell a selection over the limit from one of
// exactly 50.
TEST_F(ImagePageGatheringTest, StopsOneAboveTheLimitAndStampsWhatItTook) {
    // Stack 1 with pages 1..40, stack 2 with pages 41..60, all images; both selected.
    Seed(Join({StackStatements(1, "a", 1, Numbers(1, 40)),
               StackStatements(2, "b", 1, Numbers(41, 20)),
               {"UPDATE ItemMST SET ImageLevel = 1"}}));
    AddEntry(ObjectKey::kStack, 1);
    AddEntry(ObjectKey::kStack, 2);
    const FixedSelection selection({0, 1});

    const GatheredPages pages = CollectSelectedImagePages(
        {.db = db, .holder = holder, .selection = selection, .limit = 50, .wantPageNos = true});

    ASSERT_EQ(pages.paths.size(), 51u);
    EXPECT_EQ(pages.paths[0], platform::JoinPath(folder, "a-1.jpg"));
    EXPECT_EQ(pages.paths[50], platform::JoinPath(folder, "b-51.jpg"));
    // Indexes start at 0 and items at 1, so the last one taken, at index 50, is item 51.
    EXPECT_EQ(pages.itemNos[50], 51);
    EXPECT_EQ(pages.pageNos[40], 1);  // page 1 of the second stack
    // The second stack is stamped although only part of it was taken. Its remaining pages, 52 to
    // 60, must not be.
    EXPECT_EQ(Stamped("StackMST", "StackNo"), (std::vector<std::string>{"1", "2"}));
    std::vector<std::string> stampedItems;
    for (const int n : Numbers(1, 51))
        stampedItems.push_back(std::to_string(n));
    // Both lists are sorted as text, where "10" comes before "2"; the query's own order would not
    // match.
    std::sort(stampedItems.begin(), stampedItems.end());
    std::vector<std::string> got = Stamped("ItemMST", "ItemNo");
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, stampedItems);
}

// Shows that an unselected image is not taken, and that a document giving no page gets no stamp.
TEST_F(ImagePageGatheringTest, TakesOnlyImagePagesAndLeavesOtherDocumentsUnstamped) {
    // Stack 1 holds no image page; stack 2 one image among two pages; item 9
    // is an image, item 10 is not; item 11 is an image but not selected.
    Seed(Join({StackStatements(1, "text", 1, {1, 2}),
               StackStatements(2, "mix", 1, {3, 4}),
               {SingleItemStatement(9, "scan"), SingleItemStatement(10, "memo"),
                SingleItemStatement(11, "other"),
                "UPDATE ItemMST SET ImageLevel = 1 WHERE ItemNo IN (4, 9, 11)"}}));
    AddEntry(ObjectKey::kStack, 1);
    AddEntry(ObjectKey::kStack, 2);
    AddEntry(ObjectKey::kItem, 9);
    AddEntry(ObjectKey::kItem, 10);
    AddEntry(ObjectKey::kItem, 11);
    // These are positions in the holder and not item numbers: 3 is item 10, 2 is item 9, 1 is
    // stack 2 and 0 is stack 1. Position 4, item 11, is left out. The result follows this order,
    // so scan.jpg comes before mix-4.jpg.
    const FixedSelection selection({3, 2, 1, 0});

    const GatheredPages pages = CollectSelectedImagePages(
        {.db = db, .holder = holder, .selection = selection, .limit = 50, .wantPageNos = true});

    EXPECT_EQ(pages.paths, (std::vector<std::string>{platform::JoinPath(folder, "scan.jpg"),
                                                     platform::JoinPath(folder, "mix-4.jpg")}));
    EXPECT_EQ(pages.itemNos, (std::vector<std::int32_t>{9, 4}));
    // A single item has page number 0. Item 4 is the second page of its stack and keeps 2 although
    // page 1 was skipped.
    EXPECT_EQ(pages.pageNos, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(Stamped("StackMST", "StackNo"), std::vector<std::string>{"2"});
    // Item 3 shares a stack with a page that was taken, yet stays unstamped: the stamp goes to the
    // pages gathered and not to the whole stack.
    EXPECT_EQ(Stamped("ItemMST", "ItemNo"), (std::vector<std::string>{"4", "9"}));
}

}  // namespace
