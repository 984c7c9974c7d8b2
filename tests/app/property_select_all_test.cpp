// Ctrl+A in a word edit of the property dialog, in the main frame with the
// real document, view and thumbnail pane over a real folder, offscreen: the
// edit selects its own text, and the main window's select-all accelerator (the
// documents all selected) fires only in the main window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/command_router.h"
#include "app/core/command_ids.h"
#include "app/fb3_view.h"
#include "panes/cell_menus.h"
#include "panes/dlg_item_property.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/modal_runner.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_modal_runner.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;

class PropertySelectAllTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    PropertySelectAllTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        testing_support::MakeDocumentFolder(
            folder, {Insert(ItemRow{.itemNo = 1, .title = "one", .position = QPoint(10, 10)}),
                     Insert(ItemRow{.itemNo = 2, .title = "two", .position = QPoint(200, 10)})});
        OpenFrame(folder);
        EXPECT_NE(view, nullptr);
    }

    const std::string folder = desk + "/S";
};

TEST_F(PropertySelectAllTest, CtrlAInAWordEditSelectsItsTextAndNotTheDocuments) {
    CThumbnailPane& pane = view->ThumbnailPane();
    ASSERT_EQ(pane.CellCount(), 2);
    QString selected;
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        auto& dialog = dynamic_cast<CDlgItemProperty&>(shown);
        QLineEdit& creator = dialog.Fields().Creator();
        creator.setText(QStringLiteral("作成者の名前"));
        creator.deselect();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        creator.setFocus();
        router.UpdateActions();
        EXPECT_TRUE(router.Action(kCmdSelectAll)->isEnabled()) << "the command is there to take";
        QTest::keyClick(&creator, Qt::Key_A, Qt::ControlModifier);
        selected = creator.selectedText();
        dialog.reject();
        return dialog.result();
    });
    const platform::ScopedModalRunner scripted(runner);
    pane_testing::RecordingMenuRunner menus;
    menus.answer = cell_menus::kProperties;
    QTest::mouseClick(pane.Cell(0), Qt::RightButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(runner.Runs(), 1);
    EXPECT_EQ(selected, QStringLiteral("作成者の名前"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.SelectedEntries(), std::vector<int>{0});

    // The same keys in the main window are its select-all.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    pane.setFocus();
    router.UpdateActions();
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.SelectedEntries(), (std::vector<int>{0, 1}));
}

}  // namespace
