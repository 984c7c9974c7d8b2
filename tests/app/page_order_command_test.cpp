// The main view's page-order command, offscreen, in the main frame with the
// real document, view and thumbnail pane over a real folder: enabled only
// while one stack is selected in the thumbnail pane; it reaches the
// page-order dialog (scripted) through the pane, with the main frame busy,
// and the stack's pages are numbered anew in its database.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/main_frame.h"
#include "panes/dlg_page_sort.h"
#include "panes/drag_sort_list_ctrl.h"
#include "panes/thumbnail_pane.h"
#include "platform/modal_runner.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/app/shell_fakes.h"
#include "tests/panes/drag_sort_driver.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/scripted_modal_runner.h"
#include "tests/support/test_environment.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;

// Opens the frame on a folder holding one stack of three pages and one single item. `folder` is
// initialised before the constructor body runs, so the body can fill it and then open it.
class PageOrderCommandTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    // The folder's rows must be in place before OpenFrame reads them. The view is checked with
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    PageOrderCommandTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        testing_support::MakeDocumentFolder(
            folder, {Insert(StackRow{.stackNo = 1, .title = "綴じ", .curPageNo = 1}),
                     Insert(ItemRow{.itemNo = 1, .title = "p0", .stackNo = 1, .pageNo = 1}),
                     Insert(ItemRow{.itemNo = 2, .title = "p1", .stackNo = 1, .pageNo = 2}),
                     Insert(ItemRow{.itemNo = 3, .title = "p2", .stackNo = 1, .pageNo = 3}),
                     Insert(ItemRow{.itemNo = 9, .title = "single"})});
        OpenFrame(folder);
        EXPECT_NE(view, nullptr);
    }

    // Asks with a new CommandState each time, so no answer carries over from an earlier call.
    bool Enabled() {
        CommandState state;
        view->OnUpdateCommand(kCmdPageOrder, state);
        return state.enabled;
    }
    // Gives the holder index of the first item with this name, or -1. The tests use the index as a
    // cell number in the thumbnail pane too.
    int IndexOf(const std::string& title) {
        ItemHolder& holder = documents.Document().Holder();
        for (int i = 0; i < holder.GetSize(); ++i)
            if (holder.GetAt(i).Name == title) return i;
        return -1;
    }

    const std::string folder = desk + "/S";
};

TEST_F(PageOrderCommandTest, TheCommandIsEnabledForOneSelectedStackOnly) {
    ASSERT_TRUE(view->HasCommand(kCmdPageOrder));
    CThumbnailPane& pane = view->ThumbnailPane();
    // Five database rows give two cells, as the three pages are shown through their stack.
    ASSERT_EQ(pane.CellCount(), 2);
    const int stack = IndexOf("綴じ");
    // The holder's name carries the extension, unlike the title "single" stored in the database.
    const int single = IndexOf("single.png");
    ASSERT_NE(stack, -1);
    ASSERT_NE(single, -1);
    struct Case {
        const char* name;
        std::vector<int> selected;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing selected", {}, false},
        {"one stack", {stack}, true},
        {"one single item", {single}, false},
        {"a stack and an item", {stack, single}, false},
    };
    for (const Case& c : cases) {
        // SetSelected(true) adds to the selection, so it is cleared first; otherwise the stack of
        // the second case would still be selected in the third.
        pane.SelectOnly(-1);
        for (const int index : c.selected)
            pane.Cell(index)->SetSelected(true);
        EXPECT_EQ(Enabled(), c.enabled) << c.name;
    }
    // The stack alone is selected again, which enabled the command above, so only the switch to
    // list mode can account for the refusal.
    pane.SelectOnly(stack);
    view->OnListMode();
    EXPECT_FALSE(Enabled()) << "list mode";
}

TEST_F(PageOrderCommandTest, TheCommandReordersTheSelectedStacksPages) {
    CThumbnailPane& pane = view->ThumbnailPane();
    const int stack = IndexOf("綴じ");
    pane.SelectOnly(stack);
    // Starts false and is set only inside the dialog script, so the later check also fails if the
    // dialog never appears.
    bool busyWhileShown = false;
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        busyWhileShown = view->IsBusy();
        auto& dialog = dynamic_cast<CDlgPageSort&>(shown);
        CDragSortListCtrl& list = dialog.List();
        // p2 dragged above p0.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.topLevelItem(2)).center());
        // Row 2 is clicked first to select it, then dragged to the top edge of row 0, which puts
        // it before that row.
        pane_testing::StartRowDrag(list, 2, pane_testing::AtTopOfRow(list, 0));
        pane_testing::DropRows(list, pane_testing::AtTopOfRow(list, 0));
        dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
        return dialog.result();
    });
    // Has to be in place before OnCommand, which opens the dialog and returns only after the
    // script has closed it.
    const platform::ScopedModalRunner scripted(runner);
    view->OnCommand(kCmdPageOrder);
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.Runs(), 1);
    EXPECT_TRUE(busyWhileShown);
    EXPECT_FALSE(view->IsBusy());
    CFolderDB& folderDb = documents.Document().FolderDb();
    std::vector<std::string> titles;
    // Reads the order back from the database rather than from the pane. Page 3 (p2) became page 1,
    // so p0 moved from 1 to 2 and p1 from 2 to 3.
    for (int pageNo = 1; pageNo <= 3; ++pageNo) {
        // Declared inside the loop so that a failed lookup cannot pass off the previous page's
        // title as its own.
        ItemInfo page;
        EXPECT_EQ(folderDb.Stack2Item(1, pageNo, page), 0);
        titles.push_back(page.Title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"p2", "p0", "p1"}));
    EXPECT_TRUE(pane.Cell(stack)->IsSelected());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
