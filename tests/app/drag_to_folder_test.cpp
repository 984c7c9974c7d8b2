// Dragging documents from the thumbnail pane onto another folder of the
// tree in the whole main window, offscreen, with the mouse pressed on a
// cell, moved over the tree and released there: Ctrl copies, no Ctrl moves;
// the tree shows its drop highlight meanwhile without changing its
// selection, and the files and rows end in both folders as they should.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTreeWidgetItem>
#include <algorithm>
#include <filesystem>

#include "app/folder_tree.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "store/folder_db.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/folder_contents.h"
#include "tests/panes/pane_fixture.h"
#include "tests/support/qt_application.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;

class DragToFolderTest : public ::testing::Test {
protected:
    DragToFolderTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(target);
        testing_support::MakeDocumentFolder(
            source, {Insert(StackRow{.stackNo = 1, .title = "綴じ", .position = QPoint(80, 10)}),
                     Insert(ItemRow{.itemNo = 1, .title = "p1", .stackNo = 1, .pageNo = 1}),
                     Insert(ItemRow{.itemNo = 2, .title = "p2", .stackNo = 1, .pageNo = 2}),
                     Insert(ItemRow{.itemNo = 3, .title = "a", .position = QPoint(260, 10)})});
        for (const char* name : {"p1", "p2", "a"})
            testing_support::WritePng(source + "/" + name + ".png", 40, 60);
        shell.OpenFrame(source);
    }

    CThumbnailPane& Pane() { return shell.view->ThumbnailPane(); }
    CFolderTree& Tree() { return shell.view->Tree(); }

    // The mouse event at the screen point `global` sent to `widget`, the
    // pointer put there first.
    static void Send(QWidget& widget, QEvent::Type type, QPoint global,
                     Qt::KeyboardModifiers modifiers) {
        QCursor::setPos(global);
        QMouseEvent event(type, widget.mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          modifiers);
        QCoreApplication::sendEvent(&widget, &event);
    }

    // Presses on the cell of the document at `index`, moves over the tree's
    // folder `name` (Ctrl held from the first move when `copy`), and checks
    // what is shown there before the release.
    void DragCellToFolder(int index, const QString& name, bool copy) {
        QTreeWidgetItem* folder = testing_support::TreeFolder(Tree(), name);
        ASSERT_NE(folder, nullptr);
        QTreeWidgetItem* selected = Tree().currentItem();
        CThumbnailCell& cell = *Pane().Cell(index);
        const QPoint press = cell.mapToGlobal(cell.rect().center());
        const QPoint over = Tree().viewport()->mapToGlobal(Tree().visualItemRect(folder).center());
        const Qt::KeyboardModifiers held = copy ? Qt::ControlModifier : Qt::NoModifier;
        Send(cell, QEvent::MouseButtonPress, press, Qt::NoModifier);
        Send(cell, QEvent::MouseMove, press + QPoint(6, 6), held);
        Send(cell, QEvent::MouseMove, (press + over) / 2, held);
        Send(cell, QEvent::MouseMove, over, held);
        EXPECT_TRUE(folder->data(0, Qt::BackgroundRole).isValid()) << "the drop highlight";
        EXPECT_EQ(Tree().currentItem(), selected) << "the selection stays";
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(),
                  copy ? Qt::DragCopyCursor : Qt::DragMoveCursor);
        Send(cell, QEvent::MouseButtonRelease, over, held);
        EXPECT_FALSE(folder->data(0, Qt::BackgroundRole).isValid()) << "the highlight is gone";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    int IndexOfStack() {
        for (int i = 0; i < Pane().CellCount(); ++i)
            if (shell.documents.Document().Holder().GetAt(i).Kind == ObjectKey::kStack) return i;
        return -1;
    }

    testing_support::DocumentShell shell;
    const std::string source = shell.desk + "/A";
    const std::string target = shell.desk + "/B";
};

TEST_F(DragToFolderTest, ACellDraggedOntoATreeFolderIsCopiedWithCtrlAndMovedWithout) {
    ASSERT_EQ(Pane().CellCount(), 2);
    DragCellToFolder(IndexOfStack(), "B", true);
    EXPECT_EQ(shell.prompts.prompter.texts(),
              std::vector<std::string>{"選択した文書を「 B 」にコピーします。\nよろしいですか？"});
    EXPECT_EQ(Pane().CellCount(), 2);
    EXPECT_EQ(pane_testing::PageFiles(target), (std::vector<std::string>{"p1.png", "p2.png"}));
    EXPECT_EQ(pane_testing::PageFiles(source),
              (std::vector<std::string>{"a.png", "p1.png", "p2.png"}));

    shell.prompts.prompter.shown.clear();
    Pane().SelectOnly(-1);
    const int single = 1 - IndexOfStack();
    DragCellToFolder(single, "B", false);
    EXPECT_EQ(shell.prompts.prompter.texts(),
              std::vector<std::string>{"選択した文書を「 B 」に移動します。\nよろしいですか？"});
    EXPECT_EQ(Pane().CellCount(), 1);
    EXPECT_EQ(pane_testing::PageFiles(target),
              (std::vector<std::string>{"a.png", "p1.png", "p2.png"}));
    EXPECT_EQ(pane_testing::PageFiles(source), (std::vector<std::string>{"p1.png", "p2.png"}));
    EXPECT_EQ(pane_testing::StoredDocuments(target, false),
              (std::vector<std::string>{"a.png", "綴じ[2]"}));
    shell.documents.Document().CloseCurrentFolder();
    EXPECT_EQ(pane_testing::StoredDocuments(source, false), std::vector<std::string>{"綴じ[2]"});
}

}  // namespace
