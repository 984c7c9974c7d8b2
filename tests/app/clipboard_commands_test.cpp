// The view's clipboard commands in the main window over real folders,
// offscreen, through the in-process clipboard: what copying puts there from
// either pane, paste's enable rule, and the ways the commands are reached
// (the Edit menu, the keys, the panes' menus).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <filesystem>

#include "app/core/clipboard_block.h"
#include "app/core/command_ids.h"
#include "app/fb3_view.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/clipboard_format.h"
#include "store/item_holder.h"
#include "tests/app/browser_documents.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_modal_runner.h"

namespace {

using clipboard_block::DocumentReference;
using Bytes = std::vector<std::uint8_t>;

class ClipboardCommandsTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    ClipboardCommandsTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
        QGuiApplication::clipboard()->clear();
    }
    ~ClipboardCommandsTest() override { QGuiApplication::clipboard()->clear(); }

    // Opens the main window on `path` holding the mixed documents.
    void OpenOn(const std::string& path) {
        folder = path;
        testing_support::MakeDocumentFolder(folder, testing_support::MixedRows());
        OpenFrame(folder);
        ASSERT_NE(view, nullptr);
    }
    void OpenMixed() { OpenOn(desk + "/mixed"); }
    // Shows another folder holding the same documents.
    void Show(const std::string& path) {
        folder = path;
        testing_support::MakeDocumentFolder(folder, testing_support::MixedRows());
        documents.Document().MakeListForThumbView(folder + "/", true);
    }

    // Opens the main window on the mixed documents with their page files.
    void OpenWithFiles() {
        OpenMixed();
        for (const char* file : {"p1.png", "p2.png", "single.png", "other.png"})
            testing_support::WritePng(folder + "/" + file, 40, 30);
    }
    // Shows the folder `path`, made empty when it does not exist.
    void ShowEmpty(const std::string& path) {
        folder = path;
        testing_support::MakeDocumentFolder(folder, {});
        documents.Document().MakeListForThumbView(folder + "/", true);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < Holder().GetSize(); ++i)
            names.push_back(Holder().GetAt(i).Name);
        std::sort(names.begin(), names.end());
        return names;
    }

    // The list pane's context menu at `at` in its viewport, choosing
    // `command`.
    void ListMenu(QPoint at, int command) {
        menus.answer = command;
        CListPane& list = view->ListPane();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list.viewport(), &event);
        QCoreApplication::processEvents();
    }
    QPoint ListRow(const std::string& name) {
        CListPane& list = view->ListPane();
        const int entry = IndexOf(name);
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.EntryAt(row) == entry)
                return list.visualRect(list.model()->index(row, 0)).center();
        }
        ADD_FAILURE() << name;
        return {};
    }
    QPoint ListSpace() { return QPoint(20, view->ListPane().viewport()->height() - 5); }
    // The thumbnail pane's background menu, choosing `command`.
    void BackgroundMenu(int command) {
        menus.answer = command;
        QWidget& client = *view->ThumbnailPane().viewport();
        const QPoint at(client.width() - 5, client.height() - 5);
        QTest::mousePress(&client, Qt::RightButton, {}, at);
        QTest::mouseRelease(&client, Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
    }

    ItemHolder& Holder() { return documents.Document().Holder(); }
    int IndexOf(const std::string& name) { return testing_support::EntryNamed(Holder(), name); }
    bool InList() { return documents.Document().PaneMode() == PaneMode::List; }

    void Select(const std::vector<std::string>& names) {
        testing_support::SelectDocuments(*view, documents.Document(), names);
    }
    // The names of the holder entries in the order the pane that shows
    // them: cells in order, rows top to bottom.
    std::vector<std::string> ShownOrder() {
        std::vector<std::string> names;
        for (int i = 0; i < Holder().GetSize(); ++i)
            names.push_back(Holder().GetAt(InList() ? view->ListPane().EntryAt(i) : i).Name);
        return names;
    }

    bool Enabled(int id) {
        router.UpdateActions();
        return router.Action(id)->isEnabled();
    }
    QMenu& EditMenu() { return *frame->menuBar()->actions().at(1)->menu(); }
    void TriggerFromMenu(int id) {
        router.UpdateActions();
        for (QAction* action : EditMenu().actions()) {
            if (action->data().toInt() != id) continue;
            action->trigger();
            QCoreApplication::processEvents();
            return;
        }
        ADD_FAILURE() << id;
    }

    static Bytes ClipboardBlock() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data == nullptr || !data->hasFormat(platform::kFilingClipboardMimeType)) return {};
        const QByteArray bytes = data->data(platform::kFilingClipboardMimeType);
        return Bytes(bytes.begin(), bytes.end());
    }
    static std::vector<DocumentReference> OnClipboard() {
        return clipboard_block::Decode(ClipboardBlock());
    }
    // The reference copying makes of the document named `name` here.
    DocumentReference Reference(const std::string& name) const {
        if (name == "束") return {folder + "/", true, "束", ""};
        const std::size_t dot = name.rfind('.');
        return {folder + "/", false, name.substr(0, dot), name.substr(dot + 1)};
    }

    std::string folder;
    pane_testing::RecordingMenuRunner menus;
};

// Three documents selected, the stack's records gone meanwhile: the block
// keeps room for three, holds two in the pane's order, and the failure is
// shown. In the list pane the rows are sorted against the holder's order.
TEST_F(ClipboardCommandsTest, CopyPutsTheReadableSelectedDocumentsInPaneOrder) {
    OpenMixed();
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list pane" : "thumbnail pane");
        if (list) {
            view->OnListMode();
            Show(desk + "/rows");
            std::vector<std::string> holderOrder;
            for (int i = 0; i < Holder().GetSize(); ++i)
                holderOrder.push_back(Holder().GetAt(i).Name);
            // Sorted by title one way or the other, against the holder.
            for (int turn = 0; turn < 2 && ShownOrder() == holderOrder; ++turn)
                view->ListPane().SortRows(0, false);
            ASSERT_NE(ShownOrder(), holderOrder);
        }
        ASSERT_EQ(documents.Document().FolderDb().UnregisterStack(1), 0);
        Select({"other.png", "束", "single.png"});
        prompts.prompter.shown.clear();
        TriggerFromMenu(kCmdCopy);
        const Bytes block = ClipboardBlock();
        ASSERT_EQ(block.size(), 1444u);
        EXPECT_EQ((Bytes(block.begin(), block.begin() + 4)), (Bytes{2, 0, 0, 0}));
        EXPECT_EQ(Bytes(block.end() - 480, block.end()), Bytes(480, 0));
        std::vector<DocumentReference> expected;
        for (const std::string& name : ShownOrder())
            if (name != "束") expected.push_back(Reference(name));
        EXPECT_EQ(OnClipboard(), expected);
        EXPECT_EQ(prompts.prompter.texts().size(), 1u) << "the unreadable stack is reported";
    }
}

TEST_F(ClipboardCommandsTest, StacksAndItemsAreCopiedWithTheirKindTitleAndExtension) {
    OpenMixed();
    Select({"束", "single.png"});
    TriggerFromMenu(kCmdCopy);
    EXPECT_EQ(OnClipboard(),
              (std::vector<DocumentReference>{Reference("束"), Reference("single.png")}));
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// The block's folder field holds 263 bytes and a zero: a deeper folder gets
// no records, and the user is told once of all its documents.
TEST_F(ClipboardCommandsTest, AFolderPathTooLongForTheBlockIsToldAndCopiesNothing) {
    std::string path = desk;
    while (path.size() < 270) {
        path += "/" + std::string(std::min<std::size_t>(200, 270 - path.size()), 'd');
        ::mkdir(path.c_str(), 0700);
    }
    OpenOn(path);
    Select({"束", "single.png"});
    TriggerFromMenu(kCmdCopy);
    const Bytes block = ClipboardBlock();
    EXPECT_EQ(block, Bytes(4 + 2 * 480, 0));
    ASSERT_EQ(prompts.prompter.texts().size(), 1u);
    EXPECT_EQ(prompts.prompter.texts().front(),
              "フォルダのパスまたはタイトルが長すぎるため、次の文書はコピーできません。\n"
              "束\nsingle.png");
}

TEST_F(ClipboardCommandsTest, CopyNeedsASelectedDocumentAndPasteCopiedDocuments) {
    OpenMixed();
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "list pane" : "thumbnail pane");
        if (list) view->OnListMode();
        Select({});
        EXPECT_FALSE(Enabled(kCmdCopy));
        Select({"single.png"});
        EXPECT_TRUE(Enabled(kCmdCopy));
    }
    const auto holding = [](const char* type) {
        auto* data = new QMimeData;
        data->setData(type, QByteArray(4, '\0'));
        return data;
    };
    const struct {
        const char* name;
        const char* type;  // null: an empty clipboard
        bool paste;
    } cases[] = {
        {"an empty clipboard", nullptr, false},
        {"text", "text/plain", false},
        {"another program's data", "application/x-other", false},
        {"copied documents", platform::kFilingClipboardMimeType, true},
        // The state read for the documents does not outlive them.
        {"an empty clipboard after documents", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == nullptr) {
            QGuiApplication::clipboard()->clear();
        } else {
            QGuiApplication::clipboard()->setMimeData(holding(c.type));
        }
        EXPECT_EQ(Enabled(kCmdPaste), c.paste);
    }
}

// Ctrl+C on the main window and the cell menu's "コピー" both copy.
TEST_F(ClipboardCommandsTest, TheKeyAndTheCellMenuCopy) {
    OpenMixed();
    Select({"other.png"});
    router.UpdateActions();
    QTest::keyClick(frame.get(), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(OnClipboard(), std::vector<DocumentReference>{Reference("other.png")});

    QGuiApplication::clipboard()->clear();
    menus.answer = kCmdCopy;
    QTest::mouseClick(view->ThumbnailPane().Cell(IndexOf("束")), Qt::RightButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown.front().front(), "32881 コピー");
    EXPECT_EQ(OnClipboard(), std::vector<DocumentReference>{Reference("束")});
}

// The list pane's menus offer copy and paste with the ids of the view's
// commands and hand them back to it: the view must not pass them on to the
// list pane again, or each one would post the other without end.
TEST_F(ClipboardCommandsTest, TheListPanesCopyAndPasteRunInTheViewOnce) {
    OpenWithFiles();
    view->OnListMode();
    Select({"other.png"});
    ListMenu(ListRow("single.png"), kCmdCopy);
    std::vector<DocumentReference> rows;
    for (const std::string& name : ShownOrder())
        if (name != "束") rows.push_back(Reference(name));
    EXPECT_EQ(OnClipboard(), rows) << "the clicked row joins the selection";
    const std::string source = folder;
    ShowEmpty(desk + "/target");
    ListMenu(ListSpace(), kCmdPaste);
    EXPECT_EQ(Names(), (std::vector<std::string>{"other.png", "single.png"}));
    EXPECT_TRUE(std::filesystem::exists(folder + "/single.png"));
    EXPECT_TRUE(std::filesystem::exists(source + "/single.png"));
    EXPECT_EQ(view->ListPane().RowCount(), 2);
}

// Each way to paste, into another folder: the documents and their page
// files arrive, in the pane that shows.
TEST_F(ClipboardCommandsTest, PastingIntoAnotherFolderCopiesTheDocuments) {
    enum class Way { EditMenu, Keys, BackgroundMenu };
    const struct {
        const char* name;
        bool list;
        Way way;
    } cases[] = {
        {"the Edit menu", false, Way::EditMenu},
        {"Ctrl+V in the list pane", true, Way::Keys},
        {"the background menu", false, Way::BackgroundMenu},
    };
    OpenWithFiles();
    const std::string source = folder;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.list) {
            view->OnListMode();
        } else {
            view->OnThumbnailMode();
        }
        folder = source;
        documents.Document().MakeListForThumbView(source + "/", true);
        Select({"束", "single.png"});
        TriggerFromMenu(kCmdCopy);
        ShowEmpty(desk + "/target" + std::to_string(i));
        switch (c.way) {
            case Way::EditMenu:
                TriggerFromMenu(kCmdPaste);
                break;
            case Way::Keys:
                router.UpdateActions();
                QTest::keyClick(frame.get(), Qt::Key_V, Qt::ControlModifier);
                QCoreApplication::processEvents();
                break;
            case Way::BackgroundMenu:
                BackgroundMenu(kCmdPaste);
                break;
        }
        EXPECT_EQ(Names(), (std::vector<std::string>{"single.png", "束"}));
        for (const char* file : {"p1.png", "p2.png", "single.png"})
            EXPECT_TRUE(std::filesystem::exists(folder + "/" + file)) << file;
        if (c.list) {
            EXPECT_EQ(view->ListPane().RowCount(), 2);
        } else {
            EXPECT_EQ(view->ThumbnailPane().CellCount(), 2);
        }
        EXPECT_TRUE(prompts.prompter.texts().empty());
    }
}

// Pasted into their own folder, the documents are duplicated there.
TEST_F(ClipboardCommandsTest, PastingIntoTheSameFolderDuplicates) {
    OpenWithFiles();
    Select({"single.png"});
    TriggerFromMenu(kCmdCopy);
    TriggerFromMenu(kCmdPaste);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.starts_with("single"); }),
              2);
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 4);
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

}  // namespace
