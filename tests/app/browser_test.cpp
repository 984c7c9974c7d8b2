// The browser as the user drives it, offscreen: the main frame with the real
// document, view and folder tree on a temporary desktop (the viewer, scanner
// and search are fakes). Selecting folders, making, renaming, deleting,
// colouring and moving them, switching panes, the splitter and its saved
// layout, and handing a document to the viewer and back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/paths.h"
#include "store/item_holder.h"
#include "store/known_folders.h"
#include "tests/app/document_fakes.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/app/shell_fakes.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using platform::PromptAnswer;
using testing_support::ItemRow;
using testing_support::MakeDocumentFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

// True for a file as well as a folder, so the tests use it for both.
bool Exists(const std::string& path) {
    return platform::KindOf(path) != platform::EntryKind::Missing;
}

// Takes the direct children in the order the tree shows them, so comparing the result checks their
// order as well as their names.
QStringList Children(const QTreeWidgetItem* item) {
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// Each test starts from the same small desktop: A with two documents, A/B with one, and C as a
// bare folder without a database. A test adds its own folders or profile values first and calls
// Open after that, because the start-up reads both. Folders made later show only after a refresh.
class BrowserTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    BrowserTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        MakeDocumentFolder(desk + "/A", {ItemRow(1, "a1", "txt", 0), ItemRow(2, "a2", "txt", 0)});
        MakeDocumentFolder(desk + "/A/B", {ItemRow(1, "b1", "txt", 0)});
        ::mkdir((desk + "/C").c_str(), 0700);
    }

    // Opens the main window on the desktop; the start-up shows `lastFolder`.
    void Open(const std::string& lastFolder = {}) {
        OpenFrame(lastFolder);
        ASSERT_NE(view, nullptr);
        tree = &view->Tree();
    }

    // Walks the path from the root, one name per round: "A/B" looks for A under the root, then for
    // B under A. An empty path gives the root and a missing name gives null. Tests look an item up
    // again after each change rather than keep the pointer, since the tree may have replaced its
    // items.
    QTreeWidgetItem* Item(const std::string& relative) {
        QTreeWidgetItem* item = tree->RootItem();
        std::string_view rest = relative;
        while (!rest.empty() && item != nullptr) {
            const std::string name(rest.substr(0, rest.find('/')));
            // The last name has no slash behind it: for "B" the name's size plus 1 is 2, but only
            // 1 character is left, and removing more than there is would be undefined.
            rest.remove_prefix(std::min(rest.size(), name.size() + 1));
            // Each parent on the way is opened, so the item found is laid out and has a rectangle
            // that Click and Drag can aim at. The item itself is not opened.
            item->setExpanded(true);
            QTreeWidgetItem* found = nullptr;
            for (int i = 0; i < item->childCount(); ++i)
                if (item->child(i)->text(0).toStdString() == name) found = item->child(i);
            item = found;
        }
        return item;
    }

    void Click(QTreeWidgetItem* item) {
        // The event goes to the viewport, not to the tree, because visualItemRect gives viewport
        // coordinates.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
        QCoreApplication::processEvents();
    }

    // Drags `from` onto `to` with the left button.
    void Drag(QTreeWidgetItem* from, QTreeWidgetItem* to) {
        QWidget* viewport = tree->viewport();
        const QPoint start = tree->visualItemRect(from).center();
        const QPoint end = tree->visualItemRect(to).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // In a move event no button changes state, so the fourth argument is NoButton, while the
        // fifth tells that the left one is still held. Without it the move would not look like a
        // drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(end), viewport->mapToGlobal(QPointF(end)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
    }

    // The label editor open on the item; null when none is.
    QLineEdit* Editor(QTreeWidgetItem* item) {
        // The view's open editor is found as the widget of column 0; a widget of another type
        // gives null too.
        return qobject_cast<QLineEdit*>(tree->itemWidget(item, 0));
    }

    // Types `text` into the item's label editor and presses Enter.
    void TypeLabel(QTreeWidgetItem* item, const QString& text) {
        QLineEdit* editor = Editor(item);
        ASSERT_NE(editor, nullptr) << "a label editor is open";
        // The editor opens with the old name in it; selecting all makes the typed text replace it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // A second round lets anything run that the handlers of the first one started, such as the
        // editor opening again after a refused name.
        QCoreApplication::processEvents();
    }

    // This path has no slash at its end, while the tree's GetCurrentPath has one: with B shown
    // they are "/A/B" and "/A/B/" below the desktop. Comparisons between the two must allow for
    // that.
    std::string CurrentFolder() { return documents.Document().CurrentFolderPath(); }

    QKeySequence ShortcutOf(int id) { return router.Action(id)->shortcut(); }

    // Borrowed from the view and null until the window is open; not to be used after the frame is
    // destroyed.
    CFolderTree* tree = nullptr;
};

TEST_F(BrowserTest, StartUpShowsTheDesktopAndTheFolderShownLast) {
    Open(desk + "/A");
    EXPECT_EQ(tree->GetCurrentPath(), desk + "/A/");
    EXPECT_EQ(Children(tree->RootItem()), (QStringList{"A", "C"}));
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 2);
    EXPECT_EQ(documents.Document().FolderDb().GetFolderPath(), desk + "/A");
    EXPECT_EQ(frame->findChild<QLabel*>("StatusPane2403")->text(), QString("2 個の文書"));
}

// The frame is built by hand instead of through Open, so that no last folder is given and the
// start-up has to choose the samples folder itself. The fixture's own desktop plays no part.
TEST_F(BrowserTest, AFirstStartShowsTheSampleDocumentsTheBuildShips) {
    // The program folder as the build makes it, with its sample documents.
    SetProgramFolder(MB_TEST_PROGRAM_FOLDER);
    fakes.import.store = true;
    frame = std::make_unique<CMainFrame>(router, profile, shell);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QCoreApplication::processEvents();
    tree = &documents.View()->Tree();
    const std::string samples = GetSamplesFolder();
    EXPECT_EQ(frame->GetDesktopCombo()->currentText().toStdString(), samples);
    EXPECT_EQ(tree->GetCurrentPath(), samples);
    EXPECT_EQ(Children(tree->RootItem()), (QStringList{"写真", "請求書", "議事録"}));
    EXPECT_EQ(documents.View()->ThumbnailPane().CellCount(), 3);
    // The thumbnails are made after the cells appear, so events run once more before they are
    // counted: one for each of the three cells.
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.import.made.size(), 3u) << "the shipped pages get their thumbnails when shown";
    Click(Item("議事録"));
    EXPECT_EQ(documents.View()->ThumbnailPane().CellCount(), 2);
    EXPECT_TRUE(prompts.prompter.shown.empty());
    EXPECT_TRUE(Exists(platform::JoinPath(samples, "議事録/info.mdb"))) << "a copy of its own";
}

TEST_F(BrowserTest, SelectingAFolderInTheTreeOpensItsDatabaseAndFillsThePane) {
    // C gets a database without items here. It is expected to vanish once C has been selected and
    // left again, while the database of A/B, which lists a document, has to stay. The click on A
    // after C is therefore needed for the check and not just a third sample.
    MakeDocumentFolder(desk + "/C", {});
    Open();
    Click(Item("A/B"));
    EXPECT_EQ(documents.Document().FolderDb().GetFolderPath(), desk + "/A/B");
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 1);
    Click(Item("C"));
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 0);
    Click(Item("A"));
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 2);
    EXPECT_FALSE(Exists(desk + "/C/info.mdb")) << "C was left without documents";
    EXPECT_TRUE(Exists(desk + "/A/B/info.mdb"));
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// The folder under test is C, whose only subfolder begins with a dot and does not count as a
// child. A holds the visible folder B and so keeps its button.
TEST_F(BrowserTest, ADesktopWithOnlyHiddenFoldersShowsNoButton) {
    ::mkdir((desk + "/C/.hidden").c_str(), 0700);
    Open();
    EXPECT_EQ(Item("C")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    EXPECT_EQ(Item("A")->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
}

TEST_F(BrowserTest, FoldersMadeOrRemovedOutsideTheProgramShowAtTheNextRefresh) {
    Open(desk + "/A");
    ::mkdir((desk + "/E").c_str(), 0700);
    ::mkdir((desk + "/A/F").c_str(), 0700);
    ASSERT_EQ(::rmdir((desk + "/C").c_str()), 0);

    // A null item stands for the selected folder, here A. Only its children are read again: F
    // appears, but the root still lists C, which is gone from the disk, and lacks E. RefreshTree
    // then brings the root up to date.
    tree->RefreshItem(nullptr);
    EXPECT_EQ(Children(Item("A")), (QStringList{"B", "F"})) << "the selected folder";
    EXPECT_EQ(Children(tree->RootItem()), (QStringList{"A", "C"}));

    tree->RefreshTree();
    EXPECT_EQ(Children(tree->RootItem()), (QStringList{"A", "E"}));
}

TEST_F(BrowserTest, NewFoldersGetFreeNamesAndStartInLabelEdit) {
    Open();
    // The folder of the first round stays on disk, so the same command has to find the next free
    // name in the second.
    for (const char* name : {"新しいフォルダ", "新しいフォルダ (2)"}) {
        tree->RunCommand(CFolderTree::kCmdNewFolder, Item("C"), false);
        EXPECT_TRUE(Exists(desk + "/C/" + name));
        QTreeWidgetItem* made = Item(std::string("C/") + name);
        ASSERT_NE(Editor(made), nullptr);
        EXPECT_TRUE(documents.Document().LabelEditing());
        // Escape ends the editing but does not undo the new folder, which keeps the name it was
        // given. The document's editing flag must fall at once, without a round of events.
        QTest::keyClick(Editor(made), Qt::Key_Escape);
        EXPECT_FALSE(documents.Document().LabelEditing());
    }
    EXPECT_EQ(Children(Item("C")), (QStringList{"新しいフォルダ", "新しいフォルダ (2)"}));
}

TEST_F(BrowserTest, RenamingAFolderRebasesTheCurrentFolderBelowIt) {
    Open(desk + "/A/B");
    ASSERT_EQ(CurrentFolder(), desk + "/A/B");
    // The spy is set up after Open so that it counts only what the rename sends.
    QSignalSpy moved(&documents.Document(), &CFB3Doc::folderRenamedOrMoved);

    tree->editItem(Item("A"));
    TypeLabel(Item("A"), "Renamed");

    EXPECT_TRUE(Exists(desk + "/Renamed/B/info.mdb"));
    EXPECT_FALSE(Exists(desk + "/A"));
    EXPECT_EQ(CurrentFolder(), desk + "/Renamed/B");
    EXPECT_EQ(documents.Document().Holder().GetPath(), desk + "/Renamed/B");
    EXPECT_EQ(documents.Document().FolderDb().GetFolderPath(), desk + "/Renamed/B")
        << "the shown folder is open again";
    EXPECT_EQ(tree->GetCurrentPath(), desk + "/Renamed/B/");
    // A store newly opened on the file shows that the new path has been written to disk, not just
    // kept in memory.
    EXPECT_EQ(ProfileStore(dir / "MortenaB.conf").GetString("CurrentFolderPath", ""),
              desk + "/Renamed/B");
    // One signal covers the whole branch. It carries the old and new path of the renamed folder,
    // not of B, so a receiver has to rebase the paths below it by itself.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toString().toStdString(), desk + "/A");
    EXPECT_EQ(moved.at(0).at(1).toString().toStdString(), desk + "/Renamed");
    EXPECT_FALSE(documents.Document().LabelEditing());
}

TEST_F(BrowserTest, RefusedNamesAreReportedAndTheEditorOpensAgain) {
    // A plain file, for the last case: a folder cannot take the name of a file either, and the
    // message differs from the one for a folder.
    WriteFile(desk + "/F", "a file");
    struct Case {
        const char* typed;
        const char* message;
        const char* reopened;  // the editor's text afterwards
    };
    Open();
    for (const Case& c : {
             // Dots and blanks at both ends are dropped before the name is judged. Of "..."
             // nothing remains, so a name is asked for and the editor opens again empty; the other
             // cases come back as typed.
             Case{"...", "フォルダ名を入力して下さい。", ""},
             Case{"a:b", "フォルダ名には次の文字は使えません。\n\t\\ / : * ? \" < > |", "a:b"},
             Case{"A", "指定された名前のフォルダがすでに存在します。別の名前を指定してください。",
                  "A"},
             Case{"F", "指定された名前のファイルがすでに存在します。別の名前を指定してください。",
                  "F"},
         }) {
        SCOPED_TRACE(c.typed);
        // Cleared in each round, so that the texts compared below are those of this case alone.
        prompts.prompter.shown.clear();
        tree->editItem(Item("C"));
        TypeLabel(Item("C"), QString::fromUtf8(c.typed));
        ASSERT_EQ(prompts.prompter.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(prompts.prompter.shown[0].message.caption, "名前の変更");
        QLineEdit* reopened = Editor(Item("C"));
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->text(), QString::fromUtf8(c.reopened));
        // Leaving the reopened editor keeps the name C, so the next case starts from the same
        // folder.
        QTest::keyClick(reopened, Qt::Key_Escape);
        EXPECT_TRUE(Exists(desk + "/C"));
    }
    tree->editItem(Item("C"));
    // The same trimming on a name that is accepted: "  ..New..  " becomes "New".
    TypeLabel(Item("C"), "  ..New..  ");
    EXPECT_TRUE(Exists(desk + "/New"));
    EXPECT_EQ(Children(tree->RootItem()), (QStringList{"A", "New"}));
}

TEST_F(BrowserTest, DeletingAFolderMovesItToTheTrashUnlessShiftIsHeld) {
    ::mkdir((desk + "/D").c_str(), 0700);
    Open(desk + "/A");
    // The desktop's trash keeps its files in this folder below XDG_DATA_HOME. The variable has to
    // be set, since getenv gives null otherwise and no path can be made from that.
    const std::string trash = platform::JoinPath(std::getenv("XDG_DATA_HOME"), "Trash/files/");

    // The answer has to be ready before the command runs, because the question is asked inside
    // RunCommand.
    prompts.prompter.answers = {PromptAnswer::Cancel};
    tree->RunCommand(CFolderTree::kCmdDeleteFolder, Item("A"), false);
    EXPECT_TRUE(Exists(desk + "/A"));
    EXPECT_EQ(prompts.prompter.texts().back(),
              "フォルダ 'A' とフォルダ内の全てのファイルを削除してもよろしいですか？");

    prompts.prompter.answers = {PromptAnswer::Ok};
    tree->RunCommand(CFolderTree::kCmdDeleteFolder, Item("A"), false);
    EXPECT_FALSE(Exists(desk + "/A"));
    EXPECT_TRUE(Exists(trash + "A/info.mdb")) << "in the trash";
    EXPECT_EQ(Children(tree->RootItem()), (QStringList{"C", "D"}));

    prompts.prompter.answers = {PromptAnswer::Ok};
    // The key acts on the current item, so D is made current first; the command used above is
    // given its item instead.
    tree->setCurrentItem(Item("D"));
    QTest::keyClick(tree, Qt::Key_Delete, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Exists(desk + "/D"));
    EXPECT_FALSE(Exists(trash + "D")) << "deleted for good";
}

TEST_F(BrowserTest, TheDesktopAndFoldersHoldingTheProgramAreNeverDeleted) {
    ::mkdir((desk + "/C/program").c_str(), 0700);
    Open();
    // Set only after Open, so the start-up still uses the fixture's program folder. The program
    // now lies one level below C, and deleting C would take it along.
    SetProgramFolder(desk + "/C/program/");
    tree->RunCommand(CFolderTree::kCmdDeleteFolder, Item("C"), false);
    tree->setCurrentItem(tree->RootItem());
    QTest::keyClick(tree, Qt::Key_Delete);
    QCoreApplication::processEvents();
    // Put back before the checks, so that nothing after this point works with a program folder
    // inside the temporary desktop.
    testing_support::UseOwnProgramFolder();

    // These two refusals are the only prompts: neither way of deleting, by command or by key, gets
    // as far as asking for consent.
    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{"このフォルダは削除できません",
                                        "デスクトップは削除できません。"}));
    EXPECT_TRUE(Exists(desk + "/C"));
}

TEST_F(BrowserTest, ChoosingAColourWritesItAndChangesTheIcons) {
    Open();
    // The key of an icon changes with its contents, so comparing keys shows a new icon without
    // comparing pixels.
    const qint64 before = Item("C")->icon(0).cacheKey();
    const auto choose = [](const char* button) {
        // The colour dialog is modal and holds RunCommand until it closes. The click is therefore
        // queued beforehand and runs inside the dialog's own event loop, when it is the active
        // modal widget.
        QTimer::singleShot(0, [button] {
            QApplication::activeModalWidget()->findChild<QPushButton*>(button)->click();
        });
    };

    // This button closes the dialog without a choice: no info.ini may appear. The second run
    // presses another button and expects the value in the file.
    choose("c2");
    tree->RunCommand(CFolderTree::kCmdChangeColor, Item("C"), false);
    EXPECT_FALSE(Exists(desk + "/C/info.ini"));

    choose("c1063");
    tree->RunCommand(CFolderTree::kCmdChangeColor, Item("C"), false);
    EXPECT_NE(ReadFile(desk + "/C/info.ini").find("CleanUp=768"), std::string::npos);
    EXPECT_NE(Item("C")->icon(0).cacheKey(), before);
}

TEST_F(BrowserTest, DraggingAFolderMovesItAndTheCurrentFolderFollows) {
    Open(desk + "/A/B");
    QSignalSpy moved(&documents.Document(), &CFB3Doc::folderRenamedOrMoved);

    // B is the current folder and travels inside A, so its path changes from /A/B to /C/A/B
    // although only A was dragged.
    Drag(Item("A"), Item("C"));

    EXPECT_TRUE(Exists(desk + "/C/A/B/info.mdb"));
    EXPECT_FALSE(Exists(desk + "/A"));
    EXPECT_EQ(Children(tree->RootItem()), (QStringList{"C"}));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(ProfileStore(dir / "MortenaB.conf").GetString("CurrentFolderPath", ""),
              desk + "/C/A/B");
    // Compares the pane's folder with the tree's selection instead of a fixed path; the slash
    // makes up for the one the holder's path lacks.
    EXPECT_EQ(documents.Document().Holder().GetPath() + "/", tree->GetCurrentPath())
        << "the pane shows the folder that is selected now";
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

TEST_F(BrowserTest, DropsThatCannotMoveAFolder) {
    ::mkdir((desk + "/C/B").c_str(), 0700);
    Open();
    // Three drops but only two messages. A cannot go into its own subfolder; B dropped on A is
    // already there, so nothing happens and nothing is said; B cannot go into C, which has a B of
    // its own.
    Drag(Item("A"), Item("A/B"));
    Drag(Item("A/B"), Item("A"));
    Drag(Item("A/B"), Item("C"));

    EXPECT_EQ(prompts.prompter.texts(),
              (std::vector<std::string>{
                  "A を移動できません。受け側のフォルダは送り側フォルダのサブフォルダです。",
                  "このフォルダにはすでに 'B' フォルダが存在します。"}));
    EXPECT_TRUE(Exists(desk + "/A/B/info.mdb"));
}

TEST_F(BrowserTest, CollapsingAFolderGivesItTheSelectionOfAFolderBelowIt) {
    Open(desk + "/A/B");
    // The collapse hides B, the current folder. The selection moves up to A, and the pane changes
    // from B's one document to A's two.
    tree->collapseItem(Item("A"));
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->GetCurrentPath(), desk + "/A/");
    EXPECT_EQ(documents.Document().Holder().GetPath(), desk + "/A");
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 2);

    tree->collapseItem(tree->RootItem());
    EXPECT_TRUE(tree->RootItem()->isExpanded()) << "the desktop stays open";
}

TEST_F(BrowserTest, TheLayoutIsKeptInTheProfile) {
    // Written before Open, since the view takes its layout from the profile when it is made.
    profile.WriteInt("SeparatePos", 300);
    profile.WriteInt("RightMode", 3);
    Open(desk + "/A");
    EXPECT_EQ(view->SplitterPosition(), 300);
    EXPECT_TRUE(view->ThumbnailPane().isVisible()) << "an unknown mode is the thumbnails";
    // With the splitter at 300 the tree spans x from 8 to 295, which leaves 4 pixels before the
    // splitter, and it keeps 8 pixels free above and below.
    EXPECT_EQ(view->Tree().geometry(), QRect(8, 8, 288, view->height() - 16));

    // The point x = 296 is the first one right of the tree and already belongs to the splitter's
    // band. Released at 420, the splitter stands at 420 and not at 424: it goes to the pointer,
    // and the 4 pixels between the two at the press are not added.
    const QPoint band(view->SplitterPosition() - 4, 100);
    QTest::mousePress(view, Qt::LeftButton, {}, band);
    QMouseEvent move(QEvent::MouseMove, QPointF(420, 100), view->mapToGlobal(QPointF(420, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(420, 100));
    EXPECT_EQ(view->SplitterPosition(), 420);

    router.Execute(kCmdListMode);
    // The values are read only after the frame is destroyed, and from the file, so they are what
    // the next start would find. List mode is stored as 2.
    frame.reset();
    const ProfileStore saved(dir / "MortenaB.conf");
    EXPECT_EQ(saved.GetInt("SeparatePos", 0), 420);
    EXPECT_EQ(saved.GetInt("RightMode", 0), 2);
}

TEST_F(BrowserTest, ANarrowViewKeepsBothSidesAtTheirMinimum) {
    Open();
    // The size is passed in directly, so the result does not depend on the window. At 176 the
    // splitter leaves 124 of the 300 pixels to the right side.
    view->LayoutPanes(300, 400);
    EXPECT_EQ(view->SplitterPosition(), 176);
}

TEST_F(BrowserTest, SwitchingPanesShowsTheSameFolderInTheOtherPane) {
    Open(desk + "/A");
    QSignalSpy listFilled(&view->ListPane(), &CListPane::countReported);

    router.Execute(kCmdListMode);
    // Executing a command does not by itself bring the actions up to date; the menu and check
    // marks are read after this call.
    router.UpdateActions();
    EXPECT_TRUE(view->ListPane().isVisible());
    EXPECT_FALSE(view->ThumbnailPane().isVisible());
    EXPECT_EQ(view->ListPane().RowCount(), 2);
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 0);
    EXPECT_FALSE(frame->GetArrangeMenu()->isEnabled());
    EXPECT_TRUE(router.Action(kCmdListMode)->isChecked());

    // Choosing the mode that is already on must do nothing, so the count stays at the one filling
    // of the first switch.
    router.Execute(kCmdListMode);
    EXPECT_EQ(listFilled.count(), 1) << "the list is not filled again";

    // The list's own commands reach it while it shows.
    EXPECT_TRUE(router.Execute(CListPane::kCmdSortByModifiedDate));
    EXPECT_EQ(view->ListPane().SortColumn(), 4);
    EXPECT_TRUE(router.Execute(CListPane::kCmdSelectAll));
    EXPECT_EQ(view->ListPane().SelectedEntries().size(), 2u);

    // The pane that is left gets emptied and the one shown is filled. Commands of the list are
    // refused from now on, and its sort column stays as it was.
    router.Execute(kCmdThumbnailMode);
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 2);
    EXPECT_EQ(view->ListPane().RowCount(), 0);
    EXPECT_TRUE(frame->GetArrangeMenu()->isEnabled());
    EXPECT_FALSE(router.Execute(CListPane::kCmdSortByTitle));
    EXPECT_EQ(view->ListPane().SortColumn(), 4);
}

TEST_F(BrowserTest, TheArrangementCommandsActFromTheMenuAndTheToolBar) {
    // The items are stored as b, then a, so sorting by title visibly changes the order. D with one
    // document and E with none serve the checks of the enabled states at the end.
    MakeDocumentFolder(desk + "/C", {ItemRow(1, "b", "txt", 0), ItemRow(2, "a", "txt", 0)});
    MakeDocumentFolder(desk + "/D", {ItemRow(1, "d", "txt", 0)});
    MakeDocumentFolder(desk + "/E", {});
    Open(desk + "/C");
    CThumbnailPane& pane = view->ThumbnailPane();
    // The states are worked out only on UpdateActions, so each question asks for that first;
    // otherwise it would read those of the previous folder or mode.
    const auto enabled = [this](int id) {
        router.UpdateActions();
        return router.Action(id)->isEnabled();
    };
    // Sorting reorders the holder's entries themselves, so their names in index order show the
    // result.
    const auto names = [this] {
        ItemHolder& holder = documents.Document().Holder();
        std::vector<std::string> shown;
        for (int i = 0; i < holder.GetSize(); ++i)
            shown.push_back(holder.GetAt(i).Name);
        return shown;
    };
    QList<QAction*> arrange = frame->GetArrangeMenu()->actions();
    for (const int id : {kCmdArrangeEvenly, kCmdSortByTitle, kCmdToggleAutoSort})
        EXPECT_TRUE(arrange.contains(router.Action(id))) << id;
    for (const int id :
         {kCmdArrangeEvenly, kCmdSortByTitle, kCmdSortByOfficialDate, kCmdSortByModifiedDate,
          kCmdSortByAccessedDate, kCmdToggleAutoSort, kCmdArrangeEqually})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(router.Action(kCmdToggleAutoSort)->isChecked());

    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt", "a.txt"}));
    router.Action(kCmdSortByTitle)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    router.Action(kCmdToggleAutoSort)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane.AutoSort());
    router.UpdateActions();
    EXPECT_TRUE(router.Action(kCmdToggleAutoSort)->isChecked());

    // A cell dragged aside goes back into its row by the toolbar's button.
    const QPoint first = pane.CellAnchor(0);
    // Switches automatic sorting off again before the drag; the test's check after the toolbar
    // button confirms that it stayed off.
    pane.OnPaneCommand(kCmdToggleAutoSort);
    pane.SelectOnly(0);
    QWidget* client = pane.viewport();
    const QPoint from = pane.CellAnchor(0) + QPoint(0, 60);
    QCursor::setPos(client->mapToGlobal(from));
    // The drag is played through the pane's own steps, which must run in this order: arm, begin,
    // track, end. The cursor is moved to match, and the cell's anchor has to shift by exactly the
    // same 150 and 100 pixels.
    pane.ArmCellDrag(true);
    pane.BeginCellDrag();
    QCursor::setPos(client->mapToGlobal(from + QPoint(150, 100)));
    pane.TrackCellDrag(false, QPoint(150, 100));
    EXPECT_TRUE(pane.EndCellDrag(false, from + QPoint(150, 100)));
    EXPECT_EQ(pane.CellAnchor(0), first + QPoint(150, 100));
    QWidget* button = frame->GetMainToolBar()->widgetForAction(router.Action(kCmdArrangeEqually));
    // Null would mean that the action has no button on the toolbar.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.CellAnchor(0), first);
    EXPECT_FALSE(pane.AutoSort());

    // One document: no sorting; an empty folder: no arranging either; the
    // list: only the arrangement setting.
    Click(Item("D"));
    EXPECT_FALSE(enabled(kCmdSortByTitle));
    EXPECT_TRUE(enabled(kCmdArrangeEvenly));
    EXPECT_TRUE(enabled(kCmdArrangeEqually));
    router.Execute(kCmdListMode);
    EXPECT_FALSE(enabled(kCmdArrangeEvenly));
    EXPECT_FALSE(enabled(kCmdSortByTitle));
    EXPECT_FALSE(enabled(kCmdArrangeEqually));
    EXPECT_TRUE(enabled(kCmdToggleAutoSort));
    router.Execute(kCmdThumbnailMode);
    Click(Item("E"));
    ASSERT_EQ(pane.CellCount(), 0);
    // Of the two arranging commands only this one needs a document; kCmdArrangeEvenly stays
    // available in an empty folder.
    EXPECT_FALSE(enabled(kCmdArrangeEqually));
    EXPECT_TRUE(enabled(kCmdArrangeEvenly));
}

TEST_F(BrowserTest, ADocumentIsHandedToTheViewerAndTheBrowserTakenBack) {
    Open(desk + "/A");
    // Hidden beforehand to show that leaving the viewer restores each bar to its earlier state and
    // does not simply show them all.
    frame->GetAppBar()->hide();
    const QString browserMenu = frame->menuBar()->actions().at(0)->text();

    view->EnterViewerMode(1);

    // Entry 1 is the folder's second item, logged as 0:2; entry 0, opened at the end, is logged as
    // 0:1.
    EXPECT_EQ(fakes.log.back(), "EnterViewer " + desk + "/A 0:2 order 13");
    EXPECT_EQ(fakes.viewer.entered.folderDb, &documents.Document().FolderDb());
    EXPECT_TRUE(view->ViewerContainer()->isVisible());
    EXPECT_TRUE(frame->GetMainToolBar()->isHidden());
    EXPECT_TRUE(frame->GetDesktopBar()->isHidden());
    // Ctrl+C passes from the browser's copy command to the viewer's. Two active actions with the
    // same keys would be ambiguous to Qt, and neither would run.
    EXPECT_EQ(ShortcutOf(kCmdViewerCopy), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(ShortcutOf(kCmdCopy).isEmpty());
    EXPECT_TRUE(frame->Requests.RequestsBusy);

    // The viewer may refuse to close. Leaving then reports false and must change nothing, so the
    // bars stay hidden until the next attempt succeeds.
    fakes.viewer.leaves = false;
    EXPECT_FALSE(documents.LeaveViewerMode(true)) << "the user kept the viewer";
    EXPECT_TRUE(view->InViewerMode());
    EXPECT_TRUE(frame->GetMainToolBar()->isHidden());

    fakes.viewer.leaves = true;
    router.Execute(kCmdViewerBack);
    EXPECT_FALSE(view->InViewerMode());
    EXPECT_FALSE(view->ViewerContainer()->isVisible());
    EXPECT_FALSE(frame->GetMainToolBar()->isHidden());
    EXPECT_FALSE(frame->GetDesktopBar()->isHidden());
    EXPECT_TRUE(frame->GetAppBar()->isHidden()) << "hidden before, hidden after";
    EXPECT_EQ(frame->menuBar()->actions().at(0)->text(), browserMenu);
    EXPECT_EQ(ShortcutOf(kCmdCopy), QKeySequence(Qt::CTRL | Qt::Key_C));

    router.Execute(kCmdListMode);
    view->EnterViewerMode(0);
    EXPECT_EQ(fakes.log.back(), "EnterViewer " + desk + "/A 0:1 order 1");
}

// Back from the viewer, the bars take their room again and the pane, laid
// out below them as before, is drawn anew: the resize it gets while the
// window's updates are held off must not leave its own updates off, or it
// keeps showing the cells where they stood while the viewer was open.
TEST_F(BrowserTest, BackFromTheViewerThePaneIsDrawnAgainBelowTheBars) {
    Open(desk + "/A");
    CThumbnailPane& pane = view->ThumbnailPane();
    // Measured in the frame's coordinates, so a shift of a parent between the two is seen as well.
    const auto paneArea = [&] { return QRect(pane.mapTo(frame.get(), QPoint(0, 0)), pane.size()); };
    const QRect before = paneArea();
    const QPoint firstCell = pane.CellAnchor(0);
    ASSERT_GT(before.top(), frame->GetDesktopBar()->geometry().bottom());

    view->EnterViewerMode(0);
    QCoreApplication::processEvents();
    // Makes sure the pane really moved; without that, finding it at its old place afterwards would
    // prove nothing.
    ASSERT_LT(paneArea().top(), before.top()) << "the viewer takes the bars' room";
    router.Execute(kCmdViewerBack);
    QCoreApplication::processEvents();

    EXPECT_EQ(paneArea(), before);
    EXPECT_EQ(pane.CellAnchor(0), firstCell);
    // Turning updates off for a widget turns them off for its children too, so the pane, its
    // viewport and a cell are checked one by one.
    EXPECT_TRUE(pane.updatesEnabled());
    EXPECT_TRUE(pane.viewport()->updatesEnabled());
    EXPECT_TRUE(pane.Cell(0)->updatesEnabled());
}

TEST_F(BrowserTest, EditingALabelHandsCopyAndPasteToTheEditor) {
    Open();
    tree->editItem(Item("C"));
    // While the editor is open the browser's copy command has no keys, so Ctrl+C is left to the
    // editor, and kCmdEditCopy holds a combination of its own. Escape swaps them back.
    EXPECT_TRUE(ShortcutOf(kCmdCopy).isEmpty());
    EXPECT_EQ(ShortcutOf(kCmdEditCopy), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_C));
    QTest::keyClick(Editor(Item("C")), Qt::Key_Escape);
    EXPECT_EQ(ShortcutOf(kCmdCopy), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_TRUE(ShortcutOf(kCmdEditCopy).isEmpty());
}

// Works without the fixture because no main frame may exist. The profile, the log and the fakes
// are declared before the template built on them and so outlive it.
TEST(HiddenImagingControlTest, AnImagingControlThatCannotBeMadeIsReportedAndTheProgramGoesOn) {
    testing_support::EnsureApplication();
    testing_support::RecordingPrompterScope prompts;
    testing_support::TempDir dir;
    ProfileStore profile(dir / "MortenaB.conf");
    testing_support::CallLog log;
    testing_support::FakeViewer viewer(log);
    testing_support::FakeImport import;
    DocumentTemplate documents(profile, viewer, import);

    // Without a main window the control has no window to be a child of.
    EXPECT_EQ(documents.PrepareLeadControl(true), nullptr);

    // The failure is told once, and the caller gets null to go on with.
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"初期化に失敗しました。\n処理を中断します。"});
}

}  // namespace
