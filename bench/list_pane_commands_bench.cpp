// Commands on the rows of the main window's list pane (1200 x 800, offscreen
// or on the X server QT_QPA_PLATFORM names): deleting 200 of 500 documents
// for good (their page files and attached texts deleted, their records
// removed, the rows renumbered) against `rm` of the same files in one
// process; the rows and holder entries of those 200 removed and the rest
// renumbered on their own, against removing as many rows of a plain tree
// widget; and the row menu opened with all 500 rows selected (the folder
// check, the greying queries, the menu built and shown) against a plain
// menu of as many entries shown.
#include <benchmark/benchmark.h>

#include <QMenu>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "panes/list_pane.h"
#include "panes/popup_menu_runner.h"
#include "panes/shift_state.h"
#include "platform/atomic_file.h"
#include "store/sql_transaction.h"
#include "tests/support/recording_prompter.h"

namespace {

constexpr int kRows = 500;
// Must agree with Deleted(), which picks the rows: 500 / 5 * 2 = 200. The row checks after each
// deletion rely on it.
constexpr int kDeleted = 200;
constexpr std::size_t kPageBytes = 16 * 1024;

// The strings repeat the names of the benchmark functions below, so renaming a function means
// changing them here as well.
const bool comparedDelete =
    ComparePeer({.ours = "BM_Delete200Of500Rows", .peer = "BM_Rm200DocumentsFiles"});
// Goals are in seconds though the results are shown in milliseconds: 0.05 is 50 ms, and 0.1 for
// the menu is 100 ms.
const bool comparedRemove = ComparePeer(
    {.ours = "BM_RemoveEntries200Of500", .peer = "BM_RemovePlainTreeRows", .goalSeconds = 0.05});
const bool comparedMenu = ComparePeer(
    {.ours = "BM_OpenRowMenuWith500Selected", .peer = "BM_ShowPlainMenu", .goalSeconds = 0.1});

// Numbers start at 1 and list rows at 0, so code that walks rows asks for Title(row + 1). The
// extension is not included; callers add ".tif".
std::string Title(int number) {
    return "請求書 " + std::to_string(number);
}

Browser& TheBrowser() {
    // Made on first use, shared by the benchmarks and never deleted, so its start-up is paid once.
    // What one benchmark leaves in the folder is still there for the next, which is why they call
    // Refill.
    static auto* browser = [] {
        auto* made = new Browser([](const std::string& folder) { CopyTemplate(folder); });
        made->View().OnListMode();
        return made;
    }();
    return *browser;
}

CListPane& List() {
    return TheBrowser().View().ListPane();
}

// The rows deleted: two of every five, 200 in all.
bool Deleted(int row) {
    // Rows 0, 1, 5, 6 and so on up to 495, 496: the removals come in pairs spread over the whole
    // list, not as one block.
    return row % 5 < 2;
}

// The big folder holds `kRows` single items, each with its page file and
// attached text, listed.
void Refill(Browser& browser) {
    // The folder is closed before its files are removed, so that the document does not hold a
    // database that is being deleted under it.
    CFB3Doc& document = browser.Document();
    document.CloseCurrentFolder();
    const std::string folder = browser.Big();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    CopyTemplate(folder);
    {
        // The block ends this connection before SelectFolder opens the same folder below.
        SqlConnection db;
        db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
        // One transaction for all the inserts; otherwise each of the 500 would be committed on its
        // own.
        SqlTransaction transaction(db);
        transaction.Begin();
        for (int n = 1; n <= kRows; ++n) {
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, TextExt) "
                "VALUES(?, ?, 'tif', 1, 'txt')",
                {n, Title(n) + ".tif"});
            // The file name equals the stored title, extension included, and the attached text
            // adds a second one: "請求書 1.tif" and "請求書 1.tif.txt".
            const std::string page = platform::JoinPath(folder, Title(n) + ".tif");
            if (!platform::WriteFileAtomically(page, std::string(kPageBytes, 'p')) ||
                !platform::WriteFileAtomically(page + ".txt", "text"))
                std::abort();
        }
        transaction.Commit();
    }
    if (!document.SelectFolder(folder, false)) std::abort();
    document.MakeListForThumbView(folder + "/", true);
    // A folder filled only in part would give figures that mean nothing, so the program stops
    // instead of measuring it.
    if (List().RowCount() != kRows) std::abort();
}

void SelectDeletedRows(CListPane& list) {
    // The Select flag below adds to what is selected, so rows left from before must be cleared
    // first.
    list.clearSelection();
    for (int row = 0; row < list.RowCount(); ++row) {
        if (!Deleted(row)) continue;
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void BM_Delete200Of500Rows(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CListPane& list = List();
    // Catches the prompts, so that no dialog waits for an answer, and keeps them in `shown` for
    // the check below.
    testing_support::RecordingPrompterScope prompts;
    const ScopedShiftState shift(true);
    for (auto _ : state) {
        // Deleting uses up the folder, so each iteration needs a new one; filling it and selecting
        // the rows are not timed.
        state.PauseTiming();
        Refill(browser);
        SelectDeletedRows(list);
        state.ResumeTiming();
        list.OnDeleteItems();
        // 300 rows must be left and exactly one prompt shown, not one for each document.
        if (list.RowCount() != kRows - kDeleted || prompts.prompter.shown.size() != 1) {
            state.SkipWithError("not every document deleted");
            return;
        }
        // Without this the second iteration would count two prompts and fail.
        prompts.prompter.shown.clear();
    }
}
BENCHMARK(BM_Delete200Of500Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rm200DocumentsFiles(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        state.PauseTiming();
        Refill(browser);
        // The "--" ends the options, so the paths after it are taken as files only. With two files
        // for each of 200 documents, one rm gets 400 paths.
        std::vector<std::string> arguments = {"rm", "-f", "--"};
        for (int row = 0; row < kRows; ++row) {
            if (!Deleted(row)) continue;
            const std::string page = platform::JoinPath(browser.Big(), Title(row + 1) + ".tif");
            arguments.push_back(page);
            arguments.push_back(page + ".txt");
        }
        state.ResumeTiming();
        if (!RunPeerProgram(arguments)) {
            state.SkipWithError("rm failed");
            return;
        }
    }
}
// Real time is needed here: rm works in a process of its own, whose CPU time is not counted as
// this thread's.
BENCHMARK(BM_Rm200DocumentsFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoveEntries200Of500(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CListPane& list = List();
    Refill(browser);
    std::vector<int> removed;
    for (int row = 0; row < kRows; ++row)
        if (Deleted(row)) removed.push_back(row);
    for (auto _ : state) {
        state.PauseTiming();
        // Listing the folder again brings the rows back without a Refill; this relies on
        // RemoveEntries leaving the documents themselves in place.
        browser.Document().MakeListForThumbView(browser.Big() + "/", true);
        state.ResumeTiming();
        list.RemoveEntries(removed);
        if (list.RowCount() != kRows - kDeleted) {
            state.SkipWithError("rows left over");
            return;
        }
    }
}
BENCHMARK(BM_RemoveEntries200Of500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemovePlainTreeRows(benchmark::State& state) {
    QTreeWidget tree;
    tree.setColumnCount(6);
    tree.resize(900, 700);
    tree.show();
    for (auto _ : state) {
        state.PauseTiming();
        tree.clear();
        for (int row = 0; row < kRows; ++row) {
            auto* item = new QTreeWidgetItem(&tree);
            for (int column = 0; column < 6; ++column)
                item->setText(column, QString("文書 %1 の %2").arg(row).arg(column));
            item->setData(0, Qt::UserRole, row);
        }
        state.ResumeTiming();
        // Goes from the last row up, so taking a row out does not shift those still to be tested.
        // takeTopLevelItem hands the item over, hence the delete.
        for (int row = kRows - 1; row >= 0; --row)
            if (Deleted(row)) delete tree.takeTopLevelItem(row);
        // The 300 items left get their new row numbers, the plain tree's counterpart to the list's
        // renumbering.
        for (int row = 0; row < tree.topLevelItemCount(); ++row)
            tree.topLevelItem(row)->setData(0, Qt::UserRole, row);
    }
}
BENCHMARK(BM_RemovePlainTreeRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shows each menu it is given until it is painted, then closes it.
class ShowingRunner final : public PopupMenuRunner {
public:
    int Run(QMenu& menu, QPoint global) override {
        ++menus;
        // popup() returns at once, where exec() would wait for a choice; repaint() then paints
        // before the menu is closed, so the painting falls within the measured time.
        menu.popup(global);
        menu.repaint();
        menu.close();
        return 0;
    }

    int menus = 0;
};

void BM_OpenRowMenuWith500Selected(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CListPane& list = List();
    Refill(browser);
    list.selectAll();
    ShowingRunner runner;
    // Declared after `runner`, so it is destroyed first and never refers to a runner that is gone.
    const ScopedPopupMenuRunner installed(runner);
    // The centre of the first row, which is part of the selection.
    const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
    for (auto _ : state)
        list.OnRightClick(row);
    // Checked once after the loop, outside the time: one menu for each iteration, and all 500 rows
    // still selected.
    if (runner.menus != static_cast<int>(state.iterations()) ||
        static_cast<int>(list.SelectedEntries().size()) != kRows) {
        state.SkipWithError("no menu, or the selection changed");
    }
}
BENCHMARK(BM_OpenRowMenuWith500Selected)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowPlainMenu(benchmark::State& state) {
    TheBrowser();
    ShowingRunner runner;
    for (auto _ : state) {
        // Built anew each time, so making the 14 entries and destroying the menu are timed along
        // with showing it.
        QMenu menu;
        for (int entry = 0; entry < 14; ++entry)
            menu.addAction(QString("項目 %1").arg(entry));
        runner.Run(menu, QPoint(100, 100));
    }
}
BENCHMARK(BM_ShowPlainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
