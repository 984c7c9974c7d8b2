// Selecting a folder of 500 documents, each with the thumbnail the program
// made of a real page, in the folder tree of the main window (offscreen, or
// on the X server QT_QPA_PLATFORM names): from the click to the first screen
// painted, compaction included, against the bare decode of the folder's 500
// stored thumbnails in the same process; the resident memory over 100
// selections; and the pieces the time goes to (compacting the folder,
// opening it and reading it into the holder and the pane, filling the pane
// alone).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"

namespace {

// The display path costs more than the offscreen one: the goal follows the
// platform the program runs on.
bool OnXServer() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && std::string_view(platform) == "xcb";
}

const bool compared = ComparePeer({.ours = "BM_SelectFolderFromClickToFirstScreen",
                                   .peer = "BM_DecodeStoredThumbnails",
                                   .goal = OnXServer() ? 1.5 : 1.2});

Browser& TheBrowser() {
    static auto* browser = new Browser(FillFolder);
    return *browser;
}

void BM_SelectFolderFromClickToFirstScreen(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        state.PauseTiming();
        browser.SelectAndWaitForPaint(browser.Item("small"));
        state.ResumeTiming();
        browser.SelectAndWaitForPaint(browser.Item("big"));
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_SelectFolderFromClickToFirstScreen)->Unit(benchmark::kMillisecond);

void BM_DecodeStoredThumbnails(benchmark::State& state) {
    DecodeShownThumbnails(state, TheBrowser());
}
BENCHMARK(BM_DecodeStoredThumbnails)->Unit(benchmark::kMillisecond);

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// 100 selections, the folder of one document and the 500-document folder in
// turn: the resident memory after the first 10 and after all 100.
void BM_AlternatingSelectionsMemory(benchmark::State& state) {
    Browser& browser = TheBrowser();
    double afterTen = 0;
    double afterAll = 0;
    for (auto _ : state) {
        for (int selection = 1; selection <= 100; ++selection) {
            browser.SelectAndWaitForPaint(browser.Item(selection % 2 == 0 ? "big" : "small"));
            if (selection == 10) afterTen = ResidentMegabytes();
        }
        afterAll = ResidentMegabytes();
    }
    state.counters["rss_after_10_MB"] = afterTen;
    state.counters["rss_after_100_MB"] = afterAll;
    state.counters["growth_MB"] = afterAll - afterTen;
}
BENCHMARK(BM_AlternatingSelectionsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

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
