// The thumbnail pane of the main window (offscreen, 1200 x 800) over a folder
// of 500 documents whose thumbnails are real 8-bit PNG pictures: filling the
// pane from the open folder and painting the first screen; and scrolling
// through all of them a wheel notch (120 pixels) at a time, each step timed
// from the scroll to the repaint done, once while every newly shown cell
// reads its stored thumbnail and once over cells that have theirs already.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <chrono>

#include "bench/browser_window.h"
#include "bench/document_folder.h"

namespace {

// A picture of the size with a pattern that compresses the way scanned
// pages' thumbnails do, as an 8-bit PNG.
QByteArray PngPicture(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, qRgb((x * 7 + seed) & 0xFF, (y * 5 + seed * 3) & 0xFF, ((x ^ y) * 3) & 0xFF));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "PNG");
    return png;
}

// The benchmarks' folder with every stored thumbnail a picture of its size.
void FillFolderWithPictures(const std::string& folder) {
    FillFolder(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlRows rows;
    db.Query("SELECT ItemNo, ThumbSizeX, ThumbSizeY FROM ThumbMST", {}, rows);
    SqlTransaction transaction(db);
    transaction.Begin();
    for (bool more = rows.MoveFirst(); more; rows.MoveNext(), more = !rows.IsEOF()) {
        const std::int32_t itemNo = rows.GetLong("ItemNo");
        const QByteArray png =
            PngPicture(rows.GetLong("ThumbSizeX"), rows.GetLong("ThumbSizeY"), itemNo);
        db.Execute("UPDATE ThumbMST SET ThumbData = ? WHERE ItemNo = ?",
                   {SqlBlob(png.begin(), png.end()), itemNo});
    }
    transaction.Commit();
}

Browser& TheBrowser() {
    static auto* browser = new Browser(FillFolderWithPictures);
    return *browser;
}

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
