// The list pane of the main window (1200 x 800, offscreen or on the X server
// QT_QPA_PLATFORM names) over the folder of 500 documents: filling it from
// the open folder through the document's list builder and painting the
// first screen; sorting by each of its six columns; and scrolling through
// all rows three at a time, each step timed from the scroll to the repaint
// done. The peer fills a plain tree widget with the same number of rows of
// six texts.
#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"
#include "panes/list_pane.h"

namespace {

const bool compared = ComparePeer(
    {.ours = "BM_FillListAndPaintFirstScreen", .peer = "BM_FillPlainTree", .goalSeconds = 0.150});

// The browser in list mode with the big folder open and listed.
Browser& ListBrowser() {
    static Browser* browser = [] {
        auto* made = new Browser(FillFolder);
        made->View().OnListMode();
        made->Document().SelectFolder(made->Big(), false);
        made->Document().MakeListForThumbView(made->Big() + "/", true);
        return made;
    }();
    return *browser;
}

CListPane& List() {
    return ListBrowser().View().ListPane();
}

void BM_FillPlainTree(benchmark::State& state) {
    ListBrowser();
    QTreeWidget tree;
    tree.setColumnCount(6);
    tree.resize(900, 700);
    tree.show();
    for (auto _ : state) {
        tree.clear();
        for (int row = 0; row < kDocuments; ++row) {
            auto* item = new QTreeWidgetItem(&tree);
            for (int column = 0; column < 6; ++column)
                item->setText(column, QString("文書 %1 の %2").arg(row).arg(column));
        }
        tree.sortItems(0, Qt::AscendingOrder);
        tree.viewport()->repaint();
    }
}
BENCHMARK(BM_FillPlainTree)->Unit(benchmark::kMillisecond);

void BM_FillListAndPaintFirstScreen(benchmark::State& state) {
    Browser& browser = ListBrowser();
    CListPane& list = List();
    for (auto _ : state) {
        browser.Document().MakeListForThumbView(browser.Big() + "/", true);
        list.viewport()->repaint();
        if (list.RowCount() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_FillListAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

// Sorting by one column (each iteration reverses the direction), rows only:
// the repaint is the scroll benchmark's.
void BM_SortByColumn(benchmark::State& state) {
    CListPane& list = List();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state)
        list.SortRows(column, false);
}
BENCHMARK(BM_SortByColumn)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// One pass from the top to the end, three rows a step; the slowest step is
// reported too.
void BM_ScrollStepRepaint(benchmark::State& state) {
    CListPane& list = List();
    QScrollBar& bar = *list.verticalScrollBar();
    bar.setValue(0);
    double slowest = 0;
    for (auto _ : state) {
        if (bar.value() >= bar.maximum()) bar.setValue(0);
        const auto start = std::chrono::steady_clock::now();
        bar.setValue(bar.value() + 3 * bar.singleStep());
        list.viewport()->repaint();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        slowest = std::max(slowest, took.count());
        QCoreApplication::processEvents();
    }
    state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_ScrollStepRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
