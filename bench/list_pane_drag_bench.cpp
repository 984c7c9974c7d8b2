// Dragging the list pane's rows onto a folder of the tree in the main window
// (1200 x 800, list mode): moving the rows of the 100 three-page documents
// (300 JPEG pages of A4 at 200 dpi) of the folder of 500 into another
// folder of the same file system, from the release to the rows gone from
// the list, against `cp` of the same 300 files into a folder and `rm` of
// the sources; and one step of that drag over the tree (the picture of 100
// rows moved, the folder under the pointer found and highlighted), against
// Qt's rubber band moved over a plain window. The documents move back and
// forth between the two folders, one way per iteration, and so do the
// peer's files. The mouse events go to the list as the window system sends
// them.
#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <chrono>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/frame_step.h"
#include "bench/peer_comparison.h"
#include "bench/stack_page_files.h"
#include "panes/list_pane.h"

namespace {

constexpr double kFrameSeconds = 0.016;

const bool compared =
    ComparePeer({.ours = "BM_Move100RowsByDrag", .peer = "BM_CopyThenRemove300Files"}) &&
    ComparePeer({.ours = "BM_RowDragStepOverTheTree",
                 .peer = "BM_PlainRubberBandStep",
                 .goalSeconds = kFrameSeconds});

// Which of "big" and "small" holds the 100 documents now.
int documentsIn = 0;

Browser& TheBrowser() {
    static Browser* browser = [] {
        auto* made = new Browser(FillWithPages);
        made->View().OnListMode();
        return made;
    }();
    return *browser;
}

CListPane& List() {
    return TheBrowser().View().ListPane();
}

// Selects the rows of the shown folder's stacks; the first of them, scrolled
// into view, or -1 when there are not 100.
int SelectStackRows(Browser& browser) {
    CListPane& list = List();
    list.clearSelection();
    int first = -1;
    int selected = 0;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (browser.Document().Holder().GetAt(list.EntryAt(row)).Kind != ObjectKey::kStack)
            continue;
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (first < 0) first = row;
        ++selected;
    }
    if (selected != kStacks) return -1;
    list.scrollTo(list.model()->index(first, 0));
    return first;
}

// The left button's event at the screen point `global`, sent to the list.
void Send(QEvent::Type type, QPoint global) {
    QWidget* viewport = List().viewport();
    QMouseEvent event(type, viewport->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

// Presses on the first selected row and moves the rows beyond the start
// distance: the drag runs.
bool BeginDrag(int row) {
    CListPane& list = List();
    const QPoint press =
        list.viewport()->mapToGlobal(list.visualRect(list.model()->index(row, 0)).center());
    Send(QEvent::MouseButtonPress, press);
    Send(QEvent::MouseMove, press + QPoint(20, 20));
    return list.Dragging();
}

void BM_Move100RowsByDrag(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        browser.SelectAndWaitForPaint(browser.Folder(documentsIn));
        const int first = SelectStackRows(browser);
        if (first < 0 || !BeginDrag(first)) state.SkipWithError("stacks missing");
        const int before = List().RowCount();
        const QPoint over = browser.Over(browser.Folder(1 - documentsIn));
        Send(QEvent::MouseMove, over);
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        Send(QEvent::MouseButtonRelease, over);
        QCoreApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (List().RowCount() != before - kStacks) state.SkipWithError("not moved");
        documentsIn = 1 - documentsIn;
    }
}
BENCHMARK(BM_Move100RowsByDrag)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CopyThenRemove300Files(benchmark::State& state) {
    CopyThenRemoveStackPages(state, std::string(platform::FolderOf(TheBrowser().Big())));
}
BENCHMARK(BM_CopyThenRemove300Files)->UseManualTime()->Unit(benchmark::kMillisecond);

// The picture of 100 selected rows following the pointer from one tree
// folder to another, the drop highlight following.
void BM_RowDragStepOverTheTree(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.SelectAndWaitForPaint(browser.Folder(documentsIn));
    const int first = SelectStackRows(browser);
    if (first < 0 || !BeginDrag(first)) state.SkipWithError("stacks missing");
    const QPoint targets[] = {browser.Over(browser.Folder(1 - documentsIn)),
                              browser.Over(browser.Tree().RootItem())};
    int step = 0;
    for (auto _ : state)
        TimeStep(state, [&] { Send(QEvent::MouseMove, targets[step++ % 2]); });
    // Let go over the folder shown, where nothing is done.
    const QPoint shown = browser.Over(browser.Folder(documentsIn));
    Send(QEvent::MouseMove, shown);
    Send(QEvent::MouseButtonRelease, shown);
}
BENCHMARK(BM_RowDragStepOverTheTree)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainRubberBandStep(benchmark::State& state) {
    PlainRubberBandStep(state);
}
BENCHMARK(BM_PlainRubberBandStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
