// Dragging documents onto a folder of the tree in the main window (1200 x
// 800): moving the 100 three-page documents (300 JPEG pages of A4 at 200
// dpi) of the folder of 500 into another folder of the same file system,
// from the release to the pane flowed again, against `cp` of the same 300
// files into a folder and `rm` of the sources; and one step of that drag
// over the tree (100 outlines moved, the folder under the pointer found and
// highlighted), against Qt's rubber band moved over a plain window. The
// documents move back and forth between the two folders, one way per
// iteration, and so do the peer's files.
#include <benchmark/benchmark.h>

#include <QCursor>
#include <chrono>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/frame_step.h"
#include "bench/peer_comparison.h"
#include "bench/stack_page_files.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"

namespace {

constexpr double kFrameSeconds = 0.016;

const bool compared =
    ComparePeer({.ours = "BM_Move100DocumentsByDrag", .peer = "BM_CopyThenRemove300Files"}) &&
    ComparePeer({.ours = "BM_DragStepOverTheTree",
                 .peer = "BM_PlainRubberBandStep",
                 .goalSeconds = kFrameSeconds});

// Which of "big" and "small" holds the 100 documents now.
int documentsIn = 0;

Browser& TheBrowser() {
    static auto* browser = new Browser(FillWithPages);
    return *browser;
}

// Selects the cells of the shown folder's stacks; their number.
int SelectStacks(Browser& browser) {
    CThumbnailPane& pane = browser.Pane();
    pane.SelectOnly(-1);
    int selected = 0;
    for (int i = 0; i < pane.CellCount(); ++i) {
        if (browser.Document().Holder().GetAt(i).Kind != ObjectKey::kStack) continue;
        pane.Cell(i)->SetSelected(true);
        ++selected;
    }
    return selected;
}

// Drags the selected cells over `target` and lets them go there: the
// release is the time taken.
double DropOn(Browser& browser, QTreeWidgetItem* target) {
    CThumbnailPane& pane = browser.Pane();
    QWidget& client = *pane.viewport();
    const QPoint from(client.width() / 2, client.height() / 2);
    QCursor::setPos(client.mapToGlobal(from));
    pane.ArmCellDrag(true);
    pane.BeginCellDrag();
    const QPoint over = browser.Over(target);
    QCursor::setPos(over);
    pane.TrackCellDrag(false, over - client.mapToGlobal(from));
    QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    pane.EndCellDrag(false, client.mapFromGlobal(over));
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Move100DocumentsByDrag(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        browser.SelectAndWaitForPaint(browser.Folder(documentsIn));
        if (SelectStacks(browser) != kStacks) state.SkipWithError("stacks missing");
        const int before = browser.Cells();
        state.SetIterationTime(DropOn(browser, browser.Folder(1 - documentsIn)));
        if (browser.Cells() != before - kStacks) state.SkipWithError("not moved");
        documentsIn = 1 - documentsIn;
    }
}
BENCHMARK(BM_Move100DocumentsByDrag)->UseManualTime()->Unit(benchmark::kMillisecond);

// `cp` of the 300 page files into the other folder, then `rm` of the
// sources.
void BM_CopyThenRemove300Files(benchmark::State& state) {
    CopyThenRemoveStackPages(state, std::string(platform::FolderOf(TheBrowser().Big())));
}
BENCHMARK(BM_CopyThenRemove300Files)->UseManualTime()->Unit(benchmark::kMillisecond);

// The outlines of 100 selected cells following the pointer from one tree
// folder to another, the drop highlight following.
void BM_DragStepOverTheTree(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.SelectAndWaitForPaint(browser.Folder(documentsIn));
    CThumbnailPane& pane = browser.Pane();
    if (SelectStacks(browser) != kStacks) state.SkipWithError("stacks missing");
    QWidget& client = *pane.viewport();
    QPoint at = client.mapToGlobal(QPoint(client.width() / 2, client.height() / 2));
    QCursor::setPos(at);
    pane.ArmCellDrag(true);
    pane.BeginCellDrag();
    const QPoint targets[] = {browser.Over(browser.Folder(1 - documentsIn)),
                              browser.Over(browser.Tree().RootItem())};
    int step = 0;
    for (auto _ : state) {
        const QPoint to = targets[step++ % 2];
        const QPoint delta = to - at;
        at = to;
        QCursor::setPos(at);
        TimeStep(state, [&] { pane.TrackCellDrag(false, delta); });
    }
    // Let go over the folder shown, where nothing is done.
    const QPoint shown = browser.Over(browser.Folder(documentsIn));
    QCursor::setPos(shown);
    pane.TrackCellDrag(false, shown - at);
    pane.EndCellDrag(false, client.mapFromGlobal(shown));
}
BENCHMARK(BM_DragStepOverTheTree)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainRubberBandStep(benchmark::State& state) {
    PlainRubberBandStep(state);
}
BENCHMARK(BM_PlainRubberBandStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
