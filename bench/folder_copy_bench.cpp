// The folder database's part of moving documents between two folders as the
// panes do it (the page files are moved by the caller): 100 documents
// (single items, or stacks of three pages), every page with its three words,
// two annotations and a thumbnail, moved one `MoveTo` each from a folder
// into an empty one; and the same with `DupTo`, the copy alone, which tells
// the copy's share of a move from the removal's. The peer moves the same
// rows with plain SQL, the target attached to the source's connection, in a
// transaction per document or in one for all.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "bench/peer_comparison.h"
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

// Times `move` (source folder, target folder) → the failure, empty when
// none, once per iteration, on a fresh folder of `pages`-page documents and
// an empty one.
template <typename Move>
void TimeOnFreshFolders(benchmark::State& state, int pages, Move&& move) {
    FolderDbKey();
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<ScratchFolder>();
        auto target = std::make_unique<ScratchFolder>();
        FillFolder(source->path(), pages);
        CopyTemplate(target->path());
        state.ResumeTiming();
        const std::string failure = move(source->path(), target->path());
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        state.PauseTiming();
        source.reset();
        target.reset();
        state.ResumeTiming();
    }
}

using Transfer = std::int32_t (CFolderDB::*)(std::int32_t, std::int32_t, CFolderDB&, ObjectKey&);

void Transfer100Documents(benchmark::State& state, Transfer transfer) {
    const auto pages = static_cast<int>(state.range(0));
    const std::int32_t kind = pages > 1 ? 1 : 0;
    TimeOnFreshFolders(state, pages, [&](const std::string& source, const std::string& target) {
        CFolderDB from;
        CFolderDB to;
        if (from.OpenFolder(source, 0) != 0 || to.OpenFolder(target, 0) != 0) {
            return std::string("open failed");
        }
        for (int document = 1; document <= kDocuments; ++document) {
            ObjectKey key;
            if ((from.*transfer)(kind, document, to, key) != 0) return from.GetLastError().Message;
        }
        if (from.CloseFolder() != 0 || to.CloseFolder() != 0) return std::string("close failed");
        return std::string();
    });
}
void BM_MoveTo(benchmark::State& state) {
    Transfer100Documents(state, &CFolderDB::MoveTo);
}
BENCHMARK(BM_MoveTo)->ArgName("pages")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_DupTo(benchmark::State& state) {
    Transfer100Documents(state, &CFolderDB::DupTo);
}
BENCHMARK(BM_DupTo)->ArgName("pages")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Moves document `document` (a stack when `stacks`) with its rows from the
// connection's own database into the one attached as "target".
bool MoveRowsOf(SqlConnection& db, bool stacks, int document) {
    static constexpr const char* kItemTables[] = {"ItemMST",    "CreatorMST", "KeywordMST",
                                                  "CommentMST", "AnnBoxMST",  "ThumbMST"};
    const std::string items =
        stacks ? " WHERE ItemNo IN (SELECT ItemNo FROM main.ItemMST WHERE StackNo = ?)"
               : " WHERE ItemNo = ?";
    const std::string stack = " WHERE StackNo = ?";
    SqlTransaction transaction(db);
    bool done = transaction.Begin();
    if (stacks) {
        done = done && db.Execute("INSERT INTO target.StackMST SELECT * FROM main.StackMST" + stack,
                                  {document});
    }
    for (const char* table : kItemTables) {
        done = done && db.Execute("INSERT INTO target." + std::string(table) +
                                      " SELECT * FROM main." + table + items,
                                  {document});
    }
    for (auto table = std::rbegin(kItemTables); table != std::rend(kItemTables); ++table) {
        done = done && db.Execute("DELETE FROM main." + std::string(*table) + items, {document});
    }
    if (stacks) done = done && db.Execute("DELETE FROM main.StackMST" + stack, {document});
    return done && transaction.Commit();
}

// Per document as durable as `MoveTo` (and more: the commit of an attached
// pair is atomic over both files); all in one transaction, the floor of the
// engine's own work.
void BM_MoveRowsWithPlainSql(benchmark::State& state) {
    const auto pages = static_cast<int>(state.range(0));
    const bool oneTransaction = state.range(1) != 0;
    TimeOnFreshFolders(state, pages, [&](const std::string& source, const std::string& target) {
        SqlConnection db;
        bool done = db.Open(DatabaseOf(source), FolderDbKey(), SqlOpenMode::ReadWrite) &&
                    db.Attach(DatabaseOf(target), "target", FolderDbKey());
        SqlTransaction all(db);
        done = done && (!oneTransaction || all.Begin());
        for (int document = 1; done && document <= kDocuments; ++document)
            done = MoveRowsOf(db, pages > 1, document);
        done = done && (!oneTransaction || all.Commit()) && db.Detach("target");
        return done ? std::string() : db.LastError().Description;
    });
}
BENCHMARK(BM_MoveRowsWithPlainSql)
    ->ArgNames({"pages", "one_transaction"})
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

const bool comparedEach = ComparePeer(
    {.ours = "BM_MoveTo/pages:3", .peer = "BM_MoveRowsWithPlainSql/pages:3/one_transaction:0"});
const bool comparedAll = ComparePeer(
    {.ours = "BM_MoveTo/pages:3", .peer = "BM_MoveRowsWithPlainSql/pages:3/one_transaction:1"});
const bool comparedSingles = ComparePeer(
    {.ours = "BM_MoveTo/pages:1", .peer = "BM_MoveRowsWithPlainSql/pages:1/one_transaction:1"});

}  // namespace
