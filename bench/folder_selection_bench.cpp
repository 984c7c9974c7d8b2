// Selecting a folder of 500 documents, each with its stored thumbnail, in the
// folder tree of the main window (offscreen): from the click to the pane
// filled and painted, compaction included; and the pieces the time goes to
// (compacting the folder, opening it and reading it into the holder and the
// pane, filling the pane alone).
#include <benchmark/benchmark.h>

#include "bench/browser_window.h"
#include "bench/document_folder.h"

namespace {

Browser& TheBrowser() {
    static auto* browser = new Browser(FillFolder);
    return *browser;
}

void BM_SelectFolderFromClickToPanePainted(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        state.PauseTiming();
        browser.Click(browser.Item("small"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        browser.Click(browser.Item("big"));
        QCoreApplication::processEvents();
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_SelectFolderFromClickToPanePainted)->Unit(benchmark::kMillisecond);

// Compaction of the folder as a selection runs it: already numbered.
void BM_CompactFolder(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.Click(browser.Item("small"));
    CFolderDB db;
    for (auto _ : state) {
        if (db.CompactFolder(browser.Big()) != 0) state.SkipWithError("compaction failed");
    }
}
BENCHMARK(BM_CompactFolder)->Unit(benchmark::kMillisecond);

// A selection without the compaction: opening the folder, reading it into
// the holder and filling the pane.
void BM_OpenAndFill(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CFB3Doc& document = browser.Document();
    for (auto _ : state) {
        state.PauseTiming();
        document.CloseCurrentFolder();
        state.ResumeTiming();
        document.SelectFolder(browser.Big(), false);
        document.MakeListForThumbView(browser.Big() + "/", true);
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_OpenAndFill)->Unit(benchmark::kMillisecond);

// Refilling the open folder: the pane enumerations, the holder and the pane.
void BM_RefillOpenFolder(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CFB3Doc& document = browser.Document();
    document.SelectFolder(browser.Big(), false);
    for (auto _ : state) {
        document.MakeListForThumbView(browser.Big() + "/", false);
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_RefillOpenFolder)->Unit(benchmark::kMillisecond);

}  // namespace
