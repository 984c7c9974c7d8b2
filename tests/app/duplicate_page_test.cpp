// Duplicating the page a stack shows from the thumbnail pane, offscreen, in
// the main frame with the real document, view and pane over a real folder:
// the copy lands as a new single item with its own cell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/fb3_view.h"
#include "panes/thumbnail_pane.h"
#include "platform/paths.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;

// The shell is a base class, so its desk, view, documents and prompts exist before the folder
// member and the constructor body use them.
class DuplicatePageTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    DuplicatePageTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        // The stack holds p0 and p1 and shows page 2, so duplicating the shown page must pick p1;
        // single belongs to no stack.
        testing_support::MakeDocumentFolder(
            folder,
            {Insert(StackRow{.stackNo = 1, .title = "綴じ", .curPageNo = 2, .position = {40, 30}}),
             Insert(ItemRow{.itemNo = 1, .title = "p0", .stackNo = 1, .pageNo = 1}),
             Insert(ItemRow{.itemNo = 2, .title = "p1", .stackNo = 1, .pageNo = 2}),
             Insert(ItemRow{.itemNo = 9, .title = "single"})});
        for (const char* page : {"p0.png", "p1.png", "single.png"})
            testing_support::WritePng(platform::JoinPath(folder, page), 40, 60);
        OpenFrame(folder);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function, which a
        // constructor does not allow.
        EXPECT_NE(view, nullptr);
    }

    const std::string folder = desk + "/S";
};

TEST_F(DuplicatePageTest, APageDuplicatedFromThePaneLandsAsANewSingleItemWithItsCell) {
    CThumbnailPane& pane = view->ThumbnailPane();
    ItemHolder& holder = documents.Document().Holder();
    // One cell for the stack and one for single; the two pages have none of their own.
    ASSERT_EQ(pane.CellCount(), 2);
    // The stack is looked up by name, so the test does not depend on the holder's order.
    int stack = -1;
    for (int i = 0; i < holder.GetSize(); ++i)
        if (holder.GetAt(i).Name == "綴じ") stack = i;
    ASSERT_NE(stack, -1);

    view->DuplicatePage(stack, true);

    ASSERT_EQ(pane.CellCount(), 3);
    ASSERT_EQ(holder.GetSize(), 3);
    // The copy is expected last, at index 2 after the two existing entries, with the same index in
    // the pane.
    const ItemEntry& copy = holder.GetAt(2);
    EXPECT_EQ(copy.Kind, ObjectKey::kItem);
    EXPECT_EQ(copy.Name, "p1のコピー.png");
    ASSERT_NE(pane.Cell(2), nullptr);
    ItemInfo item;
    // The entry's number leads to its database row; the checks below need that read to succeed.
    ASSERT_EQ(documents.Document().FolderDb().GetItemInfo(copy.Number, item), 0);
    EXPECT_EQ(item.StackNo, 0);
    // One unit to the right of the stack's own position (40, 30).
    EXPECT_EQ(QPoint(item.SingleItemPosX, item.SingleItemPosY), QPoint(41, 30));
    EXPECT_EQ(platform::KindOf(platform::JoinPath(folder, "p1のコピー.png")),
              platform::EntryKind::File);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
