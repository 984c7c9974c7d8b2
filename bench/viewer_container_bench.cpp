// Dragging a splitter bar of the viewer container in its tile mode (1024 x
// 768): one step of the crossing's drag, the tracker moved and repainted,
// against one step of Qt's own splitter dragged by its handle over three
// frames of the same size, which lays its frames out at every step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTest>

#include "app/core/settings_block.h"
#include "bench/frame_step.h"
#include "bench/peer_comparison.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_state.h"

namespace {

const bool compared = ComparePeer({.ours = "BM_ContainerSplitterDragStep",
                                   .peer = "BM_QtSplitterDragStep",
                                   .goalSeconds = 0.016});

QApplication& Application() {
    static int argc = 1;
    static char name[] = "viewer_container_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

// The left button's event at the screen point `global`, sent to `widget`.
void Send(QWidget& widget, QEvent::Type type, QPoint global) {
    QMouseEvent event(type, widget.mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The pointer's place at `step` of a drag that sweeps to and fro.
QPoint Swept(QPoint from, int step) {
    const int offset = (step % 100 < 50 ? step % 50 : 50 - step % 50) * 4;
    return from + QPoint(offset, offset / 2);
}

void BM_ContainerSplitterDragStep(benchmark::State& state) {
    Application();
    ViewerState viewerState;
    const SettingsBlock settings{};
    CViewerContainer container(viewerState, settings);
    container.resize(1024, 768);
    container.show();
    if (!QTest::qWaitForWindowExposed(&container)) state.SkipWithError("not shown");
    container.ForgetFrameMode();
    container.SetFrameMode(viewer::kFrameModeTile);
    QCoreApplication::processEvents();
    const QPoint crossing = container.mapToGlobal(QPoint(512, 384));
    Send(container, QEvent::MouseButtonPress, crossing);
    int step = 1;
    for (auto _ : state) {
        TimeStep(state, [&] { Send(container, QEvent::MouseMove, Swept(crossing, step++)); });
    }
    Send(container, QEvent::MouseButtonRelease, crossing);
}
BENCHMARK(BM_ContainerSplitterDragStep)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QtSplitterDragStep(benchmark::State& state) {
    Application();
    QSplitter splitter(Qt::Horizontal);
    splitter.resize(1024, 768);
    auto* image = new QFrame;
    image->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    splitter.addWidget(image);
    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(new QPlainTextEdit);
    right->addWidget(new QFrame);
    splitter.addWidget(right);
    splitter.show();
    if (!QTest::qWaitForWindowExposed(&splitter)) state.SkipWithError("not shown");
    QCoreApplication::processEvents();
    QWidget* handle = splitter.handle(1);
    const QPoint grip = handle->mapToGlobal(handle->rect().center());
    Send(*handle, QEvent::MouseButtonPress, grip);
    int step = 1;
    for (auto _ : state) {
        TimeStep(state, [&] { Send(*handle, QEvent::MouseMove, Swept(grip, step++)); });
    }
    Send(*handle, QEvent::MouseButtonRelease, grip);
}
BENCHMARK(BM_QtSplitterDragStep)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
