// Duplicating in a folder: a stack of 100 A4 300 dpi Group 4 pages
// duplicated whole (files copied, never over a file, and flushed; rows
// copied one page at a time; the stack made), against `cp` of the same files
// into another folder (and against `cp` with `sync` of the copies, the same
// durability); and one item duplicated when 300 copies of its name
// exist, with the copy-name search alone, whose goal is 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/document/copy_names.h"
#include "app/document/fb3_doc.h"
#include "bench/a4_pages.h"
#include "bench/cp_peer.h"
#include "bench/document_over.h"
#include "bench/peer_comparison.h"
#include "bench/scratch_folder.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/folder_files.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

namespace {

constexpr int kPages = 100;
constexpr int kCopies = 300;

// A folder holding `rows` statements run in one transaction.
void FillFolder(const std::string& folder, const std::vector<std::string>& rows) {
    CopyTemplate(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlTransaction transaction(db);
    transaction.Begin();
    for (const std::string& row : rows)
        db.Execute(row, {});
    transaction.Commit();
}

std::string PageName(int page) {
    return "頁 " + std::to_string(page) + ".tif";
}

// Removes the files whose names hold "のコピー".
void RemoveCopies(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find("のコピー") != std::string::npos)
            std::filesystem::remove(entry.path());
}

struct StackFolder {
    StackFolder() {
        std::vector<std::string> rows{
            "INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(1, '書類', 1)"};
        const std::string page = A4Pages::Get().Path("g4", 300);
        for (int p = 1; p <= kPages; ++p) {
            rows.push_back(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, StackNo, PageNo) "
                "VALUES(" +
                std::to_string(p) + ", '" + PageName(p) + "', 'tif', 1, 1, " + std::to_string(p) +
                ")");
            std::filesystem::copy_file(page, platform::JoinPath(folder.path(), PageName(p)));
        }
        FillFolder(folder.path(), rows);
    }
    ScratchFolder folder;
};

// Times `duplicate` (the document, holder entry 0 of `folder` named by
// `key`: true when it stopped) once per iteration, `remove` (its folder
// database: false when it failed) taking the copy away again untimed.
template <typename Duplicate, typename Remove>
void TimeDuplicates(benchmark::State& state, const std::string& folder, const ObjectKey& key,
                    const Duplicate& duplicate, const Remove& remove) {
    DocumentOver over(folder);
    over.document.Holder().Add({.Kind = key.Kind, .Number = key.Number, .Name = "doc"});
    for (auto _ : state) {
        if (duplicate(over.document)) {
            state.SkipWithError("the duplicate stopped");
            break;
        }
        state.PauseTiming();
        if (!remove(over.document.FolderDb())) {
            state.SkipWithError("the copy could not be removed");
            break;
        }
        RemoveCopies(folder);
        state.ResumeTiming();
    }
}

void BM_DuplicateStack100Pages(benchmark::State& state) {
    StackFolder source;
    TimeDuplicates(
        state, source.folder.path(), {ObjectKey::kStack, 1},
        [](CFB3Doc& document) {
            return document.DuplicateStack(nullptr, 0, CopyPlacement::NoPosition, false, false);
        },
        [](CFolderDB& db) {
            std::int32_t found = 0;
            std::int32_t stackNo = 0;
            return db.FindStack("書類のコピー", found, stackNo) == 0 &&
                   db.UnregisterStack(stackNo) == 0;
        });
}
BENCHMARK(BM_DuplicateStack100Pages)->Unit(benchmark::kMillisecond);

// The stack's page files.
std::vector<std::string> PageFiles(const StackFolder& source) {
    std::vector<std::string> files;
    for (int p = 1; p <= kPages; ++p)
        files.push_back(platform::JoinPath(source.folder.path(), PageName(p)));
    return files;
}

void BM_CpPeer(benchmark::State& state) {
    StackFolder source;
    TimeCpPeer(state, PageFiles(source), false);
}
BENCHMARK(BM_CpPeer)->Unit(benchmark::kMillisecond);

void BM_CpSyncPeer(benchmark::State& state) {
    StackFolder source;
    TimeCpPeer(state, PageFiles(source), true);
}
BENCHMARK(BM_CpSyncPeer)->Unit(benchmark::kMillisecond);

// An item "Scan.tif" and `kCopies` items under its copy names.
struct CopiesFolder {
    CopiesFolder() {
        std::vector<std::string> rows{
            "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt) VALUES(1, 'Scan.tif', 'tif')"};
        for (int n = 1; n <= kCopies; ++n)
            rows.push_back("INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt) VALUES(" +
                           std::to_string(n + 1) + ", '" + CopyTitle("Scan", n) + ".tif', 'tif')");
        FillFolder(folder.path(), rows);
        std::filesystem::copy_file(A4Pages::Get().Path("g4", 300),
                                   platform::JoinPath(folder.path(), "Scan.tif"));
    }
    ScratchFolder folder;
};

void BM_CopyNameSearchPast300Copies(benchmark::State& state) {
    CopiesFolder source;
    CFolderDB db;
    if (db.OpenFolder(source.folder.path(), 0) != 0) return state.SkipWithError("open failed");
    const ItemInfo item{.ItemNo = 1, .Title = "Scan", .ItemExt = "tif"};
    for (auto _ : state) {
        const CopyName name = ChooseItemCopyName(db, source.folder.path(), item);
        if (name.outcome != CopyNameOutcome::Chosen) state.SkipWithError("no name");
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_CopyNameSearchPast300Copies)->Unit(benchmark::kMillisecond);

void BM_DuplicatePast300Copies(benchmark::State& state) {
    CopiesFolder source;
    TimeDuplicates(
        state, source.folder.path(), {ObjectKey::kItem, 1},
        [](CFB3Doc& document) {
            return document.DuplicateItem(nullptr, 0, CopyPlacement::NoPosition, false, false);
        },
        [](CFolderDB& db) {
            std::int32_t found = 0;
            std::int32_t itemNo = 0;
            UnstackResult result;
            return db.FindItem(CopyTitle("Scan", kCopies + 1), "tif", found, itemNo) == 0 &&
                   db.UnregisterItem(itemNo, result) == 0;
        });
}
BENCHMARK(BM_DuplicatePast300Copies)->Unit(benchmark::kMillisecond);

const bool comparedWithCp =
    ComparePeer({.ours = "BM_DuplicateStack100Pages", .peer = "BM_CpPeer", .goal = 1.5});
const bool comparedWithFlushedCp =
    ComparePeer({.ours = "BM_DuplicateStack100Pages", .peer = "BM_CpSyncPeer"});
const bool nameSearchGoal = ComparePeer({.ours = "BM_CopyNameSearchPast300Copies",
                                         .peer = "BM_CopyNameSearchPast300Copies",
                                         .goalSeconds = 0.05});

}  // namespace
