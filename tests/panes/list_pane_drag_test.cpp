// The list pane's rows dragged with the mouse over real folder databases and
// page files, offscreen: the picture and cursors of a drag, copies and moves
// onto a folder of the tree with the rows and holder entries kept in step,
// drops that do nothing, drags ended early, the launcher drop, the row under
// the pointer reported, the Delete key, and files dropped from a file
// manager.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/list_pane_port.h"
#include "panes/list_pane.h"
#include "tests/app/document_fixture.h"
#include "tests/panes/folder_contents.h"
#include "tests/panes/message_recorder.h"
#include "tests/panes/pane_fixture.h"

namespace pane_testing {
namespace {

using testing_support::WriteFile;
using Titles = std::vector<std::string>;

constexpr std::uintptr_t kTarget = 5;
constexpr std::uintptr_t kShown = 6;
const PaneDropTarget kOverTarget{.kind = PaneDropTarget::Kind::Folder, .folderItem = kTarget};

const Titles kFive = {"a", "b", "c", "d", "e"};

class ListPaneDragTest : public PaneTest {
protected:
    ListPaneDragTest() { document.SetPaneMode(PaneMode::List); }
    ~ListPaneDragTest() override { Close(); }

    // Five single items "a" to "e" with their page files, shown in the
    // list; the destination folder empty (its database made on the first
    // drop) or made with `destinationRows`.
    void Prepare(const std::vector<std::string>& destinationRows = {}) {
        std::vector<std::string> rows;
        for (int i = 0; i < static_cast<int>(kFive.size()); ++i)
            rows.push_back(Insert(ItemRow{.itemNo = i + 1, .title = kFive[i]}));
        MakeFolder(rows);
        for (const std::string& title : kFive)
            WriteFile(folder + "/" + title + ".png", title);
        std::filesystem::create_directories(destination);
        if (!destinationRows.empty())
            testing_support::MakeDocumentFolder(destination, destinationRows);
        host.transfer = &document;
        host.dropFolders[kTarget] = {destination, "先", false};
        host.dropFolders[kShown] = {folder, "docs", true};
        list = std::make_unique<CListPane>(records, host, &profile);
        listPort = std::make_unique<ListPanePort>(*list);
        windows.realList = listPort.get();
        list->resize(600, 300);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        Fill();
    }

    // Lets both folders go, so that the next case of a table starts anew.
    void Close() {
        windows.realList = nullptr;
        listPort.reset();
        list.reset();
        document.CloseCurrentFolder();
        prompts.prompter.shown.clear();
        prompts.prompter.answers.clear();
        host.shownTargets.clear();
        host.dropTarget = {};
        std::filesystem::remove_all(destination);
        std::filesystem::remove_all(folder);
    }

    int RowOf(const std::string& title) const {
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->TextAt(row, 0) == title) return row;
        ADD_FAILURE() << "no row " << title;
        return 0;
    }

    QPoint RowCentre(int row) const {
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    void Select(const Titles& titles) {
        list->clearSelection();
        for (const std::string& title : titles)
            list->selectionModel()->select(list->model()->index(RowOf(title), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, point, list->viewport()->mapToGlobal(point), button, held,
                          modifiers);
        QCoreApplication::sendEvent(list->viewport(), &event);
    }

    void Key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers);
        QCoreApplication::sendEvent(list.get(), &event);
    }

    // Presses on the first title's row and moves the selected rows over
    // `target` (`modifiers` held), the drag running.
    void DragOver(const std::string& first, const PaneDropTarget& target,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint from = RowCentre(RowOf(first));
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        host.dropTarget = target;
        Mouse(QEvent::MouseMove, from + QPoint(30, 40), Qt::NoButton, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseMove, from + QPoint(-400, 40), Qt::NoButton, Qt::LeftButton, modifiers);
    }

    void Release(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonRelease, QPoint(-400, 100), Qt::LeftButton, Qt::NoButton,
              modifiers);
    }

    // The rows' titles, each checked to name the record of its holder entry.
    Titles Rows() {
        Titles titles;
        for (int row = 0; row < list->RowCount(); ++row) {
            const ItemEntry& entry = document.Holder().GetAt(list->EntryAt(row));
            StackInfo stack;
            ItemInfo item;
            EXPECT_EQ(records.GetObjectInfo(entry, stack, item), 0);
            EXPECT_EQ(list->TextAt(row, 0), item.Title) << row;
            titles.push_back(item.Title);
        }
        EXPECT_EQ(document.Holder().GetSize(), list->RowCount());
        return titles;
    }

    static Qt::CursorShape Cursor() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
    }

    const std::string destination = dir / "dest";
    std::unique_ptr<CListPane> list;
    std::unique_ptr<ListPanePort> listPort;
};

// Ctrl held at the release copies, released before it moves; pressed over
// the folder, the cursor turns to copying at once. The folder is highlighted
// while the rows are over it.
TEST_F(ListPaneDragTest, RowsDraggedOntoATreeFolderAreCopiedWithCtrlAndMovedWithout) {
    struct Case {
        const char* name;
        // Ctrl during the moves, then the key event sent over the folder
        // (none: QEvent::None).
        bool ctrlMoving;
        QEvent::Type key;
        bool ctrlAtRelease;
        Titles rows;
        Titles sourceFiles;
    };
    const Titles allFiles = {"a.png", "b.png", "c.png", "d.png", "e.png"};
    const std::vector<Case> cases = {
        {"Ctrl held", true, QEvent::None, true, kFive, allFiles},
        {"Ctrl let go",
         true,
         QEvent::KeyRelease,
         false,
         {"a", "c", "e"},
         {"a.png", "c.png", "e.png"}},
        {"Ctrl pressed", false, QEvent::KeyPress, true, kFive, allFiles},
    };
    for (const Case& c : cases) {
        Prepare();
        Select({"b", "d"});
        DragOver("b", kOverTarget, c.ctrlMoving ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(host.shownTargets, std::vector<PaneDropTarget>{kOverTarget}) << c.name;
        EXPECT_EQ(Cursor(), c.ctrlMoving ? Qt::DragCopyCursor : Qt::DragMoveCursor) << c.name;
        EXPECT_EQ(list->DragPicture().size(), list->MakeSelectionDragImage().picture.size());
        if (c.key != QEvent::None) {
            Key(c.key, Qt::Key_Control);
            EXPECT_EQ(Cursor(), c.ctrlAtRelease ? Qt::DragCopyCursor : Qt::DragMoveCursor)
                << c.name;
        }
        Release(c.ctrlAtRelease ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_FALSE(list->Dragging());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_EQ(host.shownTargets.back(), PaneDropTarget{}) << "highlight cleared";
        EXPECT_EQ(prompts.prompter.texts().front(),
                  "選択した文書を「 先 」に" + std::string(c.ctrlAtRelease ? "コピー" : "移動") +
                      "します。\nよろしいですか？")
            << c.name;
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_EQ(StoredDocuments(destination), (Titles{"b.png@0,0", "d.png@0,0"})) << c.name;
        EXPECT_EQ(PageFiles(folder), c.sourceFiles) << c.name;
        Close();
    }
}

// A drop on the folder shown, on the pane itself or beside the tree's
// folders asks nothing and changes nothing; only a folder of the tree takes
// the rows, and the refusing cursor says so.
TEST_F(ListPaneDragTest, DropsOnTheShownFolderThePaneOrEmptyTreeSpaceDoNothing) {
    const struct {
        const char* name;
        PaneDropTarget target;
        Qt::CursorShape cursor;
    } cases[] = {
        {"shown folder",
         {.kind = PaneDropTarget::Kind::Folder, .folderItem = kShown},
         Qt::DragMoveCursor},
        {"pane or empty tree space", {}, Qt::ForbiddenCursor},
    };
    for (const auto& c : cases) {
        Prepare();
        Select({"a"});
        DragOver("a", c.target);
        EXPECT_EQ(Cursor(), c.cursor) << c.name;
        EXPECT_EQ(list->DragPicture().size(), list->MakeRowDragImage(RowOf("a")).picture.size());
        Release();
        EXPECT_TRUE(prompts.prompter.shown.empty()) << c.name;
        EXPECT_EQ(Rows(), kFive) << c.name;
        EXPECT_EQ(PageFiles(destination), Titles{}) << c.name;
        Close();
    }
}

// 498 pages there and a limit of 500: two documents go, the limit is told,
// and no later row is tried; the rows left still name their documents.
TEST_F(ListPaneDragTest, MovingFiveRowsIntoAFolderWithRoomForTwoStopsAfterThoseThatFit) {
    Prepare(
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 498) "
         "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel) SELECT i, "
         "'x' || i || '.png', 'png', 1 FROM n"});
    Select(kFive);
    DragOver("a", kOverTarget);
    Release();
    EXPECT_EQ(prompts.prompter.texts().back(),
              "これ以上登録できません。\n1フォルダ内には 500 ファイルまで登録可能です。");
    EXPECT_EQ(Rows(), (Titles{"c", "d", "e"}));
    EXPECT_EQ(PageFiles(destination), (Titles{"a.png", "b.png"}));
    EXPECT_EQ(PageFiles(folder), (Titles{"c.png", "d.png", "e.png"}));
    list->SelectOnlyEntry(list->EntryAt(RowOf("d")));
    list->OpenItem(list->FirstSelected());
    ASSERT_EQ(host.viewerIndices.size(), 1u);
    ItemInfo opened;
    StackInfo none;
    ASSERT_EQ(records.GetObjectInfo(document.Holder().GetAt(host.viewerIndices[0]), none, opened),
              0);
    EXPECT_EQ(opened.Title, "d");
}

// A document of the same name in the destination is told and keeps its
// row; the next selected row still moves.
TEST_F(ListPaneDragTest, ATitleClashKeepsItsRowAndTheNextRowMoves) {
    Prepare({Insert(ItemRow{.itemNo = 1, .title = "b"})});
    Select({"b", "c"});
    DragOver("b", kOverTarget);
    Release();
    EXPECT_EQ(prompts.prompter.texts().back(),
              "移動先のフォルダ「 先 」に同名の文書「 b.png 」が存在します。\n移動を中止します。");
    EXPECT_EQ(Rows(), (Titles{"a", "b", "d", "e"}));
    EXPECT_EQ(StoredDocuments(destination), (Titles{"b.png@0,0", "c.png@0,0"}));
    EXPECT_EQ(PageFiles(destination), Titles{"c.png"});
}

// Escape, another button, or a move with the button no longer held ends the
// drag with no drop: picture, cursor and highlight gone, and the rest of
// the press does nothing.
TEST_F(ListPaneDragTest, ADragEndedEarlyDropsNothingAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<void()> end;
        // Whether the left button's release still comes.
        bool released;
    };
    const std::vector<Case> cases = {
        {"Escape", [this] { Key(QEvent::KeyPress, Qt::Key_Escape); }, true},
        {"right press",
         [this] {
             Mouse(QEvent::MouseButtonPress, QPoint(20, 20), Qt::RightButton,
                   Qt::LeftButton | Qt::RightButton);
             Mouse(QEvent::MouseButtonRelease, QPoint(20, 20), Qt::RightButton, Qt::LeftButton);
         },
         true},
        {"release lost",
         [this] { Mouse(QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::NoButton); }, false},
    };
    for (const auto& [name, end, released] : cases) {
        Prepare();
        Select({"a", "b"});
        DragOver("a", kOverTarget);
        ASSERT_TRUE(list->Dragging()) << name;
        end();
        EXPECT_FALSE(list->Dragging()) << name;
        EXPECT_TRUE(list->findChildren<QLabel*>("RowDragImage").isEmpty()) << name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << name;
        EXPECT_EQ(host.shownTargets.back(), PaneDropTarget{}) << name;
        if (released) Release();
        EXPECT_TRUE(prompts.prompter.shown.empty()) << name;
        EXPECT_EQ(Rows(), kFive) << name;
        EXPECT_EQ(list->SelectedEntries().size(), 2u) << name;
        // The next press is the list's own again.
        Mouse(QEvent::MouseButtonPress, RowCentre(RowOf("c")), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, RowCentre(RowOf("c")), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(list->SelectedEntries(), std::vector<int>{list->EntryAt(RowOf("c"))}) << name;
        Close();
    }
}

// A drop on a launcher button asks the pane to start that slot's program;
// the bar's hot button is cleared.
TEST_F(ListPaneDragTest, ADropOnALauncherButtonPostsTheLaunchToThePane) {
    Prepare();
    MessageRecorder messages(*list, true);
    Select({"a"});
    const PaneDropTarget button{.kind = PaneDropTarget::Kind::Launch, .slot = 3};
    DragOver("a", button);
    EXPECT_EQ(Cursor(), Qt::DragLinkCursor);
    Release();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].message, WM_LAUNCH_APPLICATION);
    EXPECT_EQ(messages.messages[0].wParam, 3);
    EXPECT_EQ(host.shownTargets, (std::vector<PaneDropTarget>{button, {}}));
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// Moves with no button report the entry of the row under the pointer
// whatever its column, or -1 below the rows, each change once.
TEST_F(ListPaneDragTest, TheRowUnderThePointerIsReportedWhenItChanges) {
    Prepare();
    const QPoint first = RowCentre(0);
    const QPoint second = RowCentre(1);
    const QPoint below(20, list->viewport()->height() - 5);
    for (const QPoint point : {first, first + QPoint(300, 1), second, below, second})
        Mouse(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(host.statusIndices,
              (std::vector<int>{list->EntryAt(0), list->EntryAt(1), -1, list->EntryAt(1)}));
}

// The Delete key's release asks the pane to delete the selection, but not
// while a drag runs.
TEST_F(ListPaneDragTest, TheDeleteKeyPostsTheDeleteCommandUnlessADragRuns) {
    Prepare();
    MessageRecorder messages(*list, false);
    Select({"a"});
    Key(QEvent::KeyPress, Qt::Key_Delete);
    Key(QEvent::KeyRelease, Qt::Key_Delete);
    DragOver("a", {});
    Key(QEvent::KeyRelease, Qt::Key_Delete);
    Release();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].message, WM_COMMAND);
    EXPECT_EQ(messages.messages[0].wParam, CListPane::kCmdDelete);
}

// Local files are imported into the shown folder with no place (the list
// has none); a drag carrying anything else is refused whole.
TEST_F(ListPaneDragTest, OnlyLocalFilesDroppedOnTheListAreImported) {
    Prepare();
    const struct {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {"files", {QUrl::fromLocalFile("/tmp/x.png"), QUrl::fromLocalFile("/tmp/y z.png")}, true},
        {"web address",
         {QUrl::fromLocalFile("/tmp/x.png"), QUrl("https://example.org/y.png")},
         false},
        {"text", {}, false},
    };
    for (const auto& c : cases) {
        host.droppedFiles.clear();
        QMimeData data;
        if (c.urls.isEmpty()) {
            data.setText("/tmp/x.png");
        } else {
            data.setUrls(c.urls);
        }
        const QPoint point(40, 50);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.name;
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
        QCoreApplication::processEvents();
        if (!c.accepted) {
            EXPECT_TRUE(host.droppedFiles.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(host.droppedFiles.size(), 1u) << c.name;
        EXPECT_EQ(host.droppedFiles[0].first, (Titles{"/tmp/x.png", "/tmp/y z.png"}));
        EXPECT_FALSE(host.droppedFiles[0].second.has_value()) << "no place";
    }
}

}  // namespace
}  // namespace pane_testing
