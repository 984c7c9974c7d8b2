// The costs of the documents in a folder: registering 500 single items one
// by one, reading a folder of 500 documents (stacks and single items, each
// page with a thumbnail) the way a pane is built, and sorting it by title in
// the Japanese order and by a date.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/scratch_folder.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

namespace {

constexpr int kDocuments = 500;
constexpr int kStacks = 100;
constexpr int kPagesPerStack = 3;
constexpr std::size_t kThumbnailBytes = 10 * 1024;

// Titles of the kinds a folder holds: kanji, kana and Latin letters.
std::string TitleOf(int number) {
    static const char* const kStems[] = {"請求書",   "みつもり", "Report",
                                         "カタログ", "議事録",   "memo"};
    return std::string(kStems[number % 6]) + " " + std::to_string(number);
}

// A folder database of `kStacks` stacks of `kPagesPerStack` pages and single
// items up to `kDocuments` documents; every item has a thumbnail of
// incompressible bytes and its own size.
void FillFolder(const std::string& folder) {
    CopyTemplate(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlTransaction transaction(db);
    transaction.Begin();
    std::mt19937 random(11);
    SqlBlob picture(kThumbnailBytes);
    int itemNo = 0;
    const auto addItem = [&](const std::string& title, SqlValue stackNo, SqlValue pageNo) {
        ++itemNo;
        for (auto& byte : picture)
            byte = static_cast<std::uint8_t>(random());
        db.Execute(
            "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate, StackNo, "
            "PageNo) VALUES(?, ?, 'jpg', 1, ?, ?, ?)",
            {itemNo, title + ".jpg", 20240000 + itemNo % 28 + 1, stackNo, pageNo});
        db.Execute(
            "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
            "VALUES(?, 45000.5, ?, ?, ?)",
            {itemNo, 60 + itemNo % 68, 128 - itemNo % 50, picture});
    };
    for (int stack = 1; stack <= kStacks; ++stack) {
        db.Execute("INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(?, ?, 2)",
                   {stack, TitleOf(stack)});
        for (int page = 1; page <= kPagesPerStack; ++page)
            addItem(TitleOf(stack) + "-" + std::to_string(page), stack, page);
    }
    for (int document = kStacks + 1; document <= kDocuments; ++document)
        addItem(TitleOf(document), nullptr, nullptr);
    transaction.Commit();
}

// Reads the folder as the pane list is built: the counts, then every stack
// with its page and every single item with its thumbnail size. Gives the
// number of documents read.
int ReadForPane(CFolderDB& db) {
    std::int32_t stacks = 0;
    std::int32_t singles = 0;
    db.GetStackCount(stacks);
    db.GetSingleItemCount(singles);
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
        db.GetStackPostInfoEx();
    }
    if (singles > 0 && db.GetSingleItemFirstInfoEx() == 0) {
        while (db.GetSingleItemNextInfoEx(item, x, y, date, end) == 0 && end == 0)
            ++read;
        db.GetSingleItemPostInfoEx();
    }
    return read;
}

void BM_RegisterSingleItems(benchmark::State& state) {
    ScratchFolder scratch;
    FolderDbKey();
    CFolderDB db;
    for (auto _ : state) {
        state.PauseTiming();
        CopyTemplate(scratch.path());
        db.OpenFolder(scratch.path(), 0);
        state.ResumeTiming();
        for (int document = 1; document <= kDocuments; ++document) {
            ItemInfo item{.Title = TitleOf(document), .ItemExt = "pdf", .OfficialDate = 20240101};
            if (db.RegisterItem(item) != 0) state.SkipWithError("registration failed");
        }
        state.PauseTiming();
        db.CloseFolder();
        state.ResumeTiming();
    }
    state.counters["per_item_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDocuments,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RegisterSingleItems)->Unit(benchmark::kMillisecond);

class FilledFolder : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        scratch_ = std::make_unique<ScratchFolder>();
        FillFolder(scratch_->path());
        db.OpenFolder(scratch_->path(), 0);
    }
    void TearDown(const benchmark::State&) override {
        db.CloseFolder();
        scratch_.reset();
    }

protected:
    std::unique_ptr<ScratchFolder> scratch_;
    CFolderDB db;
};

BENCHMARK_DEFINE_F(FilledFolder, PaneEnumerations)(benchmark::State& state) {
    for (auto _ : state) {
        if (ReadForPane(db) != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK_REGISTER_F(FilledFolder, PaneEnumerations)->Unit(benchmark::kMillisecond);

// The same right after the folder was opened, as when a folder is selected:
// nothing of the database is in the engine's page cache yet.
BENCHMARK_DEFINE_F(FilledFolder, OpenAndPaneEnumerations)(benchmark::State& state) {
    for (auto _ : state) {
        db.CloseFolder();
        db.OpenFolder(scratch_->path(), 0);
        if (ReadForPane(db) != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK_REGISTER_F(FilledFolder, OpenAndPaneEnumerations)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(FilledFolder, Sort)(benchmark::State& state) {
    const auto mask = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        db.SortFirst(mask);
        ObjectKey key;
        std::int32_t end = 0;
        int sorted = 0;
        while (db.SortNext(key, end) == 0 && end == 0)
            ++sorted;
        db.SortPost();
        if (sorted != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK_REGISTER_F(FilledFolder, Sort)
    ->ArgName("mask")
    ->Arg(sortmask::kTitle)
    ->Arg(sortmask::kOfficialDate)
    ->Unit(benchmark::kMillisecond);

}  // namespace
