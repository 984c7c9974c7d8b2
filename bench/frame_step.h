// What the benchmarks of the panes' mouse time a step of a gesture with:
// the step and the repaint it asks for, and the peer of every such step, Qt's
// rubber band moved over a plain window of the pane's size.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRubberBand>
#include <QWidget>
#include <chrono>

// Runs `step` and the repaint it asks for; the time is the iteration's.
template <typename Step>
void TimeStep(benchmark::State& state, Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    QCoreApplication::processEvents();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Qt's rubber band over a plain window of the pane's size.
inline void PlainRubberBandStep(benchmark::State& state) {
    QWidget window;
    window.resize(1200, 800);
    window.show();
    QRubberBand band(QRubberBand::Rectangle, &window);
    band.show();
    int step = 0;
    for (auto _ : state) {
        const QSize size(300 + (step % 40) * 10, 200 + (step % 40) * 8);
        ++step;
        TimeStep(state, [&] { band.setGeometry(QRect(QPoint(2, 2), size)); });
    }
}
