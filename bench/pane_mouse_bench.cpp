// The thumbnail pane's mouse in the main window (1200 x 800) over the folder
// of 500 documents: one step of the rubber band (its frame moved and
// painted), the band's release (every cell tested by its parts), and one
// step of a drag of 100 selected cells (their outlines moved, the drop target
// found, painted). Each is timed from the event to the repaint done; the
// peer is Qt's own rubber band moved over a plain window of the same size.
#include <benchmark/benchmark.h>

#include <QCursor>
#include <QMouseEvent>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/frame_step.h"
#include "bench/peer_comparison.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"

namespace {

constexpr double kFrameSeconds = 0.016;

const bool compared =
    ComparePeer(
        {.ours = "BM_BandStep", .peer = "BM_PlainRubberBandStep", .goalSeconds = kFrameSeconds}) &&
    ComparePeer({.ours = "BM_BandRelease",
                 .peer = "BM_PlainRubberBandStep",
                 .goalSeconds = kFrameSeconds}) &&
    ComparePeer({.ours = "BM_DragStepOf100Cells",
                 .peer = "BM_PlainRubberBandStep",
                 .goalSeconds = kFrameSeconds});

Browser& TheBrowser() {
    static auto* browser = [] {
        auto* made = new Browser(FillFolder);
        made->Document().MakeListForThumbView(made->Big() + "/", true);
        made->Pane().viewport()->repaint();
        QCoreApplication::processEvents();
        return made;
    }();
    return *browser;
}

void Send(QWidget& widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(
        type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// The band from the top left over the first screen, growing and shrinking.
void BM_BandStep(benchmark::State& state) {
    Browser& browser = TheBrowser();
    QWidget& client = *browser.Pane().viewport();
    Send(client, QEvent::MouseButtonPress, QPoint(2, 2));
    int step = 0;
    for (auto _ : state) {
        const QPoint to(300 + (step % 40) * 10, 200 + (step % 40) * 8);
        ++step;
        TimeStep(state, [&] { Send(client, QEvent::MouseMove, to); });
    }
    Send(client, QEvent::MouseButtonRelease, QPoint(300, 200));
}
BENCHMARK(BM_BandStep)->UseManualTime()->Unit(benchmark::kMillisecond);

// A band over most of the first screen let go: the touched cells selected.
void BM_BandRelease(benchmark::State& state) {
    Browser& browser = TheBrowser();
    QWidget& client = *browser.Pane().viewport();
    const QPoint end(client.width() - 20, client.height() - 20);
    for (auto _ : state) {
        Send(client, QEvent::MouseButtonPress, QPoint(2, 2));
        Send(client, QEvent::MouseMove, end);
        QCoreApplication::processEvents();
        TimeStep(state, [&] { Send(client, QEvent::MouseButtonRelease, end); });
    }
    if (browser.Pane().SelectedEntries().empty()) state.SkipWithError("nothing selected");
}
BENCHMARK(BM_BandRelease)->UseManualTime()->Unit(benchmark::kMillisecond);

// The outlines of 100 selected cells following the pointer over the pane.
void BM_DragStepOf100Cells(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CThumbnailPane& pane = browser.Pane();
    QWidget& client = *pane.viewport();
    pane.SelectOnly(-1);
    for (int i = 0; i < 100; ++i)
        pane.Cell(i)->SetSelected(true);
    QPoint at(client.width() / 2, client.height() / 2);
    QCursor::setPos(client.mapToGlobal(at));
    pane.ArmCellDrag(true);
    if (pane.BeginCellDrag() != 100) state.SkipWithError("outlines missing");
    int step = 0;
    for (auto _ : state) {
        const QPoint delta = (step++ % 20) < 10 ? QPoint(7, 5) : QPoint(-7, -5);
        at += delta;
        QCursor::setPos(client.mapToGlobal(at));
        TimeStep(state, [&] { pane.TrackCellDrag(false, delta); });
    }
    pane.EndCellDrag(false, QPoint(-100, -100));
}
BENCHMARK(BM_DragStepOf100Cells)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainRubberBandStep(benchmark::State& state) {
    PlainRubberBandStep(state);
}
BENCHMARK(BM_PlainRubberBandStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
