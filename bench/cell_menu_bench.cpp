// Opening a thumbnail cell's context menu in the main window (1200 x 800,
// offscreen or on the X server QT_QPA_PLATFORM names) over the folder of
// 500 documents with every one of them selected: the right click on a cell,
// the folder check and the menu built with its greying, whose two selection
// queries walk the selection through the folder's database (the office query
// reads every page of every document); the menu is built, not shown. The
// peer reads the same records' kinds and extensions in one query.
#include <benchmark/benchmark.h>

#include <QMenu>
#include <QTest>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"
#include "panes/popup_menu_runner.h"
#include "panes/thumbnail_cell.h"

namespace {

const bool compared = ComparePeer({.ours = "BM_OpenCellMenuWithAllSelected",
                                   .peer = "BM_ReadSelectedPageKinds",
                                   .goalSeconds = 0.1});

Browser& TheBrowser() {
    static auto* browser = new Browser(FillFolder);
    return *browser;
}

// Counts the menus it is asked to show and shows none.
class CountingRunner final : public PopupMenuRunner {
public:
    int Run(QMenu& menu, QPoint) override {
        ++menus;
        entries = static_cast<int>(menu.actions().size());
        return 0;
    }

    int menus = 0;
    int entries = 0;
};

void BM_OpenCellMenuWithAllSelected(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.SelectAndWaitForPaint(browser.Item("big"));
    CThumbnailPane& pane = browser.Pane();
    for (int i = 0; i < pane.CellCount(); ++i)
        pane.Cell(i)->SetSelected(true);
    CThumbnailCell& cell = *pane.Cell(0);
    CountingRunner runner;
    const ScopedPopupMenuRunner installed(runner);
    for (auto _ : state)
        QTest::mouseClick(&cell, Qt::RightButton);
    if (runner.menus != static_cast<int>(state.iterations()) || runner.entries == 0 ||
        static_cast<int>(pane.SelectedEntries().size()) != kDocuments) {
        state.SkipWithError("no menu, or the selection changed");
    }
}
BENCHMARK(BM_OpenCellMenuWithAllSelected)->Unit(benchmark::kMillisecond);

// The kind and extension of every item of the folder, read on a connection
// of its own while the window shows the small folder.
void BM_ReadSelectedPageKinds(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.SelectAndWaitForPaint(browser.Item("small"));
    for (auto _ : state) {
        SqlConnection db;
        db.Open(DatabaseOf(browser.Big()), FolderDbKey(), SqlOpenMode::ReadOnly);
        SqlRows rows;
        db.Query("SELECT ImageLevel, ItemExt FROM ItemMST", {}, rows);
        int read = 0;
        int office = 0;
        for (bool more = rows.MoveFirst(); more; rows.MoveNext(), more = !rows.IsEOF()) {
            ++read;
            office += rows.GetLong("ImageLevel") == 2 && rows.GetText("ItemExt") == "pdf" ? 1 : 0;
        }
        benchmark::DoNotOptimize(office);
        if (read != kStacks * kPagesPerStack + kDocuments - kStacks) {
            state.SkipWithError("items missing");
        }
    }
}
BENCHMARK(BM_ReadSelectedPageKinds)->Unit(benchmark::kMillisecond);

}  // namespace
