// The list pane's context menus and commands over a real folder database and
// its files, offscreen: the menus greyed by the rows, the selection, the
// images and the clipboard, the launch sub-menu, deleting rows with their
// files, exporting, the properties with their masks and the row's dates,
// and what is handed to the view and the main frame.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/list_pane_port.h"
#include "import/dlg_export2.h"
#include "panes/dlg_item_property.h"
#include "panes/dlg_stack_property.h"
#include "panes/list_pane.h"
#include "panes/list_pane_rows.h"
#include "panes/page_property_fields.h"
#include "panes/shift_state.h"
#include "platform/clipboard_format.h"
#include "platform/modal_runner.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "tests/panes/own_trash.h"
#include "tests/panes/pane_fixture.h"
#include "tests/panes/recording_menu_runner.h"
#include "tests/support/scripted_modal_runner.h"

namespace pane_testing {
namespace {

using testing_support::SortedNames;
using testing_support::WriteFile;

// Drives a real CListPane by right-clicks, double clicks and direct commands, and checks what it
// shows, stores and hands on. The fixture writes a folder with its page files, builds the list
// over records that log their writes, and replaces the menu and the dialogs with scripted ones. A
// test first opens a folder with OpenOn, then sets the selection, the host's state and the
// answers, and only then triggers the command. Outcomes are read from the list's rows, the
// folder's files, the logged writes and the host's recorded calls. Derived fixtures add scripted
// export and property dialogs.
constexpr std::int32_t kBusy = 20;

// The folder's records, with the single items' unregistering failing when
// the test says so, and every stack and item write's mask and number kept.
class WatchedRecords final : public FolderThumbnailRecords {
public:
    using FolderThumbnailRecords::FolderThumbnailRecords;

    // A forced failure returns the non-zero code without calling the base, so the item's record
    // stays in the database, as the test of a kept row needs.
    std::int32_t UnregisterItem(const ItemEntry& entry) override {
        return failUnregister ? kBusy : FolderThumbnailRecords::UnregisterItem(entry);
    }
    std::int32_t SetStackInfo(const ItemEntry& entry, const StackInfo& stack,
                              std::int32_t mask) override {
        // Logged before the base runs, so a write that fails is listed as well. Stack and item
        // writes share one list, which keeps their relative order visible.
        writes.push_back({mask, stack.StackNo});
        return FolderThumbnailRecords::SetStackInfo(entry, stack, mask);
    }
    std::int32_t SetItemInfo(const ItemEntry& entry, const ItemInfo& item,
                             std::int32_t mask) override {
        writes.push_back({mask, item.ItemNo});
        return FolderThumbnailRecords::SetItemInfo(entry, item, mask);
    }

    bool failUnregister = false;
    // Each write: its mask, and the stack's or item's number.
    std::vector<std::pair<std::int32_t, std::int32_t>> writes;
};

// Single items "a" to "e" (item numbers 1 to 5), each with its page file
// and attached text.
std::vector<std::string> FiveItems() {
    // Counts from 0 but numbers from 1: i = 0 gives item 1 titled "a", i = 4 gives item 5 titled
    // "e". This makes just the rows; OpenOn writes the files. The cast is needed because 'a' + i
    // is an int.
    std::vector<std::string> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(Insert(ItemRow{.itemNo = i + 1,
                                      .title = std::string(1, static_cast<char>('a' + i)),
                                      .textExt = "txt"}));
    }
    return rows;
}

class ListCommandsTest : public PaneTest {
protected:
    // Set before any list exists, so that OpenOn fills the document and the list in list mode.
    ListCommandsTest() { document.SetPaneMode(PaneMode::List); }
    // Takes things down against the order they were built in: first the pointer to the port, then
    // the port, which refers to the list, then the list. The clipboard belongs to the whole
    // process, so it is emptied to keep copied data out of the next test.
    ~ListCommandsTest() override {
        windows.realList = nullptr;
        listPort.reset();
        list.reset();
        QGuiApplication::clipboard()->clear();
    }

    // The folder made of the rows with a page file (and its attached text
    // where the row has one) for each item, shown in the list sorted by
    // title.
    void OpenOn(const std::vector<std::string>& rows) {
        // The database is closed before its folder is deleted and made anew. This lets a test call
        // OpenOn several times, each time starting from the given rows alone.
        document.CloseCurrentFolder();
        std::filesystem::remove_all(folder);
        MakeFolder(rows);
        {
            // A second database object of its own, confined to this block so that it is gone
            // before the list is built and filled.
            CFolderDB made;
            ASSERT_EQ(made.OpenFolder(folder, 1), 0);
            // Probes the numbers 1 to 20 and passes over those without a record, so gaps are fine.
            // An item numbered above 20 would get no file.
            for (int i = 1; i <= 20; ++i) {
                ItemInfo item;
                if (made.GetItemInfo(i, item) != 0) continue;
                const std::string file = platform::JoinPath(folder, ItemFileName(item));
                WriteFile(file, item.Title);
                // The attached text's name is the page file's full name plus its extension, for
                // example "a.png" and "a.png.txt".
                if (!item.TextExt.empty()) WriteFile(file + "." + item.TextExt, item.Title);
            }
        }
        // The same order as in the destructor, needed here because an earlier OpenOn may have left
        // a list and a port behind.
        windows.realList = nullptr;
        listPort.reset();
        list.reset();
        // The list works on the watched records, so its stack and item writes land in
        // watched.writes.
        list = std::make_unique<CListPane>(watched, host, &profile);
        listPort = std::make_unique<ListPanePort>(*list);
        windows.realList = listPort.get();
        list->resize(700, 400);
        list->show();
        // Row rectangles and mouse events need a shown, laid-out view, so filling and clicking
        // wait for the window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        Fill();
    }

    // In the viewport's coordinates, which is what both the context menu event and the mouse click
    // expect.
    QPoint RowCentre(int row) const {
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // Five pixels above the viewport's lower edge. This is empty space only while the rows do not
    // reach that far down, so tests that use it keep to a few rows.
    QPoint Space() const { return QPoint(20, list->viewport()->height() - 5); }

    // The Select flag adds to what is selected, hence the single clear beforehand: {1, 3} ends
    // with exactly those two rows, and an empty list with none. The current row is not moved by
    // this.
    void SelectRows(const std::vector<int>& rows) {
        list->clearSelection();
        for (const int row : rows) {
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Right-clicks the point of the list's rows, choosing `command` in the
    // menu that opens (0: none).
    void RightClick(QPoint at, int command = 0) {
        // Set on each click, so a command chosen in an earlier menu is not chosen again by a later
        // one.
        menus.answer = command;
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        // sendEvent returns after the pane has handled the event, so the menu and a command run
        // directly from it are over by then. processEvents then delivers what was posted
        // meanwhile.
        QCoreApplication::sendEvent(list->viewport(), &event);
        QCoreApplication::processEvents();
    }

    // Read from the list's cells in row order, so this checks the sorting and the removal of rows
    // together.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (int row = 0; row < list->RowCount(); ++row)
            titles.push_back(list->TextAt(row, list_pane_rows::kTitleColumn));
        return titles;
    }

    // The folder's files but its database's.
    std::vector<std::string> FolderFiles() {
        // Names beginning with "info." are left out, so the expected lists name just page files
        // and attached texts.
        std::vector<std::string> names = SortedNames(folder);
        std::erase_if(names, [](const std::string& name) { return name.starts_with("info."); });
        return names;
    }

    // Declared before the list, and members are destroyed in reverse order, so the records outlive
    // the list that uses them.
    WatchedRecords watched{document};
    RecordingMenuRunner menus;
    std::unique_ptr<CListPane> list;
    std::unique_ptr<ListPanePort> listPort;
};

// Sorting needs at least two rows, selecting everything at least one, and pasting the filing
// format on the clipboard. The cases vary the row count and the clipboard to show that these
// conditions act separately.
TEST_F(ListCommandsTest, TheEmptySpaceMenuGreysByRowCountAndClipboard) {
    struct Case {
        const char* name;
        int rows;
        bool documentsOnClipboard;
        std::vector<std::string> menu;
    };
    // Each expected line is the command number and its label as the menu runner records them, with
    // "(grey) " in front when disabled.
    const std::vector<std::string> sorts = {"32822 タイトル順", "32823 正式発行日順",
                                            "32824 最終更新日順", "32825 最終参照日順"};
    const auto grey = [](std::vector<std::string> lines) {
        for (std::string& line : lines)
            line = "(grey) " + line;
        return lines;
    };
    const auto menu = [](std::vector<std::string> first, std::string selectAll, std::string paste) {
        first.push_back("----");
        first.push_back(selectAll);
        first.push_back(paste);
        return first;
    };
    const Case cases[] = {
        {"two rows, documents copied", 2, true, menu(sorts, "32828 全てを選択", "32882 貼り付け")},
        {"one row, documents copied", 1, true,
         menu(grey(sorts), "32828 全てを選択", "32882 貼り付け")},
        {"no row, nothing copied", 0, false,
         menu(grey(sorts), "(grey) 32828 全てを選択", "(grey) 32882 貼り付け")},
        {"two rows, only text copied", 2, false,
         menu(sorts, "32828 全てを選択", "(grey) 32882 貼り付け")},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = FiveItems();
        // Keeps the first rows of the five: 2 leaves "a" and "b", 0 makes an empty folder.
        rows.resize(static_cast<std::size_t>(c.rows));
        OpenOn(rows);
        // The text is offered in every case, so a grey paste entry shows that the format is
        // missing rather than that the clipboard is empty. The clipboard takes ownership of the
        // object, so it is not deleted here.
        auto* offered = new QMimeData;
        offered->setText("plain text");
        if (c.documentsOnClipboard) offered->setData(platform::kFilingClipboardMimeType, "x");
        QGuiApplication::clipboard()->setMimeData(offered);
        // The runner collects menus across clicks, so it is emptied to leave exactly this click's
        // menu at index 0.
        menus.shown.clear();
        RightClick(Space());
        ASSERT_EQ(menus.shown.size(), 1u) << c.name;
        EXPECT_EQ(menus.shown[0], c.menu) << c.name;
    }
}

// A row right-clicked joins the selection and becomes the current row; the
// selection decides what is greyed, the host's images the OCR.
TEST_F(ListCommandsTest, TheRowMenusGreyBySelectionAndImages) {
    std::vector<std::string> rows = FiveItems();
    for (int stackNo = 1; stackNo <= 3; ++stackNo) {
        // '@' comes just before 'A', so stack 1 ends in "A" and stack 3 in "C". Their single pages
        // are items 11 to 13, clear of items 1 to 5 and within the range OpenOn probes.
        const std::string title = "綴じ" + std::string(1, static_cast<char>('@' + stackNo));
        rows.push_back(Insert(StackRow{.stackNo = stackNo, .title = title}));
        rows.push_back(Insert(
            ItemRow{.itemNo = 10 + stackNo, .title = title, .stackNo = stackNo, .pageNo = 1}));
    }
    OpenOn(rows);
    // Fixes the row numbers the cases rely on: items are rows 0 to 4, documents rows 5 to 7.
    ASSERT_EQ(Titles(),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "綴じA", "綴じB", "綴じC"}));
    struct Case {
        const char* name;
        std::vector<int> selected;
        int clicked;
        bool image;
        std::set<int> greyed;
    };
    // The clicked row counts too: {0, 1} with a click on 2 makes three selected items, which greys
    // the properties and the title change. An empty selection with a click makes one selected row.
    // Without an image the OCR entry, 32826, is greyed as well, whatever the selection.
    const Case cases[] = {
        {"one item", {}, 0, true, {}},
        {"one item, no image", {0}, 0, false, {32826}},
        {"three items", {0, 1}, 2, true, {32831, 32897}},
        {"one document", {}, 5, true, {}},
        {"three documents", {5, 6, 7}, 6, false, {32826, 32831, 32833, 32889}},
    };
    for (const Case& c : cases) {
        SelectRows(c.selected);
        host.imageSelected = c.image;
        // One slot keeps the launch sub-menu enabled, so it does not disturb the expected sets.
        host.slotNames = {"表計算"};
        menus.greyed.clear();
        RightClick(RowCentre(c.clicked));
        ASSERT_EQ(menus.greyed.size(), 1u) << c.name;
        EXPECT_EQ(menus.greyed[0], c.greyed) << c.name;
        EXPECT_TRUE(list->selectionModel()->isRowSelected(c.clicked, {})) << c.name;
        EXPECT_EQ(list->currentIndex().row(), c.clicked) << c.name;
    }
    // The last case clicked row 6 while rows 5 to 7 were selected; a click inside the selection
    // must not reduce it to the clicked row.
    EXPECT_EQ(list->SelectedEntries().size(), 3u);
    menus.shown.clear();
    host.imageSelected = true;
    SelectRows({0});
    // Row 0 is still selected at the second click. That click therefore opens the document's menu,
    // since the clicked row decides the kind of menu, with the entries for several selected rows.
    RightClick(RowCentre(0));
    RightClick(RowCentre(5));
    ASSERT_EQ(menus.shown.size(), 2u);
    EXPECT_EQ(menus.shown[0],
              (std::vector<std::string>{
                  "32881 コピー", "32827 削除", "----", "32897 タイトルの変更", "----",
                  "32826 OCR ...", "> アプリケーションの起動", "  2800 表計算", "----",
                  "32830 複製", "----", "32829 エクスポート...", "32831 プロパティ"}));
    // Two rows are selected once the document's is clicked too.
    EXPECT_EQ(menus.shown[1][3], "(grey) 32889 タイトルの変更 ...");
    // Duplicating still works on several rows, so it stays enabled while the title change and the
    // page order, which need a single document, are grey.
    EXPECT_EQ(menus.shown[1][9], "32832 全頁複製");
    EXPECT_EQ(menus.shown[1][11], "(grey) 32833 頁並べ替え ...");
}

TEST_F(ListCommandsTest, TheLaunchSubMenuHoldsOneEntryPerSlotAndPostsToTheFrame) {
    OpenOn(FiveItems());
    // Opened before any slot is named, to record the greyed sub-menu as shown[0]; the next click
    // gives shown[1] for comparison.
    RightClick(RowCentre(1));
    host.slotNames = {"一", "二", "三"};
    // Slot commands count up from 2800 in slot order, so 2801 is the second slot, "二".
    RightClick(RowCentre(1), 2801);
    ASSERT_EQ(menus.shown.size(), 2u);
    EXPECT_EQ(menus.shown[0][6], "(grey) > アプリケーションの起動");
    EXPECT_EQ(menus.shown[0][7], "----") << "no entry without a slot";
    EXPECT_EQ(std::vector<std::string>(menus.shown[1].begin() + 6, menus.shown[1].begin() + 10),
              (std::vector<std::string>{"> アプリケーションの起動", "  2800 一", "  2801 二",
                                        "  2802 三"}));
    EXPECT_EQ(host.frameCommands, std::vector<int>{2801});
}

TEST_F(ListCommandsTest, CopyPasteDuplicateAndOcrGoToTheView) {
    OpenOn(FiveItems());
    host.imageSelected = true;
    // Pairs of the command chosen and the command the view receives. Copy and OCR pass through
    // unchanged, while duplicating an item is chosen as 32830 and arrives as 32892.
    const std::pair<int, int> cases[] = {{32881, 32881}, {32826, 32826}, {32830, 32892}};
    for (const auto& [chosen, posted] : cases) {
        host.viewCommands.clear();
        RightClick(RowCentre(0), chosen);
        EXPECT_EQ(host.viewCommands, std::vector<int>{posted}) << chosen;
    }
    host.viewCommands.clear();
    // Sent straight to the list without a menu. Duplicating a document must reach the view as the
    // same 32892 that an item's duplicate does, which is the first entry expected below.
    list->OnCommand(CListPane::kCmdDuplicateStack);
    auto* offered = new QMimeData;
    offered->setData(platform::kFilingClipboardMimeType, "x");
    // Paste is enabled only with this format on the clipboard, so it has to be there before the
    // menu opens.
    QGuiApplication::clipboard()->setMimeData(offered);
    RightClick(Space(), 32882);
    EXPECT_EQ(host.viewCommands, (std::vector<int>{32892, 32882}));
}

// Rows b and d go for good with their attached texts; the rows left are
// entries 0, 1, 2 in holder order and open their own documents.
TEST_F(ListCommandsTest, DeletingTwoOfFiveRowsWithShiftRenumbersTheRest) {
    // Declared before the trash, which is given its path, so the directory is removed after the
    // trash object has gone.
    testing_support::TempDir dataHome;
    const OwnTrash trash(dataHome.path());
    OpenOn(FiveItems());
    SelectRows({1, 3});
    // Held to the end of the test. With Shift down the files are removed without passing through
    // the trash, which the empty trash below confirms.
    const ScopedShiftState shift(true);
    prompts.prompter.answers = {platform::PromptAnswer::Ok};
    RightClick(RowCentre(3), CListPane::kCmdDelete);

    EXPECT_EQ(prompts.prompter.texts(),
              std::vector<std::string>{"文書を削除します。\nよろしいですか？"});
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"a.png", "a.png.txt", "c.png", "c.png.txt",
                                                       "e.png", "e.png.txt"}));
    EXPECT_TRUE(trash.Files().empty()) << "deleted for good";
    ItemInfo gone;
    // A non-zero code means the record cannot be read. Items 2 and 4 are "b" and "d", the rows
    // selected as 1 and 3.
    EXPECT_NE(document.FolderDb().GetItemInfo(2, gone), 0);
    EXPECT_NE(document.FolderDb().GetItemInfo(4, gone), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(host.statusIndices, std::vector<int>{-1});
    // Opening each row proves that its stored entry index was moved along with the holder: "c" was
    // entry 2 and is now entry 1, and entry 1 must be named "c.png". A stale index would open the
    // wrong document or run past the end.
    for (int row = 0; row < list->RowCount(); ++row) {
        host.viewerIndices.clear();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(row));
        ASSERT_EQ(host.viewerIndices.size(), 1u) << row;
        EXPECT_EQ(host.viewerIndices[0], row) << "entries in holder order";
        EXPECT_EQ(document.Holder().GetAt(row).Name,
                  Titles()[static_cast<std::size_t>(row)] + ".png");
    }
}

// The records' own failure keeps the row whose files went already; a file
// the trash refused keeps its document whole and is named.
TEST_F(ListCommandsTest, ARowIsRemovedOnlyWhenItsRecordsAreGoneAndRefusedFilesAreReported) {
    testing_support::TempDir dataHome;
    const OwnTrash trash(dataHome.path());
    OpenOn(FiveItems());
    // The files of "a" go first and its record then refuses, so the row and its holder entry must
    // stay for the list to keep matching the database.
    watched.failUnregister = true;
    SelectRows({0});
    prompts.prompter.answers = {platform::PromptAnswer::Ok};
    {
        // Shift is held for this deletion alone; the block ends so that the next one goes by way
        // of the trash.
        const ScopedShiftState shift(true);
        list->OnDeleteItems();
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(document.Holder().GetSize(), 5);

    watched.failUnregister = false;
    // From here the trash takes nothing, so "b" and "c" must keep their files, records and rows.
    trash.Refuse();
    SelectRows({1, 2});
    // Drops the first deletion's prompt, so that texts[0] is the second confirmation and texts[1]
    // the report of refused files.
    prompts.prompter.shown.clear();
    prompts.prompter.answers = {platform::PromptAnswer::Ok};
    list->OnDeleteItems();
    const std::vector<std::string> texts = prompts.prompter.texts();
    ASSERT_EQ(texts.size(), 2u);
    // rfind with position 0 tests for a beginning, so the message must open with this sentence;
    // the paths follow, each on a line of its own.
    EXPECT_EQ(texts[1].rfind("次のファイルを削除できなかったため、その文書は残しました。", 0), 0u);
    EXPECT_NE(texts[1].find(folder + "/b.png\n"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find(folder + "/c.png\n"), std::string::npos) << texts[1];
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Five items with two files each make ten; the two of "a" are gone and the refused ones are
    // all still there.
    EXPECT_EQ(FolderFiles().size(), 8u) << "a's files went before its records refused to";
}

class ListExportTest : public ListCommandsTest {
protected:
    enum class Reply { Save, Skip, Cancel };

    // Exports the selected rows from the menu of row `row`, each dialog
    // answered by the next reply.
    void Export(std::vector<Reply> replies, int row) {
        // Runs once for each dialog the pane opens. The cast to a reference throws if another kind
        // of dialog appears, so a wrong dialog fails the test instead of being answered.
        testing_support::ScriptedModalRunner runner([&](QDialog& shown) {
            auto& dialog = dynamic_cast<CDlgExport2&>(shown);
            // Taken while the dialog is open, as the busy state is cleared again by the time the
            // export returns.
            busyWhileOpen.push_back(host.busy);
            // Once the replies run out the dialog is cancelled, so an unexpected extra dialog
            // cannot block the test and still shows up in the count.
            const Reply reply = replies.empty() ? Reply::Cancel : replies.front();
            if (!replies.empty()) replies.erase(replies.begin());
            QAbstractButton* button = &dialog.SaveButton();
            if (reply == Reply::Skip) button = &dialog.SkipButton();
            if (reply == Reply::Cancel)
                button = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
            QTest::mouseClick(button, Qt::LeftButton);
            // The click has closed the dialog by now, so this is the result the pane would get
            // from a real modal run.
            return dialog.result();
        });
        const platform::ScopedModalRunner scripted(runner);
        // The scripted runner is in place only until Export returns, so the export has to finish
        // within this click.
        RightClick(RowCentre(row), CListPane::kCmdExport);
        dialogs = runner.Runs();
    }

    const std::string out = dir / "out";
    int dialogs = 0;
    std::vector<bool> busyWhileOpen;
};

// The document's pages are offered in page order; Cancel ends the whole
// export with the first page's path kept, "スキップ" passes over its page
// only.
TEST_F(ListExportTest, ADocumentOfThreePagesStopsAtCancelAndSkipsOnePage) {
    // The single item "z" sorts ahead of the document, which puts the document in row 1.
    std::vector<std::string> rows = ThreeColourStack();
    rows.push_back(Insert(ItemRow{.itemNo = 9, .title = "z"}));
    OpenOn(rows);
    ASSERT_EQ(Titles(), (std::vector<std::string>{"z", "綴じ"}));
    struct Case {
        const char* name;
        Reply second;
        int dialogs;
        std::vector<std::string> exported;
    };
    // Both cases save the first page. Cancel at the second leaves the third reply unused: two
    // dialogs and one file. Skipping goes on to the third page: three dialogs, with p2.png missing
    // from the files.
    const Case cases[] = {
        {"Cancel at the second", Reply::Cancel, 2, {"p1.png"}},
        {"skip the second", Reply::Skip, 3, {"p1.png", "p3.png"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // An old path is planted so that the check below shows it was replaced by the last page
        // really saved.
        host.lastExportPath = out + "/earlier.png";
        busyWhileOpen.clear();
        // The host's counter runs on through both cases, so each one compares with its value at
        // the start.
        const int drains = host.drains;
        SelectRows({1});
        Export({Reply::Save, c.second, Reply::Save}, 1);
        EXPECT_EQ(dialogs, c.dialogs) << c.name;
        EXPECT_EQ(SortedNames(out), c.exported) << c.name;
        EXPECT_EQ(host.lastExportPath, out + "/" + c.exported.back()) << c.name;
        // One true for each dialog opened: the host must be busy during all of them, and no longer
        // busy once the export has ended.
        EXPECT_EQ(busyWhileOpen, std::vector<bool>(static_cast<std::size_t>(c.dialogs), true))
            << c.name;
        EXPECT_EQ(host.drains, drains + 1) << c.name;
        EXPECT_FALSE(host.busy) << c.name;
    }
}

class ListPropertiesTest : public ListCommandsTest {
protected:
    void SetUp() override {
        // Row 0 is the single item "z" with a known modification date, row 1 the document of three
        // pages; the tests address them by these numbers.
        std::vector<std::string> rows = ThreeColourStack();
        rows.push_back(Insert(ItemRow{.itemNo = 9, .title = "z", .lastModifiedDate = 20240302}));
        OpenOn(rows);
    }

    // Chooses the properties of the row with `script` acting on the dialog.
    void Properties(int row, const std::function<void(QDialog&)>& script) {
        // The script must close the dialog itself, usually through ClickOk, since its result is
        // handed to the pane as soon as the script returns.
        testing_support::ScriptedModalRunner runner([&](QDialog& dialog) {
            script(dialog);
            return dialog.result();
        });
        const platform::ScopedModalRunner scripted(runner);
        SelectRows({row});
        // Emptied just before the command, so the list holds the writes of this one dialog.
        watched.writes.clear();
        RightClick(RowCentre(row), CListPane::kCmdProperties);
    }

    static void ClickOk(QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("c1"))->click();
    }

    // Columns 3 to 5 are read as shown, so the tests check that the row was refreshed and not just
    // the database.
    std::vector<std::string> Dates(int row) const {
        return {list->TextAt(row, 3), list->TextAt(row, 4), list->TextAt(row, 5)};
    }

    // Formatted by the function of the list's own rows, so it can be compared directly with the
    // cell texts.
    const std::string today = list_pane_rows::DateText(platform::OleDate::Now().ToYmd());
};

// Pressing OK without an edit still writes the item once. The second date keeps its 2024/03/02 and
// the third becomes today's.
TEST_F(ListPropertiesTest, AnItemUnchangedIsStoredWithMask0x280AndItsRowShowsTheDates) {
    ASSERT_EQ(Titles()[0], "z");
    Properties(0, ClickOk);
    // The row gives a holder index and the entry there gives the item number, so the check does
    // not assume that rows and numbers run alike.
    const std::int32_t itemNo = document.Holder().GetAt(list->EntryAt(0)).Number;
    EXPECT_EQ(watched.writes,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0x280, itemNo}}));
    EXPECT_EQ(Dates(0), (std::vector<std::string>{"2024/03/01", "2024/03/02", today}));
    EXPECT_EQ(host.drains, 1);
}

TEST_F(ListPropertiesTest, ADocumentWithOnePageEditedStoresOnlyThatPage) {
    ASSERT_EQ(Titles()[1], "綴じ");
    Properties(1, [](QDialog& dialog) {
        // Edits the page shown in the document's dialog. That page is then written with 0x380,
        // which is the unchanged item's 0x280 plus 0x100, and its two siblings are not written at
        // all.
        dynamic_cast<CDlgStackProperty&>(dialog).Fields().Keyword().setText("新しい鍵");
        ClickOk(dialog);
    });
    EXPECT_EQ(watched.writes,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0xE000, 1}, {0x380, 2}}))
        << "the document, then its shown page alone";
    EXPECT_EQ(Dates(1), (std::vector<std::string>{"2024/03/01", today, today}));
}

// Each command that changes the folder checks it first and names its place.
TEST_F(ListCommandsTest, ACommandWhoseFolderCannotBeMadeCurrentNamesItsPlace) {
    // The folder opens normally first, so that there are five rows to act on once its path is
    // gone.
    OpenOn(FiveItems());
    const struct {
        int command;
        const char* text;
    } cases[] = {
        {CListPane::kCmdDelete, "パスが不正です。(LPDLI:01)"},
        {CListPane::kCmdExport, "パスが不正です。(LPMLE:01)"},
        {CListPane::kCmdProperties, "パスが不正です。(LPMLP:01)"},
    };
    SelectRows({0});
    // The database is closed and the holder pointed at a folder that does not exist, so making it
    // current must fail while the list keeps its rows.
    document.CloseCurrentFolder();
    document.Holder().SetPath(folder + "/gone");
    for (const auto& c : cases) {
        prompts.prompter.shown.clear();
        prompts.prompter.answers = {platform::PromptAnswer::Ok};
        list->OnCommand(c.command);
        const std::vector<std::string> texts = prompts.prompter.texts();
        // Searches all the prompts, since a command may show others besides; only the text naming
        // its place has to be among them.
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.text;
        EXPECT_FALSE(host.busy) << c.text;
    }
    // No command got as far as draining the host, and the five rows are untouched, so each one
    // stopped at the folder check.
    EXPECT_EQ(host.drains, 0);
    EXPECT_EQ(list->RowCount(), 5);
    menus.shown.clear();
    RightClick(RowCentre(0));
    EXPECT_TRUE(menus.shown.empty()) << "no menu for a row of a folder that cannot be current";
}

TEST_F(ListCommandsTest, PageOrderAndTheTitleChangeTakeTheFirstSelectedRow) {
    // Two documents, one of three pages and one of a single page, make a selection for which the
    // row menu greys both commands.
    std::vector<std::string> rows = ThreeColourStack();
    rows.push_back(Insert(StackRow{.stackNo = 2, .title = "二"}));
    rows.push_back(Insert(ItemRow{.itemNo = 4, .title = "q", .stackNo = 2, .pageNo = 1}));
    OpenOn(rows);
    SelectRows({0, 1});
    // Taken before the commands run, as the holder index both of them are expected to pass on.
    const int first = list->EntryAt(0);
    // Sent directly because the menu would not offer it for two rows; the list itself must then
    // settle on the first selected row and leave the second alone.
    list->OnCommand(CListPane::kCmdPageOrder);
    list->OnCommand(CListPane::kCmdRenameStack);
    EXPECT_EQ(host.reorders, (std::vector<std::pair<int, bool>>{{first, true}}));
    // One drain for the two commands together, with the host no longer busy afterwards.
    EXPECT_EQ(host.drains, 1);
    EXPECT_FALSE(host.busy);
    EXPECT_EQ(host.titleRenames, std::vector<int>{first});
}

}  // namespace
}  // namespace pane_testing
