// Choosing the page a stack's cell shows by a click on the page bar's middle
// field, over a real folder database, offscreen, the page selection dialog
// scripted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "panes/dlg_page_select.h"
#include "panes/page_list_ctrl.h"
#include "panes/thumbnail_page_bar.h"
#include "panes/thumbnail_text_line.h"
#include "platform/modal_runner.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/scripted_modal_runner.h"

namespace pane_testing {
namespace {

// Clicks the page bar of a stack's cell, lets a script answer the dialog that opens, and compares
// the database, the cell's title and the painted colour with the answer. The scripted runner has
// to be installed before the click, because the dialog runs while the click's events are handled.
// Pages are numbered from 1 in the database and from 0 in the dialog's list, so the checks shift
// by one between the two.
class PageChoiceTest : public PaneTest {
protected:
    // A stack of three pages (red, green, blue) showing its second page.
    void OpenStack() {
        MakeFolder(ThreeColourStack());
        Open();
    }
    // A click on the middle field of the cell's page bar.
    void ClickChoose(CThumbnailCell& cell) {
        QTest::mouseClick(&cell.PageBar(), Qt::LeftButton, {}, QPoint(50, 8));
        // Delivers what the click left queued, so the caller's checks see the finished choice.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    int StoredPage() {
        StackInfo stored;
        EXPECT_EQ(document.FolderDb().GetStackInfo(1, stored), 0);
        return stored.CurPageNo;
    }
};

TEST_F(PageChoiceTest, TheChosenPageIsShownAndStoredAndCancelChangesNothing) {
    struct Case {
        const char* name;
        int row;  // -1: Cancel
        int storedPage;
        const char* title;
        QColor colour;
    };
    // The cases share one stack and build on each other: it opens at page 2, Cancel leaves 2, the
    // second case stores 3 and the third 1. Reordering them changes what Cancel must find.
    const Case cases[] = {
        {"Cancel", -1, 2, "p2", Qt::green},
        {"the third row", 2, 3, "p3", Qt::blue},
        {"the first row", 0, 1, "p1", Qt::red},
    };
    OpenStack();
    for (const Case& c : cases) {
        CThumbnailCell& cell = Cell(0);
        std::vector<std::string> rows;
        // Neither a row nor the -1 of an empty selection, so a script that did not run fails the
        // check below.
        int preselected = -2;
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            auto& dialog = dynamic_cast<CDlgPageSelect&>(shown);
            CPageListCtrl& list = dialog.PageList();
            preselected = list.FirstSelectedRow();
            for (int row = 0; row < list.topLevelItemCount(); ++row)
                rows.push_back(list.topLevelItem(row)->text(0).toStdString());
            if (c.row == -1) {
                dialog.reject();
            } else {
                list.SelectRow(c.row);
                dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
            }
            return dialog.result();
        });
        // Read before the click, since the choice overwrites it. In the last case page 3 is
        // stored, so row 2 must be preselected.
        const int shownBefore = StoredPage();
        const platform::ScopedModalRunner scripted(runner);
        ClickChoose(cell);
        EXPECT_EQ(runner.Runs(), 1) << c.name;
        EXPECT_EQ(preselected, shownBefore - 1) << c.name;
        EXPECT_EQ(rows, (std::vector<std::string>{"p1", "p2", "p3"})) << c.name;
        EXPECT_EQ(StoredPage(), c.storedPage) << c.name;
        EXPECT_EQ(cell.PageTitleLine().Text(), c.title) << c.name;
        EXPECT_EQ(Grab().pixelColor(InPane(cell).center()), c.colour) << c.name;
    }
    EXPECT_TRUE(Cell(0).IsSelected());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

TEST_F(PageChoiceTest, ACellGivenToAnotherDocumentWhileTheDialogIsOpenChangesNoPage) {
    OpenStack();
    CThumbnailCell& cell = Cell(0);
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgPageSelect&>(shown);
        // The folder is filled anew meanwhile, the document gone.
        EXPECT_EQ(document.FolderDb().UnregisterStack(1), 0);
        Fill(false);
        dialog.PageList().SelectRow(2);
        // OK is pressed with a row selected, so the pane does get an answer, but for a cell whose
        // stack has been unregistered.
        dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    ClickChoose(cell);
    EXPECT_EQ(runner.Runs(), 1);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
}  // namespace pane_testing
