// Reordering a stack's pages from the thumbnail pane's page-order message,
// over a real folder database, offscreen: the page-order dialog run by the
// document and driven by mouse events in a scripted modal run, the pages
// numbered anew in the database, the stack's dates, the cell shown anew,
// and the main frame busy meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "panes/dlg_page_sort.h"
#include "panes/drag_sort_list_ctrl.h"
#include "panes/message_key.h"
#include "panes/thumbnail_page_bar.h"
#include "panes/thumbnail_text_line.h"
#include "platform/modal_runner.h"
#include "platform/ole_date.h"
#include "platform/private_messages.h"
#include "tests/panes/drag_sort_driver.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/scripted_modal_runner.h"

namespace pane_testing {
namespace {

// Selects rows 2 and 3 of the dialog's list and drops them between rows 0
// and 1.
void DragRowsTwoAndThreeAfterTheFirst(CDragSortListCtrl& list) {
    QWidget* viewport = list.viewport();
    const auto centre = [&](int r) { return list.visualItemRect(list.topLevelItem(r)).center(); };
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre(2));
    // Shift extends the selection from row 2 to row 3, so both rows move as one block.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, centre(3));
    // The gap between rows 0 and 1 is addressed by the top of row 1. Taking rows 2 and 3 out of p0
    // p1 p2 p3 p4 and putting them there gives p0 p2 p3 p1 p4.
    StartRowDrag(list, 2, AtTopOfRow(list, 1));
    DropRows(list, AtTopOfRow(list, 1));
}

// Connects the host's reorder callback to the document and the document's page-order window to the
// real dialog, so a posted message travels the whole way to the database. Tests that need a fixed
// order replace windows.pageOrder after OpenStack().
class PageOrderTest : public PaneTest {
protected:
    // A stack of five pages p0 to p4 showing p1, and a single item.
    void OpenStack() {
        // Page numbers start at 1, so curPageNo 2 is the page titled p1. The single item's number
        // 9 keeps clear of the pages' numbers 1 to 5.
        std::vector<std::string> rows = {
            Insert(StackRow{.stackNo = 1, .title = "綴じ", .curPageNo = 2}),
            Insert(ItemRow{.itemNo = 9, .title = "single", .position = QPoint(300, 10)})};
        for (int page = 0; page < 5; ++page) {
            rows.push_back(Insert(ItemRow{.itemNo = page + 1,
                                          .title = "p" + std::to_string(page),
                                          .stackNo = 1,
                                          .pageNo = page + 1}));
        }
        MakeFolder(rows);
        Open();
        // ReorderStackPages() gets only the index; the key travels with the message and is not
        // passed on here.
        host.onReorder = [this](int index) { document.ReorderStackPages(index); };
        windows.pageOrder = [](const std::vector<ItemInfo>& pages) {
            return CDlgPageSort::AskOrder(nullptr, pages, false);
        };
        // The tests address the stack as index 0 and the single item as index 1, so the order of
        // the cells is checked first.
        ASSERT_EQ(document.Holder().GetAt(0).Key().Kind, ObjectKey::kStack);
    }
    void PostPageOrder(int index, const ObjectKey& key) {
        platform::PostPrivateMessage(pane.get(), WM_THUMB_PAGE_ORDER, index, 0, ToMessageKey(key));
        // The message is queued, not sent. It is delivered here, and a scripted dialog runs and
        // closes within this call, so callers can check results at once.
        QCoreApplication::processEvents();
    }
    // The stack's page titles in page order, read from the folder's database
    // opened anew.
    std::vector<std::string> StoredTitles() {
        CFolderDB& folderDb = document.FolderDb();
        EXPECT_EQ(folderDb.CloseFolder(), 0);
        EXPECT_EQ(folderDb.OpenFolder(folder, 0), 0);
        std::vector<std::string> titles;
        // The pages are read through a cursor: GetFirstPage() opens it, each
        // GetSingleItemNextInfo() moves it on, and PostSingleItem() ends the reading.
        EXPECT_EQ(folderDb.GetFirstPage(1), 0);
        for (;;) {
            ItemInfo page;
            std::int32_t end = 0;
            EXPECT_EQ(folderDb.GetSingleItemNextInfo(page, end), 0);
            // The end is reported by a further call after the last page, whose record is not a
            // page and must not be added.
            if (end != 0) break;
            titles.push_back(page.Title);
        }
        EXPECT_EQ(folderDb.PostSingleItem(), 0);
        return titles;
    }
    // Returns the whole record, so that comparing two of them covers the dates as well as the
    // shown page.
    StackInfo StoredStack() {
        StackInfo stack;
        EXPECT_EQ(document.FolderDb().GetStackInfo(1, stack), 0);
        return stack;
    }
};

TEST_F(PageOrderTest, ThePagesDroppedInTheDialogAreNumberedSoInTheDatabase) {
    OpenStack();
    std::vector<std::string> shownTitles;
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgPageSort&>(shown);
        // Checked inside the script because the busy state is over again once the message has been
        // handled, as the check after the run shows.
        EXPECT_TRUE(host.busy) << "the main frame is busy while the dialog runs";
        for (int row = 0; row < dialog.List().topLevelItemCount(); ++row)
            shownTitles.push_back(dialog.List().topLevelItem(row)->text(0).toStdString());
        DragRowsTwoAndThreeAfterTheFirst(dialog.List());
        dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    // Deselected first, so that the selection checked at the end can only come from the reorder.
    Cell(0).SetSelected(false);
    PostPageOrder(0, document.Holder().GetAt(0).Key());
    EXPECT_EQ(runner.Runs(), 1);
    EXPECT_EQ(shownTitles, (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));
    EXPECT_EQ(host.reorders, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_EQ(host.drains, 1);
    EXPECT_FALSE(host.busy);
    // p2 and p3 now stand before p1, while p0 and p4 keep their places.
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"p0", "p2", "p3", "p1", "p4"}));
    const StackInfo stack = StoredStack();
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    EXPECT_EQ(stack.LastModifiedDate, today);
    EXPECT_EQ(stack.LastAccessedDate, today);
    EXPECT_TRUE(Cell(0).IsSelected());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// The reorder moves the stack's shown page to its new number; a cell bound
// to the record read before the dialog would show another page.
TEST_F(PageOrderTest, TheCellKeepsShowingItsPageAfterTheReorder) {
    OpenStack();
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgPageSort&>(shown);
        DragRowsTwoAndThreeAfterTheFirst(dialog.List());
        dialog.accept();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    PostPageOrder(0, document.Holder().GetAt(0).Key());
    // The stack showed p1 as page 2. In the new order p0 p2 p3 p1 p4 it is the fourth page, so the
    // stored number has to follow from 2 to 4 for the same page to stay in view.
    EXPECT_EQ(StoredStack().CurPageNo, 4);
    EXPECT_EQ(Cell(0).PageBar().CurrentPage(), 4);
    EXPECT_EQ(Cell(0).PageBar().PageCount(), 5);
    EXPECT_EQ(Cell(0).PageTitleLine().Text(), "p1");
}

TEST_F(PageOrderTest, CancelChangesNothingButTheCellIsShownAnewAndSelected) {
    OpenStack();
    // Taken before the dialog, so the later comparison also proves that Cancel stamps no dates.
    const StackInfo before = StoredStack();
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgPageSort&>(shown);
        // The rows are really moved before Cancel, so the dialog holds a changed order that must
        // be thrown away.
        DragRowsTwoAndThreeAfterTheFirst(dialog.List());
        dialog.findChild<QPushButton*>(QStringLiteral("c2"))->click();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    Cell(0).SetSelected(false);
    PostPageOrder(0, document.Holder().GetAt(0).Key());
    EXPECT_EQ(runner.Runs(), 1);
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));
    EXPECT_EQ(StoredStack(), before);
    EXPECT_TRUE(Cell(0).IsSelected());
    EXPECT_EQ(Cell(0).PageTitleLine().Text(), "p1");
    // The host is drained once here too, just as after OK.
    EXPECT_EQ(host.drains, 1);
}

// A reorder the database refuses changed nothing: the stack keeps its dates.
TEST_F(PageOrderTest, AReorderTheDatabaseRefusesStampsNoDates) {
    OpenStack();
    windows.pageOrder = [](const std::vector<ItemInfo>&) {
        // Row 0 is named twice and row 4 not at all, so this is no ordering of the five pages. The
        // dialog is bypassed because dragging rows cannot give such a list.
        return std::optional<std::vector<int>>({0, 0, 1, 2, 3});
    };
    const StackInfo before = StoredStack();
    Cell(0).SetSelected(false);
    PostPageOrder(0, document.Holder().GetAt(0).Key());
    EXPECT_EQ(prompts.prompter.texts().size(), 1u) << "the refusal is shown";
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));
    EXPECT_EQ(StoredStack(), before);
    EXPECT_TRUE(Cell(0).IsSelected());
}

TEST_F(PageOrderTest, MessagesThatNameNoStackOpenNoDialog) {
    OpenStack();
    // No dialog is expected. Should one open, the script rejects it and the run count at the end
    // gives it away.
    testing_support::ScriptedModalRunner runner([](QDialog& shown) {
        shown.reject();
        return shown.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    struct Case {
        const char* name;
        int index;
        ObjectKey key;
        bool reordered;
    };
    // The stale key has a valid index but names stack 7 where the cell holds stack 1. Index 5 lies
    // beyond the two cells. The single item's index and key agree, so that message does reach the
    // host, and it is the document that opens no dialog for it.
    const Case cases[] = {
        {"a stale key", 0, ObjectKey{ObjectKey::kStack, 7}, false},
        {"an index out of range", 5, ObjectKey{ObjectKey::kStack, 1}, false},
        {"a single item", 1, document.Holder().GetAt(1).Key(), true},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count below is that case's own.
        host.reorders.clear();
        PostPageOrder(c.index, c.key);
        EXPECT_EQ(host.reorders.size(), c.reordered ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(runner.Runs(), 0) << "a single item has no pages to order";
}

// In list mode the stack's row is shown anew, with the page the stack shows
// after the reorder.
TEST_F(PageOrderTest, InListModeTheStacksRowIsShownAnew) {
    OpenStack();
    document.SetPaneMode(PaneMode::List);
    windows.pageOrder = [](const std::vector<ItemInfo>&) {
        // The first two pages change places. The shown p1 moves from page 2 to page 1, which is
        // the page the row update in the log must name.
        return std::optional<std::vector<int>>({1, 0, 2, 3, 4});
    };
    // Drops what opening and the change of mode logged, leaving only the reorder's own entries.
    windows.log.clear();
    document.ReorderStackPages(0);
    EXPECT_EQ(StoredTitles(), (std::vector<std::string>{"p1", "p0", "p2", "p3", "p4"}));
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"page order of 5", "update row 0 stack 1 page 1"}));
}

TEST_F(PageOrderTest, AFolderThatCannotBeMadeCurrentIsReported) {
    OpenStack();
    testing_support::ScriptedModalRunner runner([](QDialog& shown) { return shown.result(); });
    const platform::ScopedModalRunner scripted(runner);
    // The folder is closed and the path then pointed at a folder that was not created, so the
    // reorder has to open a folder and fails before it can ask for an order.
    document.CloseCurrentFolder();
    document.Holder().SetPath(folder + "/gone");
    document.ReorderStackPages(0);
    EXPECT_EQ(runner.Runs(), 0);
    const std::vector<std::string> texts = prompts.prompter.texts();
    // An assertion, not an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "パスが不正です。(DRS:01)");
}

}  // namespace
}  // namespace pane_testing
