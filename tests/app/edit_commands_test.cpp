// The view's commands on the selected documents, offscreen, in the main
// window with the real document, view and panes over real folders: the Edit
// menu, the enable rules by pane mode and selection, the routing to the
// pane that shows (a spy takes the panes' messages), each row acting from
// the menu and the main tool bar, and making a stack of the selection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <filesystem>
#include <map>

#include "app/core/command_ids.h"
#include "app/dlg_copy_progress.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "import/dlg_export2.h"
#include "panes/dlg_item_property.h"
#include "panes/dlg_page_sort.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/disabled_window.h"
#include "platform/modal_runner.h"
#include "platform/ole_date.h"
#include "platform/private_messages.h"
#include "store/item_holder.h"
#include "store/sql_fault.h"
#include "tests/app/browser_documents.h"
#include "tests/app/document_fixture.h"
#include "tests/app/document_shell.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_modal_runner.h"

namespace {

using pane_testing::Insert;
using pane_testing::ItemRow;
using pane_testing::StackRow;

// The private messages a pane gets, taken instead of the pane's handlers:
// the message, its index and key, and whether it came at once (sent).
class MessageSpy final : public QObject {
public:
    // The index is the message's wParam. The key is empty for a message that carries none, which
    // is different from a key of zero.
    struct Message {
        int message;
        std::intptr_t wParam;
        std::optional<platform::MessageKey> key;
        bool sent;

        // Lets a whole vector of messages be compared in one EXPECT_EQ, so extra, lacking and
        // reordered messages fail alike.
        friend bool operator==(const Message&, const Message&) = default;
    };

    // The spy is an event filter on the pane from construction to destruction, so the pane must
    // outlive it. A test that wants the pane to act again has to end the spy's scope first.
    explicit MessageSpy(QObject& pane) : pane_(pane) { pane.installEventFilter(this); }
    ~MessageSpy() override { pane_.removeEventFilter(this); }

    // The messages taken since the last call.
    std::vector<Message> Take() {
        // Posted messages wait in the event queue until events are processed, so this has to come
        // before the list is handed over. The exchange leaves an empty list for the next call.
        QCoreApplication::processEvents();
        return std::exchange(messages_, {});
    }
    // Marks what comes from here on as posted.
    void Posting() { sending_ = false; }
    // Marks what arrives from here on as sent. Call it just before a command and Posting right
    // after it: a message that arrives in between was delivered before the command returned.
    void Sending() { sending_ = true; }

protected:
    // Events that are not private messages, such as painting and mouse events, pass on to the
    // pane. Returning true for a private message keeps it from the pane's own handler, so a
    // command under the spy changes no document.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event);
        if (watched != &pane_ || message == nullptr) return false;
        messages_.push_back({message->message(), message->wParam(), message->key(), sending_});
        return true;
    }

private:
    QObject& pane_;
    std::vector<Message> messages_;
    // Until Sending is called each message counts as posted.
    bool sending_ = false;
};

constexpr int kCommands[] = {
    kCmdDeleteDocuments, kCmdSelectAll,  kCmdExport,          kCmdMakeStack,
    kCmdUnstackPage,     kCmdUnstackAll, kCmdNewFolderOfTree, kCmdRenameTitle,
    kCmdProperties,      kCmdOpen,       kCmdDuplicate,       kCmdPageOrder};

// The shell's main window, document and prompts are shared by the helpers here. `folder` is set by
// OpenOn and Show, so paths built from it are valid only after one of them.
class EditCommandsTest : public ::testing::Test, protected testing_support::DocumentShell {
protected:
    // Widgets need a QApplication, so it is ensured here, before OpenFrame makes the main window.
    EditCommandsTest() {
        testing_support::EnsureApplication();
        testing_support::UseOwnProgramFolder();
        ::mkdir(desk.c_str(), 0700);
    }

    // Opens the main window on `folder` holding the rows.
    void OpenOn(const std::string& name, const std::vector<std::string>& statements) {
        folder = desk + "/" + name;
        testing_support::MakeDocumentFolder(folder, statements);
        OpenFrame(folder);
        ASSERT_NE(view, nullptr);
    }
    // Shows another folder of the desk.
    void Show(const std::string& name, const std::vector<std::string>& statements) {
        folder = desk + "/" + name;
        testing_support::MakeDocumentFolder(folder, statements);
        // The document takes the folder's path with a slash at its end, unlike OpenFrame. The main
        // window and its pane mode stay as they are, so a test can change folders without opening
        // a second window.
        Document().MakeListForThumbView(folder + "/", true);
    }
    // A stack "束" of two pages, and the single items "single" and "other".
    void OpenMixed() { OpenOn("mixed", testing_support::MixedRows()); }

    CFB3Doc& Document() { return documents.Document(); }
    ItemHolder& Holder() { return Document().Holder(); }
    int IndexOf(const std::string& name) { return testing_support::EntryNamed(Holder(), name); }
    // The keys in the holder's order. Comparing them before and after a command shows whether
    // entries were added, removed or moved, which the size alone would not.
    std::vector<ObjectKey> HolderKeys() {
        std::vector<ObjectKey> keys;
        for (int i = 0; i < Holder().GetSize(); ++i)
            keys.push_back(Holder().GetAt(i).Key());
        return keys;
    }

    // Selects the entries named in the pane that shows.
    void Select(const std::vector<std::string>& names) {
        testing_support::SelectDocuments(*view, Document(), names);
    }

    // Asks the view for one command's state directly, without a menu or tool bar action in
    // between.
    bool Enabled(int id) {
        CommandState state;
        view->OnUpdateCommand(id, state);
        return state.enabled;
    }

    // The Edit menu is found by its place, second in the menu bar; the first test of this class
    // checks that place.
    QMenu& EditMenu() { return *frame->menuBar()->actions().at(1)->menu(); }
    // The rotation row is the only one with a submenu, so the first row that has one is taken. The
    // Edit menu is returned after a recorded failure because a reference has to refer to
    // something.
    QMenu& RotateMenu() {
        for (QAction* action : EditMenu().actions())
            if (action->menu() != nullptr) return *action->menu();
        ADD_FAILURE() << "no rotation submenu";
        return EditMenu();
    }
    // Rows are found by the command id kept in the action's data. Rows of the rotation submenu are
    // not searched.
    QAction* MenuAction(int id) {
        for (QAction* action : EditMenu().actions())
            if (action->data().toInt() == id) return action;
        ADD_FAILURE() << id;
        return nullptr;
    }
    // Runs the Edit menu's row with the actions' states brought up to date,
    // as opening the menu does.
    void TriggerFromMenu(int id) {
        // Triggering a disabled QAction does nothing, so the states must follow the present
        // selection first. A test that selects and triggers thereby checks the enable rule too.
        router.UpdateActions();
        MenuAction(id)->trigger();
        // Most commands reach the pane as posted messages, so they have not run until events are
        // processed.
        QCoreApplication::processEvents();
    }
    // Goes through a real mouse click, which a disabled button ignores, so the states are brought
    // up to date first as for the menu.
    void ClickToolButton(int id) {
        router.UpdateActions();
        QToolBar& bar = *frame->GetMainToolBar();
        QWidget* button = bar.widgetForAction(router.Action(id));
        // widgetForAction gives null for an action the tool bar does not hold.
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    std::string folder;
};

TEST_F(EditCommandsTest, TheEditMenuIsTheSecondMenuWithTheRowsAndTheirKeys) {
    OpenMixed();
    QStringList menus;
    for (const QAction* menu : frame->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus,
              QStringList({"ファイル(&F)", "編集(&E)", "表示(&V)", "ツール(&T)", "ヘルプ(&H)"}))
        << "the tools menu stays fourth";
    std::vector<std::pair<int, QString>> rows;
    for (const QAction* action : EditMenu().actions()) {
        // Separators carry no command, so they are left out of the comparison. The rotation row
        // opens a submenu and has no id in its data, which reads as 0.
        if (!action->isSeparator()) rows.emplace_back(action->data().toInt(), action->text());
    }
    const std::vector<std::pair<int, QString>> expected = {
        {32881, "コピー(&C)\tCtrl+C"},
        {32882, "貼り付け(&P)\tCtrl+V"},
        {32843, "削除(&D)\tDel"},
        {32844, "全てを選択(&A)\tCtrl+A"},
        {32834, "エクスポート(&E)..."},
        {0, "回転"},
        {32924, "サムネイルの更新(&T)"},
        {32848, "スタック(&S)"},
        {32849, "１頁解除(&U)"},
        {32850, "全頁解除(&V)"},
        {32851, "フォルダの新規作成(&N)\tCtrl+N"},
        {32853, "タイトルの変更(&R)..."},
        {32854, "プロパティ(&K)..."},
        {32890, "開く(&O)\tCtrl+O"},
        {32892, "複製(&Y)"},
        {32893, "頁並べ替え(&O)..."},
    };
    EXPECT_EQ(rows, expected);
    std::vector<std::pair<int, QString>> rotations;
    for (const QAction* action : RotateMenu().actions())
        rotations.emplace_back(action->data().toInt(), action->text());
    // The half turn stands between the two quarter turns, so the ids do not rise in menu order.
    const std::vector<std::pair<int, QString>> expectedRotations = {
        {32845, "右９０度(&R)"}, {32847, "１８０度(&C)"}, {32846, "左９０度(&L)"}};
    EXPECT_EQ(rotations, expectedRotations);
    // The text after the tab only displays a key; the shortcut set on the action is what makes it
    // work. The two are separate, so the shortcuts are checked apart from the texts.
    EXPECT_EQ(MenuAction(kCmdCopy)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(MenuAction(kCmdPaste)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(MenuAction(kCmdSelectAll)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(MenuAction(kCmdNewFolderOfTree)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(MenuAction(kCmdOpen)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

// Each command's states over the selections none, one item, one stack,
// two items, a stack and an item ('1' enabled). In list mode the commands
// whose handlers the list pane does not have yet stay disabled.
TEST_F(EditCommandsTest, TheEnableRulesFollowThePaneModeAndTheSelection) {
    OpenMixed();
    // The order of these selections is the order of the digits in the table below.
    const std::vector<std::vector<std::string>> selections = {
        {}, {"single.png"}, {"束"}, {"single.png", "other.png"}, {"束", "single.png"}};
    // Read a string from left to right against the selections. "00011" for making a stack means at
    // least two documents, of either kind; "00100" for taking a stack apart means exactly one
    // stack; "01100" for the title means one document of either kind. Selecting all depends on the
    // folder, not on the selection, and is therefore "11111" here.
    const testing_support::EnableTable expected = {
        // command: thumbnail mode, list mode
        {kCmdDeleteDocuments, {"01111", "01111"}}, {kCmdSelectAll, {"11111", "11111"}},
        {kCmdExport, {"01111", "01111"}},          {kCmdMakeStack, {"00011", "00000"}},
        {kCmdUnstackPage, {"00100", "00000"}},     {kCmdUnstackAll, {"00100", "00000"}},
        {kCmdNewFolderOfTree, {"11111", "11111"}}, {kCmdRenameTitle, {"01100", "01100"}},
        {kCmdProperties, {"01100", "01100"}},      {kCmdOpen, {"01100", "01100"}},
        {kCmdDuplicate, {"01111", "01111"}},       {kCmdPageOrder, {"00100", "00100"}},
        {kCmdRotateRight, {"01111", "00000"}},     {kCmdRotateLeft, {"01111", "00000"}},
        {kCmdRotate180, {"01111", "00000"}},
    };
    testing_support::ExpectEnableTable(*view, Document(), selections, expected,
                                       [this](int id) { return Enabled(id); });
    // The table ends in list mode, so the empty folder is first seen there. It is shown again
    // after the switch so that the thumbnail pane is filled from it as well.
    Show("empty", {});
    EXPECT_FALSE(Enabled(kCmdSelectAll)) << "an empty folder in list mode";
    view->OnThumbnailMode();
    Show("empty", {});
    EXPECT_FALSE(Enabled(kCmdSelectAll)) << "an empty folder in thumbnail mode";
}

TEST_F(EditCommandsTest, ThumbnailModeCommandsReachThePaneAsItsMessages) {
    OpenMixed();
    MessageSpy spy(view->ThumbnailPane());
    const int stack = IndexOf("束");
    Select({"束"});
    // The stack's number in the folder, not its index in the holder, which goes separately in the
    // message.
    const platform::MessageKey key{ObjectKey::kStack, 1};
    struct Case {
        int command;
        MessageSpy::Message message;
    };
    // Delete, select all and export work on the pane's own selection, so they carry index 0 and no
    // key. The others are for one cell and name it by index and key. The two commands that take a
    // stack apart are sent and finish before OnCommand returns; the rest are posted and run later.
    const Case cases[] = {
        {kCmdDeleteDocuments, {WM_THUMB_DELETE, 0, std::nullopt, false}},
        {kCmdSelectAll, {WM_THUMB_SELECT_ALL, 0, std::nullopt, false}},
        {kCmdExport, {WM_THUMB_EXPORT, 0, std::nullopt, false}},
        {kCmdUnstackPage, {WM_THUMB_UNSTACK_PAGE, stack, key, true}},
        {kCmdUnstackAll, {WM_THUMB_UNSTACK_ALL, stack, key, true}},
        {kCmdRenameTitle, {WM_THUMB_RENAME, stack, key, false}},
        {kCmdProperties, {WM_THUMB_PROPERTIES, stack, key, false}},
        {kCmdOpen, {WM_THUMB_OPEN, stack, key, false}},
        {kCmdPageOrder, {WM_THUMB_PAGE_ORDER, stack, key, false}},
    };
    for (const Case& c : cases) {
        // Whatever arrives while the command runs was sent.
        spy.Sending();
        view->OnCommand(c.command);
        // The switch comes before Take, because Take processes the events and so receives the
        // posted messages. Turned around, a posted message would be recorded as sent.
        spy.Posting();
        EXPECT_EQ(spy.Take(), std::vector<MessageSpy::Message>{c.message}) << c.command;
    }
    // These commands name one cell, and without a selection there is none to name, so no message
    // may go out.
    Select({});
    for (const int id : {kCmdUnstackPage, kCmdProperties, kCmdOpen}) {
        view->OnCommand(id);
        EXPECT_TRUE(spy.Take().empty()) << id << " without a selected cell does nothing";
    }
}

// The list pane takes its commands as WM_COMMAND with its own command id in wParam, and without an
// index or key even for page order. The view translates its ids: delete goes to the list as 32827.
TEST_F(EditCommandsTest, ListModeCommandsReachTheListPaneAsItsOwnCommands) {
    OpenMixed();
    view->OnListMode();
    MessageSpy spy(view->ListPane());
    Select({"束"});
    // The spy stays in its posted state for this whole test, so the false in the expected messages
    // does not tell when they arrived.
    const std::pair<int, int> cases[] = {
        {kCmdDeleteDocuments, 32827}, {kCmdSelectAll, 32828}, {kCmdExport, 32829},
        {kCmdProperties, 32831},      {kCmdPageOrder, 32833},
    };
    for (const auto& [command, listCommand] : cases) {
        view->OnCommand(command);
        EXPECT_EQ(
            spy.Take(),
            (std::vector<MessageSpy::Message>{{WM_COMMAND, listCommand, std::nullopt, false}}))
            << command;
    }
    Select({});
    // The view checks the selection itself, before anything is posted to the list.
    view->OnCommand(kCmdPageOrder);
    EXPECT_TRUE(spy.Take().empty()) << "page order without a selected row";
}

// The list pane's own commands posted to it run there: select all, and the
// title change of a single item in the row's editor; a stack's title change
// and opening are the view's.
TEST_F(EditCommandsTest, ListModeRowsActFromTheEditMenu) {
    OpenMixed();
    view->OnListMode();
    CListPane& list = view->ListPane();
    Select({});
    TriggerFromMenu(kCmdSelectAll);
    // Two pages of the stack share one row, so the four items of the folder give three rows.
    EXPECT_EQ(list.SelectedEntries().size(), 3u);
    Select({"single.png"});
    TriggerFromMenu(kCmdRenameTitle);
    EXPECT_TRUE(list.LabelEditing());
    // The open editor has the focus, so the Escape key is sent to whatever widget has it. The
    // pointer is checked first because it is null when nothing has the focus.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.LabelEditing());
    // Stands in for running a dialog: it rejects the dialog at once and returns its result. A
    // dialog run in the usual way would wait for a user and the test would not go on.
    testing_support::ScriptedModalRunner runner([](QDialog& shown) {
        shown.reject();
        return shown.result();
    });
    {
        // The runner replaces the usual one for this block only, so a dialog opened afterwards is
        // not taken by it.
        const platform::ScopedModalRunner scripted(runner);
        Select({"束"});
        TriggerFromMenu(kCmdRenameTitle);
    }
    // One run means that the stack's title was asked for in a dialog, where the single item's
    // above was edited in its row.
    EXPECT_EQ(runner.Runs(), 1) << "a stack's title change";
    Select({"other.png"});
    // Emptied so that the first entry afterwards comes from opening the document.
    fakes.log.clear();
    TriggerFromMenu(kCmdOpen);
    ASSERT_FALSE(fakes.log.empty());
    // rfind with position 0 looks at the start only, so this tests that the entry begins with
    // "EnterViewer".
    EXPECT_EQ(fakes.log.front().rfind("EnterViewer", 0), 0u) << fakes.log.front();
}

// The Edit menu's delete, export, properties and page order reach the list
// pane's commands and their dialogs; the list's row menu holds the launcher
// slots set on the main frame.
TEST_F(EditCommandsTest, ListModeDocumentCommandsActFromTheEditMenu) {
    OpenMixed();
    // The files hold their own names as text. That is enough here, as the test looks at dialogs,
    // rows and menus, not at pictures.
    for (const char* name : {"p1.png", "p2.png", "single.png", "other.png"})
        testing_support::WriteFile(folder + "/" + name, name);
    view->OnListMode();
    CListPane& list = view->ListPane();
    std::vector<std::string> dialogs;
    // Each cast recognises one dialog class, so the list records which dialogs came and in what
    // order. Rejecting them leaves the documents unchanged for the next command.
    testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
        if (dynamic_cast<CDlgItemProperty*>(&shown)) dialogs.push_back("properties");
        if (dynamic_cast<CDlgPageSort*>(&shown)) dialogs.push_back("page order");
        if (dynamic_cast<CDlgExport2*>(&shown)) dialogs.push_back("export");
        shown.reject();
        return shown.result();
    });
    {
        const platform::ScopedModalRunner scripted(runner);
        Select({"single.png"});
        TriggerFromMenu(kCmdProperties);
        Select({"束"});
        TriggerFromMenu(kCmdPageOrder);
        // The stack is still selected, since the page order dialog was rejected, so export acts on
        // the same document.
        TriggerFromMenu(kCmdExport);
    }
    EXPECT_EQ(dialogs, (std::vector<std::string>{"properties", "page order", "export"}));
    Select({"other.png"});
    // Deleting asks first, and the scripted answer confirms it. Without that the row would not be
    // removed.
    prompts.prompter.answers = {platform::PromptAnswer::Ok};
    TriggerFromMenu(kCmdDeleteDocuments);
    // Three rows less the deleted one. The holder is checked as well, since the row and the entry
    // have to go together.
    EXPECT_EQ(list.RowCount(), 2);
    const std::vector<ObjectKey> keys = HolderKeys();
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(std::ranges::count(keys, ObjectKey{ObjectKey::kItem, 4}), 0) << "other.png is gone";

    // The slots are set after the window was opened, so the menu has to read them when it is
    // shown, not when the list is made.
    frame->SlotCount = 3;
    frame->MenuString[0] = "一";
    frame->MenuString[1] = "二";
    frame->MenuString[2] = "三";
    // Records the rows of each menu instead of showing it, so the event below returns at once.
    pane_testing::RecordingMenuRunner menus;
    // The centre of the first row, in the viewport's coordinates. The event also needs the same
    // point on the screen.
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, row, list.viewport()->mapToGlobal(row));
    QCoreApplication::sendEvent(list.viewport(), &click);
    ASSERT_EQ(menus.shown.size(), 1u);
    const std::vector<std::string>& shown = menus.shown[0];
    // The rows from index 6 to 9: the submenu's title, then one row per slot. The command of a
    // slot is 2800 plus its index, so the third slot has 2802.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 6, shown.begin() + 10),
              (std::vector<std::string>{"> アプリケーションの起動", "  2800 一", "  2801 二",
                                        "  2802 三"}));
}

TEST_F(EditCommandsTest, ThumbnailRowsActFromTheEditMenuAndTheToolBar) {
    OpenMixed();
    CThumbnailPane& pane = view->ThumbnailPane();
    {
        // The spy is confined to this block. While it lives the stack is never really taken apart
        // or deleted, so each command finds the same documents; after it the pane handles its
        // messages itself.
        MessageSpy spy(pane);
        const std::pair<int, int> routed[] = {
            {kCmdDeleteDocuments, WM_THUMB_DELETE},
            {kCmdExport, WM_THUMB_EXPORT},
            {kCmdUnstackPage, WM_THUMB_UNSTACK_PAGE},
            {kCmdUnstackAll, WM_THUMB_UNSTACK_ALL},
            {kCmdRenameTitle, WM_THUMB_RENAME},
            {kCmdProperties, WM_THUMB_PROPERTIES},
            {kCmdOpen, WM_THUMB_OPEN},
            {kCmdPageOrder, WM_THUMB_PAGE_ORDER},
        };
        for (const auto& [command, message] : routed) {
            // Selected anew each time, so that no command depends on what the one before it left
            // selected.
            Select({"束"});
            TriggerFromMenu(command);
            const std::vector<MessageSpy::Message> got = spy.Take();
            ASSERT_EQ(got.size(), 1u) << command;
            EXPECT_EQ(got.front().message, message) << command;
        }
        // The same two messages are expected from the tool bar as from the menu.
        for (const auto& [command, message] : {std::pair{kCmdUnstackPage, WM_THUMB_UNSTACK_PAGE},
                                               std::pair{kCmdUnstackAll, WM_THUMB_UNSTACK_ALL}}) {
            Select({"束"});
            ClickToolButton(command);
            const std::vector<MessageSpy::Message> got = spy.Take();
            ASSERT_EQ(got.size(), 1u) << "tool button " << command;
            EXPECT_EQ(got.front().message, message) << "tool button " << command;
        }
    }
    // From here on the pane acts on its messages. Nothing is selected, so the three entries
    // afterwards come from the command alone.
    Select({});
    TriggerFromMenu(kCmdSelectAll);
    EXPECT_EQ(pane.SelectedEntries().size(), 3u) << "select all, handled by the pane";

    // Two of the three cells become one, which leaves 2. The new stack takes the title "single",
    // without the extension, and the next selection finds it under that name.
    Select({"single.png", "other.png"});
    TriggerFromMenu(kCmdMakeStack);
    ASSERT_EQ(pane.CellCount(), 2) << "stacked from the menu";
    Select({"束", "single"});
    ClickToolButton(kCmdMakeStack);
    ASSERT_EQ(pane.CellCount(), 1) << "stacked from the tool bar";
    StackInfo made;
    ASSERT_EQ(Document().FolderDb().GetStackInfo(Holder().GetAt(0).Number, made), 0);
    // Two pages from "束" and two from the stack made just before. The merge takes the pages of the
    // stacks, not the stacks themselves.
    EXPECT_EQ(made.PageCount, 4);

    // Counts the directories straight below the folder. There are none at first, so 1 afterwards
    // is the new one.
    const auto folders = [this] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_directory() ? 1 : 0;
        return count;
    };
    // The new folder goes below the tree's selected folder, so the tree is first put on the open
    // one. The path is checked because a wrong choice would create the folder elsewhere and the
    // count would stay 0.
    view->Tree().setCurrentItem(view->Tree().RootItem()->child(0));
    ASSERT_EQ(view->Tree().GetCurrentPath(), folder + "/");
    TriggerFromMenu(kCmdNewFolderOfTree);
    EXPECT_EQ(folders(), 1) << "a new folder in the tree's selected folder";
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Stacks of selections: the title (stacks first, the upper-left one, a
// single item's made free of the folder's stacks and kept within the title
// limit), the place of the document that named it, every page, and the new
// entry alone selected with a thumbnail at least 77 pixels square.
TEST_F(EditCommandsTest, AStackOfTheSelectionTakesTheTitleAndPlaceOfItsUpperLeftDocument) {
    // 1 + 66 * 3 = 199 bytes, with the single-byte letter in front so that character boundaries
    // fall at 1, 4, 7 and so on up to 196 and 199.
    std::string longTitle = "k";
    for (int i = 0; i < 66; ++i)
        longTitle += "字";
    ASSERT_EQ(longTitle.size(), 199u);
    // `selected` uses the names in the holder: an item has its extension and a stack does not,
    // which keeps the item "T.png" apart from the stack "T".
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> selected;
        std::string title;
        QPoint position;
        int pages;
    };
    // T and T(2) are taken, so T(3) is next. Stacks come before items: B names the stack although
    // i1 at (5, 5) is further up and left. Small differences in height count as one row: y 300 and
    // 305, or 100 and 110, leave the choice to x, while 100 and 120 do not. The pages add up, as
    // in 2 + 5 = 7. In the last case 199 + 3 bytes would be 202, so one character goes: 196 + 3 =
    // 199.
    const Case cases[] = {
        {"T with stacks T and T(2): T(3)",
         {Insert(StackRow{.stackNo = 1, .title = "T"}),
          Insert(ItemRow{.itemNo = 1, .title = "a", .stackNo = 1, .pageNo = 1}),
          Insert(StackRow{.stackNo = 2, .title = "T(2)"}),
          Insert(ItemRow{.itemNo = 2, .title = "b", .stackNo = 2, .pageNo = 1}),
          Insert(ItemRow{.itemNo = 3, .title = "T", .position = {5, 5}}),
          Insert(ItemRow{.itemNo = 4, .title = "U", .position = {300, 300}}),
          testing_support::ThumbRow(3, 60, 50), testing_support::ThumbRow(4, 60, 50)},
         {"T.png", "U.png"},
         "T(3)",
         {5, 5},
         2},
        {"two stacks and five items: the upper-left stack",
         {Insert(StackRow{.stackNo = 1, .title = "A", .position = {300, 300}}),
          Insert(ItemRow{.itemNo = 1, .title = "a", .stackNo = 1, .pageNo = 1}),
          Insert(StackRow{.stackNo = 2, .title = "B", .position = {20, 305}}),
          Insert(ItemRow{.itemNo = 2, .title = "b", .stackNo = 2, .pageNo = 1}),
          Insert(ItemRow{.itemNo = 3, .title = "i1", .position = {5, 5}}),
          Insert(ItemRow{.itemNo = 4, .title = "i2", .position = {5, 100}}),
          Insert(ItemRow{.itemNo = 5, .title = "i3"}), Insert(ItemRow{.itemNo = 6, .title = "i4"}),
          Insert(ItemRow{.itemNo = 7, .title = "i5"})},
         {"A", "B", "i1.png", "i2.png", "i3.png", "i4.png", "i5.png"},
         "B",
         {20, 305},
         7},
        {"stacks at y 100 and 110: the left one",
         {Insert(StackRow{.stackNo = 1, .title = "R", .position = {300, 100}}),
          Insert(ItemRow{.itemNo = 1, .title = "a", .stackNo = 1, .pageNo = 1}),
          Insert(StackRow{.stackNo = 2, .title = "L", .position = {20, 110}}),
          Insert(ItemRow{.itemNo = 2, .title = "b", .stackNo = 2, .pageNo = 1})},
         {"R", "L"},
         "L",
         {20, 110},
         2},
        {"stacks at y 100 and 120: the upper one",
         {Insert(StackRow{.stackNo = 1, .title = "Up", .position = {300, 100}}),
          Insert(ItemRow{.itemNo = 1, .title = "a", .stackNo = 1, .pageNo = 1}),
          Insert(StackRow{.stackNo = 2, .title = "Down", .position = {20, 120}}),
          Insert(ItemRow{.itemNo = 2, .title = "b", .stackNo = 2, .pageNo = 1})},
         {"Up", "Down"},
         "Up",
         {300, 100},
         2},
        {"a 199-byte title taken by a stack is cut at a character before (2)",
         {Insert(StackRow{.stackNo = 1, .title = longTitle}),
          Insert(ItemRow{.itemNo = 1, .title = "a", .stackNo = 1, .pageNo = 1}),
          Insert(ItemRow{.itemNo = 2, .title = longTitle, .position = {5, 5}}),
          Insert(ItemRow{.itemNo = 3, .title = "z", .position = {90, 90}})},
         {longTitle + ".png", "z.png"},
         longTitle.substr(0, 196) + "(2)",
         {5, 5},
         2},
    };
    OpenOn("start", {});
    // The new stack's official date is the day it is made, in the database's year, month and day
    // form. It is taken once before the loop and compared in each case.
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    int n = 0;
    for (const Case& c : cases) {
        // Each case has a folder of its own, so the stacks of one case cannot take titles in the
        // next.
        Show("case" + std::to_string(n++), c.rows);
        const int before = view->ThumbnailPane().CellCount();
        Select(c.selected);
        view->OnCommand(kCmdMakeStack);
        CThumbnailPane& pane = view->ThumbnailPane();
        // The selected cells go and one comes. In the first case 4 cells with 2 selected leave 3;
        // in the second 7 with all selected leave 1.
        ASSERT_EQ(pane.CellCount(), before - static_cast<int>(c.selected.size()) + 1) << c.name;
        // The new stack is appended at the end, behind the documents that were not selected.
        const ItemEntry& made = Holder().GetAt(Holder().GetSize() - 1);
        EXPECT_EQ(made.Kind, ObjectKey::kStack) << c.name;
        EXPECT_EQ(made.Name, c.title) << c.name;
        EXPECT_GE(made.ThumbSizeX, 77) << c.name;
        EXPECT_GE(made.ThumbSizeY, 77) << c.name;
        // The command leaves the new stack selected and nothing else, so a following command acts
        // on it.
        EXPECT_EQ(pane.SelectedEntries(), std::vector<int>{Holder().GetSize() - 1}) << c.name;
        // Cells have gone from the middle, so the remaining ones must be numbered again. A cell
        // with an old index would point to another document's entry.
        for (int i = 0; i < pane.CellCount(); ++i)
            EXPECT_EQ(pane.Cell(i)->GetIndex(), i) << c.name;
        StackInfo stored;
        // The folder's record is read back as well, since the checks above see only the entry in
        // memory.
        ASSERT_EQ(Document().FolderDb().GetStackInfo(made.Number, stored), 0) << c.name;
        EXPECT_EQ(stored.StackTitle, c.title) << c.name;
        EXPECT_EQ(QPoint(stored.StackPosX, stored.StackPosY), c.position) << c.name;
        EXPECT_EQ(stored.CurPageNo, 1) << c.name;
        EXPECT_EQ(stored.OfficialDate, today) << c.name;
        EXPECT_EQ(stored.PageCount, c.pages) << c.name;
    }
    // Both thumbnails are below the minimum in both directions, so each side is raised to 77. This
    // pins the exact size, where the cases above ask only for at least that.
    Show("sixty",
         {Insert(ItemRow{.itemNo = 1, .title = "a"}), Insert(ItemRow{.itemNo = 2, .title = "b"}),
          testing_support::ThumbRow(1, 60, 50), testing_support::ThumbRow(2, 60, 50)});
    Select({"a.png", "b.png"});
    view->OnCommand(kCmdMakeStack);
    ASSERT_EQ(Holder().GetSize(), 1);
    EXPECT_EQ(QSize(Holder().GetAt(0).ThumbSizeX, Holder().GetAt(0).ThumbSizeY), QSize(77, 77))
        << "thumbnails of 60 x 50";
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// Each statement of the command fails in turn until the stack is made,
// titled after a stack or after a single item (its title looked up among the
// stacks'): the failure is shown once and the pane shows the folder's
// documents as they are, never a stack the folder does not hold.
TEST_F(EditCommandsTest, AFailedMergeLeavesThePaneAsItWasRefilledFromTheFolder) {
    OpenMixed();
    const std::vector<std::vector<std::string>> selections = {{"束", "single.png"},
                                                              {"single.png", "other.png"}};
    // The two selections take different paths: the first is titled after a stack, the second after
    // an item, whose title must be looked up first. Each starts from a fresh folder, because the
    // round before ended with a stack made.
    for (std::size_t s = 0; s < selections.size(); ++s) {
        Show("mixed" + std::to_string(s), testing_support::MixedRows());
        const std::vector<ObjectKey> keys = HolderKeys();
        bool refusedMerge = false;
        // Round n makes the n-th statement fail. Once n is beyond the last statement of the
        // command nothing fails, the stack is made, the keys change and the loop ends. The bound
        // of 100 keeps a command that never succeeds from looping on.
        for (int n = 1; n < 100 && HolderKeys() == keys; ++n) {
            // A failed round fills the pane again and so drops the selection, which has to be made
            // anew.
            Select(selections[s]);
            // Emptied in each round, so that the count of one below is this round's own message.
            prompts.prompter.shown.clear();
            {
                // The fault lasts for this block only. The queries after it must reach the
                // database unharmed.
                const ScopedStatementFault fault(n);
                view->OnCommand(kCmdMakeStack);
                // This stands before the check of the fault, because the round that succeeds is
                // the one in which the fault need not fire. In a round that changed nothing it
                // must have fired, or the command gave up for some other reason.
                if (HolderKeys() != keys) break;
                ASSERT_TRUE(fault.Fired()) << "statement " << n << " failed nothing";
            }
            EXPECT_EQ(view->ThumbnailPane().CellCount(), 3) << "statement " << n;
            // The cells must match the old keys one by one, so a refilled pane in another order
            // fails too.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(view->ThumbnailPane().Cell(i)->Key(), keys[static_cast<std::size_t>(i)]);
            std::int32_t stacks = 0;
            ASSERT_EQ(Document().FolderDb().GetStackCount(stacks), 0);
            EXPECT_EQ(stacks, 1) << "statement " << n;
            ASSERT_EQ(prompts.prompter.texts().size(), 1u) << "statement " << n;
            // Remembers whether some round failed in the merge itself. Otherwise the test could
            // pass with failures in the preparing queries alone.
            refusedMerge = refusedMerge ||
                           prompts.prompter.texts().front().find("MergeN") != std::string::npos;
        }
        EXPECT_TRUE(refusedMerge) << "selection " << s << ": some failure was the merge's own";
        // Three entries with two merged into one leave two.
        EXPECT_EQ(HolderKeys().size(), 2u) << "selection " << s << ": and then it went through";
    }
}

TEST_F(EditCommandsTest, AFolderThatCannotBeMadeCurrentStacksNothing) {
    OpenMixed();
    Select({"single.png", "other.png"});
    // The folder is moved away while the pane still shows its documents. Closing it in the
    // document then makes the command open it again, which fails at the old path.
    std::filesystem::rename(folder, folder + "-gone");
    Document().CloseCurrentFolder();
    view->OnCommand(kCmdMakeStack);
    ASSERT_FALSE(prompts.prompter.texts().empty());
    // The last message is compared, since others may come before it.
    EXPECT_EQ(prompts.prompter.texts().back(), "パスが不正です。(VMS:01)");
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 3);
    // A widget whose updates stay disabled no longer repaints, so they must be on again on this
    // path as well.
    EXPECT_TRUE(view->ThumbnailPane().updatesEnabled());
}

// Three selected documents in a folder of 499 records: the first is
// duplicated, the second refused at the registration limit (told once), and
// the walk ends there, the third not tried; the main window is given back.
TEST_F(EditCommandsTest, TheDuplicateWalkStopsAtTheFirstRefusal) {
    // Numbers 1 to 499 are made by a recursive query, one below the limit of 500, so there is room
    // for exactly one copy.
    OpenOn("full", {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
                    "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate) "
                    "SELECT i, 'f' || i || '.png', 'png', 1, 20240301 FROM n"});
    // Only the three selected records need an image, since only they may be copied.
    for (const char* name : {"f1", "f2", "f3"})
        testing_support::WritePng(folder + "/" + name + ".png", 40, 30);
    ASSERT_EQ(view->ThumbnailPane().CellCount(), 499);
    Select({"f1.png", "f2.png", "f3.png"});
    TriggerFromMenu(kCmdDuplicate);
    // One message for the whole walk. Had it gone on to the third document, the same refusal would
    // have been told twice.
    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"データの登録は、各フォルダ 500 件までです。"});
    EXPECT_TRUE(std::filesystem::exists(folder + "/f1のコピー.png"));
    for (const char* copy : {"/f2のコピー.png", "/f3のコピー.png"})
        EXPECT_FALSE(std::filesystem::exists(folder + copy)) << copy;
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 500);
    // The copy is the 500th entry, so its index is 499.
    EXPECT_EQ(Holder().GetAt(499).Name, "f1のコピー.png");
    EXPECT_TRUE(frame->isEnabled());
}

// The progress of a duplicate shows over a main window that its command
// disabled already: its Cancel button still takes the user's request.
TEST_F(EditCommandsTest, ACopyProgressOverADisabledWindowKeepsItsCancelUsable) {
    OpenMixed();
    // Disables the main window for as long as the guard lives, as the running command does.
    const DisabledWindow disabled(*frame);
    CDlgCopyProgress dialog(frame.get());
    dialog.Create(frame.get());
    // A disabled dialog would ignore the mouse, and the click below would then prove nothing about
    // the request.
    ASSERT_TRUE(dialog.isEnabled());
    auto* cancel = dialog.findChild<QPushButton*>("c2");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The click does not close the dialog by itself; it leaves a request that the copying code
    // asks for with CheckCancel.
    EXPECT_TRUE(dialog.CheckCancel());
    dialog.DestroyWindow();
    // Closing the progress must not enable a window that somebody else disabled, or the user could
    // act while the command is still running.
    EXPECT_FALSE(frame->isEnabled()) << "the guard still holds it";
}

}  // namespace

namespace {

// Five single images d1 to d5, 37 pixels wide and 23 high, with stored
// thumbnails of `thumb` (40 wide and 30 high unless given).
std::vector<std::string> FiveImages(QSize thumb = QSize(40, 30)) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 5; ++i) {
        // The items stand in one row at x 70, 130, 190, 250 and 310. Thumbnails 40 wide leave gaps
        // between them, while those 100 wide would overlap until the cells are arranged.
        rows.push_back(Insert(
            ItemRow{.itemNo = i, .title = "d" + std::to_string(i), .position = {10 + 60 * i, 10}}));
        rows.push_back(
            pane_testing::ThumbRow(i, pane_testing::Solid(Qt::red, thumb.width(), thumb.height())));
    }
    return rows;
}

// Reads the picture from disk, so it sees what was saved and not what a cell shows. A file that
// cannot be read gives an empty image, whose size matches none of the expected ones.
QSize FileSize(const std::string& path) {
    return QImage(QString::fromStdString(path)).size();
}

class RotateCommandsTest : public EditCommandsTest {
protected:
    // Records and pictures are both in place before the window opens, since the pane is filled at
    // opening.
    void OpenFive(QSize thumb = QSize(40, 30)) {
        folder = desk + "/five";
        testing_support::MakeDocumentFolder(folder, FiveImages(thumb));
        for (int i = 1; i <= 5; ++i) {
            // Width and height differ, so a quarter turn shows in the file's size as 23 x 37.
            QImage page(37, 23, QImage::Format_RGB32);
            page.fill(Qt::blue);
            ASSERT_TRUE(page.save(QString::fromStdString(Page(i)), "PNG"));
        }
        OpenFrame(folder);
        ASSERT_NE(view, nullptr);
    }
    std::string Page(int i) const { return folder + "/d" + std::to_string(i) + ".png"; }
    // MenuAction does not look into the submenu, so the rotation rows are searched here, again
    // after the states were brought up to date.
    void TriggerRotation(int id) {
        router.UpdateActions();
        for (QAction* action : RotateMenu().actions())
            if (action->data().toInt() == id) action->trigger();
        QCoreApplication::processEvents();
    }
    // Uses EXPECT because a function that returns a value cannot use the fatal ASSERT. After a
    // failed read the record comes back with whatever it then holds.
    ItemInfo Item(int itemNo) {
        ItemInfo item;
        EXPECT_EQ(Document().FolderDb().GetItemInfo(itemNo, item), 0);
        return item;
    }
};

}  // namespace

// The menu row, the cell menu's message and the tool button each turn the
// selected image; a half turn keeps the cell's thumbnail size.
TEST_F(RotateCommandsTest, TheMenuRowTheCellMenuAndTheToolButtonTurnTheSelection) {
    OpenFive();
    Select({"d1.png"});
    TriggerRotation(kCmdRotateRight);
    EXPECT_EQ(FileSize(Page(1)), QSize(23, 37)) << "menu row";

    Select({"d2.png"});
    // The cell menu's message carries the view's command id in wParam, so one message serves each
    // kind of turn.
    platform::PostPrivateMessage(&view->ThumbnailPane(), WM_THUMB_ROTATE, kCmdRotate180);
    QCoreApplication::processEvents();
    // A second round, for what the handling of the first message posted in turn.
    QCoreApplication::processEvents();
    // A half turn leaves the size at 37 x 23, so the size cannot tell that it happened. The
    // changed date does; the items start with 20240301, as item 4 below still shows.
    EXPECT_EQ(FileSize(Page(2)), QSize(37, 23)) << "cell menu, half turn";
    EXPECT_EQ(QImage(QString::fromStdString(Page(2))).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_NE(Item(2).LastModifiedDate, 20240301) << "cell menu, half turn";

    Select({"d3.png"});
    ClickToolButton(kCmdRotateRight);
    EXPECT_EQ(FileSize(Page(3)), QSize(23, 37)) << "tool button";

    EXPECT_EQ(FileSize(Page(4)), QSize(37, 23)) << "not selected";
    EXPECT_EQ(Item(4).LastModifiedDate, 20240301);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(prompts.prompter.texts().empty());
}

// With sorting on, a turned cell that became the widest grows once its new
// picture is read, and the cells flow again so it covers no neighbour.
TEST_F(RotateCommandsTest, SortedCellsFlowAgainAfterATurn) {
    // The thumbnails are upright, 100 x 130. A quarter turn of d1 makes its picture 130 wide, more
    // than the 100 of its neighbours.
    OpenFive(QSize(100, 130));
    view->OnCommand(kCmdToggleAutoSort);
    QCoreApplication::processEvents();
    CThumbnailPane& pane = view->ThumbnailPane();
    // The command toggles, so the state is checked; with sorting off the cells would not flow and
    // the test would not test it.
    ASSERT_TRUE(pane.AutoSort());
    Select({"d1.png"});
    TriggerRotation(kCmdRotateRight);
    ASSERT_EQ(FileSize(Page(1)), QSize(23, 37));
    // The new picture is read after the command has returned, so events are run for a while.
    // Checked at once, the cells would still have their old sizes.
    QTest::qWait(50);
    // Each pair is compared once, 10 pairs for five cells.
    for (int i = 0; i < pane.CellCount(); ++i)
        for (int j = i + 1; j < pane.CellCount(); ++j)
            EXPECT_FALSE(pane.Cell(i)->geometry().intersects(pane.Cell(j)->geometry()))
                << i << " over " << j;
}

// The user cancels while the second of five is named: the first is turned
// and stamped, the others are untouched, and the pane is filled anew.
TEST_F(RotateCommandsTest, CancelDuringTheSecondOfFiveKeepsTheFirstAndRefillsThePane) {
    OpenFive();
    Select({"d1.png", "d2.png", "d3.png", "d4.png", "d5.png"});
    // A timer at 0 fires whenever events are processed, also while the command runs and shows its
    // progress. It is the way to act as the user from inside a call that has not returned.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CDlgCopyProgress*>(widget);
            // Other top-level widgets, the main window among them, are passed over.
            if (dialog == nullptr) continue;
            // The label names the picture in hand, so waiting for "d2.png" cancels after the first
            // was finished and before the second is written.
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text() == "d2.png")
                    dialog->findChild<QPushButton*>(QStringLiteral("c2"))->click();
        }
    });
    clicker.start(0);
    TriggerRotation(kCmdRotateLeft);
    // Stopped before the checks, so that it does not click in a later event round.
    clicker.stop();
    // A left turn gives 23 x 37 as a right one does; the size shows that a turn took place, not
    // its direction.
    EXPECT_EQ(FileSize(Page(1)), QSize(23, 37));
    EXPECT_NE(Item(1).LastModifiedDate, 20240301);
    // The second picture counts among the untouched ones: the request is seen before its file or
    // record is changed.
    for (int i = 2; i <= 5; ++i) {
        EXPECT_EQ(FileSize(Page(i)), QSize(37, 23)) << i;
        EXPECT_EQ(Item(i).LastModifiedDate, 20240301) << i;
    }
    EXPECT_EQ(view->ThumbnailPane().CellCount(), 5);
    // The five were selected before the command. A pane filled again starts without a selection,
    // which is how the refill is seen here.
    EXPECT_TRUE(view->ThumbnailPane().SelectedEntries().empty()) << "filled anew";
    EXPECT_TRUE(frame->isEnabled());
}
