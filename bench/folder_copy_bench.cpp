// Moving documents between two folders as the panes do it: 100 documents
// (single items, or stacks of three pages), every page with its three words,
// two annotations and a thumbnail, moved one `MoveTo` each from a folder
// into an empty one; and the same with `DupTo`, the copy alone, which tells
// the copy's share of a move from the removal's.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "bench/scratch_folder.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

namespace {

constexpr int kDocuments = 100;
constexpr std::size_t kThumbnailBytes = 10 * 1024;

// `kDocuments` documents of `pages` pages each (1: single items), numbered
// 1, 2, ...; every page with words, annotations and a thumbnail of
// incompressible bytes.
void FillFolder(const std::string& folder, int pages) {
    CopyTemplate(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlTransaction transaction(db);
    transaction.Begin();
    std::mt19937 random(5);
    SqlBlob picture(kThumbnailBytes);
    int itemNo = 0;
    for (int document = 1; document <= kDocuments; ++document) {
        const std::string title = "書類 " + std::to_string(document);
        if (pages > 1) {
            db.Execute("INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(?, ?, 1)",
                       {document, title});
        }
        for (int page = 1; page <= pages; ++page) {
            ++itemNo;
            for (auto& byte : picture)
                byte = static_cast<std::uint8_t>(random());
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, StackNo, PageNo) "
                "VALUES(?, ?, 'jpg', 1, ?, ?)",
                {itemNo, title + "-" + std::to_string(page) + ".jpg",
                 pages > 1 ? SqlValue(document) : SqlValue(),
                 pages > 1 ? SqlValue(page) : SqlValue()});
            db.Execute("INSERT INTO CreatorMST VALUES(?, '山田 太郎')", {itemNo});
            db.Execute("INSERT INTO KeywordMST VALUES(?, '請求書 2024')", {itemNo});
            db.Execute("INSERT INTO CommentMST VALUES(?, '確認済み、支払いは来月')", {itemNo});
            db.Execute(
                "INSERT INTO AnnBoxMST(ItemNo, AnnType, BoxRight, BoxBottom, FontName, BoxString) "
                "VALUES(?, 0, 300, 80, 'ゴシック', '要確認'), (?, 1, 500, 40, '', '')",
                {itemNo, itemNo});
            db.Execute(
                "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
                "VALUES(?, 45000.5, 96, 128, ?)",
                {itemNo, picture});
        }
    }
    transaction.Commit();
}

using Transfer = std::int32_t (CFolderDB::*)(std::int32_t, std::int32_t, CFolderDB&, ObjectKey&);

void Transfer100Documents(benchmark::State& state, Transfer transfer) {
    const auto pages = static_cast<int>(state.range(0));
    const std::int32_t kind = pages > 1 ? 1 : 0;
    FolderDbKey();
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<ScratchFolder>();
        auto target = std::make_unique<ScratchFolder>();
        FillFolder(source->path(), pages);
        CopyTemplate(target->path());
        state.ResumeTiming();
        CFolderDB from;
        CFolderDB to;
        if (from.OpenFolder(source->path(), 0) != 0 || to.OpenFolder(target->path(), 0) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        for (int document = 1; document <= kDocuments; ++document) {
            ObjectKey key;
            if ((from.*transfer)(kind, document, to, key) != 0) {
                state.SkipWithError(from.GetLastError().Message.c_str());
                break;
            }
        }
        if (from.CloseFolder() != 0 || to.CloseFolder() != 0) state.SkipWithError("close failed");
        state.PauseTiming();
        source.reset();
        target.reset();
        state.ResumeTiming();
    }
}
void BM_MoveTo(benchmark::State& state) {
    Transfer100Documents(state, &CFolderDB::MoveTo);
}
BENCHMARK(BM_MoveTo)->ArgName("pages")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_DupTo(benchmark::State& state) {
    Transfer100Documents(state, &CFolderDB::DupTo);
}
BENCHMARK(BM_DupTo)->ArgName("pages")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
