// The costs of the documents in a folder: registering 500 single items one
// by one, reading a folder of 500 documents (stacks and single items, each
// page with a thumbnail) the way a pane is built, and sorting it by title in
// the Japanese order and by a date. The registration's peers insert the same
// rows through a plain connection: each row in a transaction of its own (as
// durable as a registration) and all rows in one transaction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/document_folder.h"
#include "bench/peer_comparison.h"
#include "bench/scratch_folder.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

namespace {

// Reads the folder as the pane list is built: the counts, then every stack
// with its page and every single item with its thumbnail size. Gives the
// number of documents read, -1 when a step fails.
int ReadForPane(CFolderDB& db) {
    std::int32_t stacks = 0;
    std::int32_t singles = 0;
    if (db.GetStackCount(stacks) != 0 || db.GetSingleItemCount(singles) != 0) return -1;
    int read = 0;
    StackInfo stack;
    ItemInfo item;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t end = 0;
    platform::OleDate date;
    if (stacks > 0 && db.GetStackFirstInfoEx() == 0) {
        while (db.GetStackNextInfoEx(stack, item, x, y, end) == 0 && end == 0)
            ++read;
        if (db.GetStackPostInfoEx() != 0) return -1;
    }
    if (singles > 0 && db.GetSingleItemFirstInfoEx() == 0) {
        while (db.GetSingleItemNextInfoEx(item, x, y, date, end) == 0 && end == 0)
            ++read;
        if (db.GetSingleItemPostInfoEx() != 0) return -1;
    }
    return read;
}

void BM_RegisterSingleItems(benchmark::State& state) {
    ScratchFolder scratch;
    FolderDbKey();
    CFolderDB db;
    std::chrono::steady_clock::duration registering{};
    for (auto _ : state) {
        state.PauseTiming();
        CopyTemplate(scratch.path());
        if (db.OpenFolder(scratch.path(), 0) != 0) state.SkipWithError("open failed");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int document = 1; document <= kDocuments; ++document) {
            ItemInfo item{.Title = TitleOf(document), .ItemExt = "pdf", .OfficialDate = 20240101};
            if (db.RegisterItem(item) != 0) state.SkipWithError("registration failed");
        }
        registering += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        if (db.CloseFolder() != 0) state.SkipWithError("close failed");
        state.ResumeTiming();
    }
    // Wall-clock time, as the registrations wait on the disk.
    const double microseconds = std::chrono::duration<double, std::micro>(registering).count();
    state.counters["per_item_us"] =
        microseconds / (static_cast<double>(state.iterations()) * kDocuments);
}
BENCHMARK(BM_RegisterSingleItems)->Unit(benchmark::kMillisecond);

// The rows a registration of the same items adds, inserted through a plain
// connection: in one transaction each, or all in one.
void BM_InsertItemRows(benchmark::State& state) {
    const bool oneTransaction = state.range(0) != 0;
    ScratchFolder scratch;
    FolderDbKey();
    for (auto _ : state) {
        state.PauseTiming();
        CopyTemplate(scratch.path());
        SqlConnection db;
        if (!db.Open(DatabaseOf(scratch.path()), FolderDbKey(), SqlOpenMode::ReadWrite)) {
            state.SkipWithError("open failed");
        }
        state.ResumeTiming();
        SqlTransaction transaction(db);
        bool done = !oneTransaction || transaction.Begin();
        for (int document = 1; done && document <= kDocuments; ++document) {
            done = db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, OfficialDate) "
                "VALUES(?, ?, 'pdf', 20240101)",
                {document, TitleOf(document) + ".pdf"});
        }
        if (!done || (oneTransaction && !transaction.Commit()))
            state.SkipWithError("insert failed");
    }
}
BENCHMARK(BM_InsertItemRows)
    ->ArgName("one_transaction")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

const bool comparedEach =
    ComparePeer({.ours = "BM_RegisterSingleItems", .peer = "BM_InsertItemRows/one_transaction:0"});
const bool comparedAll =
    ComparePeer({.ours = "BM_RegisterSingleItems", .peer = "BM_InsertItemRows/one_transaction:1"});

class FilledFolder : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        scratch_ = std::make_unique<ScratchFolder>();
        FillFolder(scratch_->path());
        opened = db.OpenFolder(scratch_->path(), 0) == 0;
    }
    void TearDown(const benchmark::State&) override {
        if (db.IsOpen()) static_cast<void>(db.CloseFolder());
        scratch_.reset();
    }

protected:
    std::unique_ptr<ScratchFolder> scratch_;
    CFolderDB db;
    bool opened = false;
};

BENCHMARK_DEFINE_F(FilledFolder, PaneEnumerations)(benchmark::State& state) {
    if (!opened) state.SkipWithError("open failed");
    for (auto _ : state) {
        if (ReadForPane(db) != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK_REGISTER_F(FilledFolder, PaneEnumerations)->Unit(benchmark::kMillisecond);

// The same right after the folder was opened, as when a folder is selected:
// nothing of the database is in the engine's page cache yet.
BENCHMARK_DEFINE_F(FilledFolder, OpenAndPaneEnumerations)(benchmark::State& state) {
    for (auto _ : state) {
        if (db.CloseFolder() != 0 || db.OpenFolder(scratch_->path(), 0) != 0) {
            state.SkipWithError("reopening failed");
        }
        if (ReadForPane(db) != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK_REGISTER_F(FilledFolder, OpenAndPaneEnumerations)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(FilledFolder, Sort)(benchmark::State& state) {
    const auto mask = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        if (db.SortFirst(mask) != 0) state.SkipWithError("sort failed");
        ObjectKey key;
        std::int32_t end = 0;
        int sorted = 0;
        while (db.SortNext(key, end) == 0 && end == 0)
            ++sorted;
        if (db.SortPost() != 0) state.SkipWithError("sort failed");
        if (sorted != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK_REGISTER_F(FilledFolder, Sort)
    ->ArgName("mask")
    ->Arg(sortmask::kTitle)
    ->Arg(sortmask::kOfficialDate)
    ->Unit(benchmark::kMillisecond);

}  // namespace
