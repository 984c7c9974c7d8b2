// Dragging rows of the list pane onto another folder of the tree in the
// whole main window, offscreen, with the mouse pressed on a row, moved over
// the tree and released there: the rows' picture moves over the view, the
// tree shows its drop highlight without changing its selection, Ctrl copies
// and no Ctrl moves, and the files and rows end in both folders as they
// should.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidgetItem>
#include <filesystem>

#include "app/document/pane_mode.h"
#include "app/folder_tree.h"
#include "panes/list_pane.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/folder_contents.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;
using Names = std::vector<std::string>;

// Runs the whole main window on a source folder with one two-page stack and one single item, and
// an empty target folder beside it. The mouse events are sent by hand, so each stage of a drag can
// be checked before the next event goes out.
class ListRowDragTest : public ::testing::Test {
protected:
    ListRowDragTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(target);
        // Three page files make only two rows, since p1 and p2 are shown as the one stack 綴じ.
        testing_support::MakeDocumentFolder(
            source, {Insert(StackRow{.stackNo = 1, .title = "綴じ"}),
                     Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                     Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
                     Insert(ItemRow{.itemNo = 3, .title = "a"})});
        for (const char* name : {"p1", "p2", "a"})
            testing_support::WritePng(source + "/" + name + ".png", 40, 60);
        // Written before OpenFrame, so that the window comes up in list mode; the test asserts
        // first that the list is visible.
        shell.profile.WriteInt("RightMode", static_cast<int>(PaneMode::List));
        shell.OpenFrame(source);
    }

    CListPane& List() { return shell.view->ListPane(); }
    CFolderTree& Tree() { return shell.view->Tree(); }

    // Finds the row by its title, so the tests do not depend on the sort order. A missing title is
    // recorded as a failure and row 0 is returned, which lets the caller run on to its own checks.
    int RowOf(const std::string& title) {
        for (int row = 0; row < List().RowCount(); ++row)
            if (List().TextAt(row, 0) == title) return row;
        ADD_FAILURE() << "no row " << title;
        return 0;
    }

    // The mouse event at the screen point `global` sent to the list.
    void Send(QEvent::Type type, QPoint global, Qt::KeyboardModifiers modifiers) {
        // Moves the real cursor along with the event, so code that asks for the cursor position
        // sees the same point as code that reads the event.
        QCursor::setPos(global);
        QWidget* viewport = List().viewport();
        // Even when the point lies over the tree, the list's viewport receives the event. This is
        // how Qt delivers a drag: the widget that was pressed keeps the mouse until the release.
        // On a release the set of held buttons is already empty.
        QMouseEvent event(type, viewport->mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          modifiers);
        QCoreApplication::sendEvent(viewport, &event);
    }

    // Presses on the row `title`, moves over the tree's folder `name` (Ctrl
    // held when `copy`), checks what is shown there and releases.
    void DragRowToFolder(const std::string& title, const QString& name, bool copy) {
        QTreeWidgetItem* folder = testing_support::TreeFolder(Tree(), name);
        // A fatal assertion leaves only this helper; the test that called it goes on.
        ASSERT_NE(folder, nullptr);
        QTreeWidgetItem* selected = Tree().currentItem();
        QWidget* viewport = List().viewport();
        // Both points are taken in screen coordinates before the press, because the press belongs
        // to the list and the goal to the tree.
        const QPoint press = viewport->mapToGlobal(
            List().visualRect(List().model()->index(RowOf(title), 0)).center());
        const QPoint over = Tree().viewport()->mapToGlobal(Tree().visualItemRect(folder).center());
        const Qt::KeyboardModifiers held = copy ? Qt::ControlModifier : Qt::NoModifier;
        // The press carries no modifier even for a copy. Ctrl comes with the moves and the
        // release, so copy or move is decided during the drag.
        Send(QEvent::MouseButtonPress, press, Qt::NoModifier);
        // The path is a short step away from the press, a point halfway and then the middle of the
        // folder, so the drag is already under way when it reaches the tree.
        Send(QEvent::MouseMove, press + QPoint(6, 6), held);
        Send(QEvent::MouseMove, (press + over) / 2, held);
        Send(QEvent::MouseMove, over, held);
        // The highlight is the item's background colour and is kept apart from the current item,
        // which must stay the same throughout.
        EXPECT_TRUE(folder->data(0, Qt::BackgroundRole).isValid()) << "the drop highlight";
        EXPECT_EQ(Tree().currentItem(), selected) << "the selection stays";
        const QLabel* picture = shell.view->findChild<QLabel*>("RowDragImage");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVisible());
        // The picture belongs to the view and not to the list, so it can also be drawn above the
        // tree.
        EXPECT_EQ(picture->parentWidget(), shell.view);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(),
                  copy ? Qt::DragCopyCursor : Qt::DragMoveCursor);
        // The release ends the drag and runs the transfer, including its question. Picture,
        // highlight and override cursor must all be gone afterwards; an override cursor left
        // behind would stay for the whole application.
        Send(QEvent::MouseButtonRelease, over, held);
        EXPECT_FALSE(folder->data(0, Qt::BackgroundRole).isValid()) << "the highlight is gone";
        EXPECT_EQ(shell.view->findChild<QLabel*>("RowDragImage"), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    testing_support::DocumentShell shell;
    // Built from shell.desk, so both paths must be declared after shell.
    const std::string source = shell.desk + "/A";
    const std::string target = shell.desk + "/B";
};

TEST_F(ListRowDragTest, ARowDraggedOntoATreeFolderIsCopiedWithCtrlAndMovedWithout) {
    ASSERT_TRUE(List().isVisible());
    ASSERT_EQ(List().RowCount(), 2);
    // Dragging the one stack row copies both of its pages, while the source keeps its two rows.
    DragRowToFolder("綴じ", "B", true);
    EXPECT_EQ(shell.prompts.prompter.texts(),
              Names{"選択した文書を「 B 」にコピーします。\nよろしいですか？"});
    EXPECT_EQ(List().RowCount(), 2);
    EXPECT_EQ(pane_testing::PageFiles(target), (Names{"p1.png", "p2.png"}));

    // Cleared so that the next comparison sees only the question of the second drag.
    shell.prompts.prompter.shown.clear();
    // Selects this row alone, so that the stack from the first drag does not go along. The
    // selection is made by entry, which EntryAt looks up from the row.
    List().SelectOnlyEntry(List().EntryAt(RowOf("a")));
    DragRowToFolder("a", "B", false);
    EXPECT_EQ(shell.prompts.prompter.texts(),
              Names{"選択した文書を「 B 」に移動します。\nよろしいですか？"});
    ASSERT_EQ(List().RowCount(), 1);
    EXPECT_EQ(List().TextAt(0, 0), "綴じ");
    EXPECT_EQ(List().EntryAt(0), 0);
    EXPECT_EQ(pane_testing::PageFiles(target), (Names{"a.png", "p1.png", "p2.png"}));
    EXPECT_EQ(pane_testing::PageFiles(source), (Names{"p1.png", "p2.png"}));
    EXPECT_EQ(pane_testing::StoredDocuments(target), (Names{"a.png@0,0", "綴じ[2]@0,0"}));
    // The source is the folder still open in the window, so it is closed before its stored
    // documents are read.
    shell.documents.Document().CloseCurrentFolder();
    EXPECT_EQ(pane_testing::StoredDocuments(source, false), Names{"綴じ[2]"});
}

}  // namespace
