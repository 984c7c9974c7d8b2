// Making one stack of 300 selected cells from the main view's stack command
// in the main window (1200 x 800, offscreen or on the X server
// QT_QPA_PLATFORM names) over the folder of 500 documents: reading the
// selected documents, choosing the title, the merge in the folder's
// database, and the pane re-flowed once. Its peer is the merge alone of the
// same documents in the same folder's database, so that the ratio tells
// what the window adds to the store's work. Between the timed runs the stack
// is dissolved again and the pane filled anew.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/core/command_ids.h"
#include "bench/browser_window.h"
#include "bench/document_folder.h"
#include "bench/peer_comparison.h"
#include "panes/thumbnail_cell.h"

namespace {

constexpr int kStacked = 300;

const bool compared = ComparePeer(
    {.ours = "BM_MakeStackOfSelection", .peer = "BM_MergeInTheStore", .goalSeconds = 0.3});

Browser& TheBrowser() {
    static auto* browser = new Browser(FillFolder);
    return *browser;
}

// The folder shown anew; the indices of the last `kStacked` documents of
// the pane, single items (the holder lists the stacks first), which a
// dissolved stack gives back as they were.
std::vector<int> Refill(Browser& browser) {
    CFB3Doc& document = browser.Document();
    document.MakeListForThumbView(browser.Big() + "/", true);
    QCoreApplication::processEvents();
    std::vector<int> indices;
    for (int i = document.Holder().GetSize() - kStacked; i < document.Holder().GetSize(); ++i)
        indices.push_back(i);
    return indices;
}

// Dissolves the stack made by the run, so that the next run stacks the same
// documents.
void Dissolve(benchmark::State& state, Browser& browser, std::int32_t stackNo) {
    if (browser.Document().FolderDb().UnstackAll(stackNo) != 0)
        state.SkipWithError("the stack could not be dissolved");
}

void BM_MakeStackOfSelection(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.Document().SelectFolder(browser.Big(), false);
    CThumbnailPane& pane = browser.Pane();
    for (auto _ : state) {
        pane.SelectOnly(-1);
        for (const int i : Refill(browser))
            pane.Cell(i)->SetSelected(true);
        const auto start = std::chrono::steady_clock::now();
        browser.View().OnCommand(kCmdMakeStack);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const int expected = kDocuments - kStacked + 1;
        if (browser.Cells() != expected) state.SkipWithError("no stack was made");
        ItemHolder& holder = browser.Document().Holder();
        Dissolve(state, browser, holder.GetAt(holder.GetSize() - 1).Number);
    }
}
BENCHMARK(BM_MakeStackOfSelection)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MergeInTheStore(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CFB3Doc& document = browser.Document();
    document.SelectFolder(browser.Big(), false);
    for (auto _ : state) {
        std::vector<ObjectKey> keys;
        for (const int i : Refill(browser))
            keys.push_back(document.Holder().GetAt(i).Key());
        StackInfo stack{.StackTitle = "merged", .CurPageNo = 1};
        const auto start = std::chrono::steady_clock::now();
        const std::int32_t merged = document.FolderDb().MergeN(stack, keys);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (merged != 0) state.SkipWithError("the merge failed");
        Dissolve(state, browser, stack.StackNo);
    }
}
BENCHMARK(BM_MergeInTheStore)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
