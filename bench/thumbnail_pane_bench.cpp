// The thumbnail pane of the main window (1200 x 800, offscreen or on the X
// server QT_QPA_PLATFORM names) over the folder of 500 documents with the
// thumbnails the program made of real pages: filling the
// pane from the open folder and painting the first screen; and scrolling
// through all of them a wheel notch (120 pixels) at a time, each step timed
// from the scroll to the repaint done, once while every newly shown cell
// reads its stored thumbnail and once over cells that have theirs already.
#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <algorithm>
#include <chrono>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"

namespace {

const bool compared =
    ComparePeer({.ours = "BM_FillAndPaintFirstScreen", .peer = "BM_DecodeStoredThumbnails"});

Browser& TheBrowser() {
    static auto* browser = new Browser(FillFolder);
    return *browser;
}

void BM_DecodeStoredThumbnails(benchmark::State& state) {
    DecodeShownThumbnails(state, TheBrowser());
}
BENCHMARK(BM_DecodeStoredThumbnails)->Unit(benchmark::kMillisecond);

// The open folder's documents into the pane, the first screen painted.
void BM_FillAndPaintFirstScreen(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CFB3Doc& document = browser.Document();
    document.SelectFolder(browser.Big(), false);
    CThumbnailPane& pane = browser.Pane();
    double filling = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        document.MakeListForThumbView(browser.Big() + "/", true);
        filling += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pane.viewport()->repaint();
        QCoreApplication::processEvents();
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
    // The part spent reading the folder and binding the cells, before the
    // paint that reads the shown cells' pictures.
    state.counters["fill_ms"] =
        state.iterations() == 0 ? 0 : filling * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FillAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

// One pass from the top to the end of the pane, a notch at a time; the time
// of each step is one iteration. The slowest step is reported too.
void ScrollThrough(benchmark::State& state, bool refill) {
    Browser& browser = TheBrowser();
    CFB3Doc& document = browser.Document();
    document.SelectFolder(browser.Big(), false);
    CThumbnailPane& pane = browser.Pane();
    QScrollBar& bar = *pane.verticalScrollBar();
    double slowest = 0;
    double scrolling = 0;
    int steps = 0;
    const auto restart = [&] {
        if (refill || browser.Cells() != kDocuments) {
            document.MakeListForThumbView(browser.Big() + "/", true);
        } else {
            bar.setValue(0);
        }
        pane.viewport()->repaint();
        QCoreApplication::processEvents();
    };
    restart();
    if (!refill) {
        // Every cell reads its picture once before the timed passes.
        while (bar.value() < bar.maximum()) {
            bar.setValue(bar.value() + 120);
            pane.viewport()->repaint();
        }
        QCoreApplication::processEvents();
        restart();
    }
    for (auto _ : state) {
        if (bar.value() >= bar.maximum()) restart();
        const auto start = std::chrono::steady_clock::now();
        bar.setValue(bar.value() + 120);
        const auto scrolled = std::chrono::steady_clock::now();
        pane.viewport()->repaint();
        const auto painted = std::chrono::steady_clock::now();
        const std::chrono::duration<double> took = painted - start;
        state.SetIterationTime(took.count());
        slowest = std::max(slowest, took.count());
        scrolling += std::chrono::duration<double>(scrolled - start).count();
        ++steps;
        QCoreApplication::processEvents();
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["steps"] = steps;
    // The part of a step spent moving the cells before the repaint.
    state.counters["scroll_ms"] = steps == 0 ? 0 : scrolling * 1000 / steps;
}

void BM_ScrollStepReadingPictures(benchmark::State& state) {
    ScrollThrough(state, true);
}
BENCHMARK(BM_ScrollStepReadingPictures)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScrollStepOverReadPictures(benchmark::State& state) {
    ScrollThrough(state, false);
}
BENCHMARK(BM_ScrollStepOverReadPictures)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
