// The folder database's costs: deriving the key (paid once per run), opening
// and closing a folder, and compacting a folder of 500 documents with their
// thumbnails: a dense one (as a folder is at almost every selection: only its
// backup is refreshed) and one with gaps in its numbering (renumbered and
// exported). The peer of both is a copy of the same file as `cp` makes it,
// made durable as the compaction makes its files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/peer_comparison.h"
#include "bench/scratch_folder.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"

namespace {

constexpr int kDocuments = 500;
constexpr std::size_t kThumbnailBytes = 10 * 1024;

// A folder database with `kDocuments` single items, each with a thumbnail of
// incompressible bytes; with gaps, the items are numbered 2, 4, 6, ...
void FillFolder(const std::string& folder, bool withGaps) {
    CopyTemplate(folder);
    SqlConnection db;
    db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
    SqlTransaction transaction(db);
    transaction.Begin();
    std::mt19937 random(7);
    SqlBlob picture(kThumbnailBytes);
    for (int document = 1; document <= kDocuments; ++document) {
        const int itemNo = withGaps ? document * 2 : document;
        for (auto& byte : picture)
            byte = static_cast<std::uint8_t>(random());
        db.Execute("INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt) VALUES(?, ?, 'jpg')",
                   {itemNo, "document " + std::to_string(document) + ".jpg"});
        db.Execute(
            "INSERT INTO ThumbMST(ItemNo, ThumbSizeX, ThumbSizeY, ThumbData) "
            "VALUES(?, 96, 128, ?)",
            {itemNo, picture});
        db.Execute("INSERT INTO CommentMST VALUES(?, 'a comment')", {itemNo});
    }
    transaction.Commit();
}

void BM_DeriveKey(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DatabaseKey::Derive("benchmark password"));
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond);

void BM_OpenAndCloseFolder(benchmark::State& state) {
    ScratchFolder scratch;
    CopyTemplate(scratch.path());
    FolderDbKey();  // derived once per run, before the first open
    CFolderDB db;
    for (auto _ : state) {
        if (db.OpenFolder(scratch.path(), 0) != 0 || db.CloseFolder() != 0) {
            state.SkipWithError("open failed");
        }
    }
}
BENCHMARK(BM_OpenAndCloseFolder)->Unit(benchmark::kMicrosecond);

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

void BM_CompactFolder(benchmark::State& state) {
    const bool withGaps = state.range(0) != 0;
    ScratchFolder scratch;
    const std::string prepared = platform::JoinPath(scratch.path(), "prepared");
    const std::string folder = platform::JoinPath(scratch.path(), "folder");
    std::filesystem::create_directory(prepared);
    std::filesystem::create_directory(folder);
    FillFolder(prepared, withGaps);
    const std::string bytes = platform::ReadFileBytes(DatabaseOf(prepared)).value_or("");
    CFolderDB db;
    std::int64_t exported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::WriteFileAtomically(DatabaseOf(folder), bytes);
        const ino_t before = InodeOf(DatabaseOf(folder));
        state.ResumeTiming();
        if (db.CompactFolder(folder) != 0) state.SkipWithError("compaction failed");
        state.PauseTiming();
        if (InodeOf(DatabaseOf(folder)) != before) ++exported;
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    // The share of the runs that exported the database (1 with gaps, 0 dense).
    state.counters["exported"] =
        static_cast<double>(exported) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompactFolder)->ArgName("gaps")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer: the same file copied as `cp` copies it (the standard library's
// file copy), then flushed to disk as the compaction flushes its files.
void BM_CopyFolderDatabase(benchmark::State& state) {
    ScratchFolder scratch;
    FillFolder(scratch.path(), false);
    const std::string copy = platform::JoinPath(scratch.path(), "copy.mdb");
    for (auto _ : state) {
        std::filesystem::copy_file(DatabaseOf(scratch.path()), copy,
                                   std::filesystem::copy_options::overwrite_existing);
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) state.SkipWithError("copy failed");
        if (fd >= 0) ::close(fd);
    }
}
BENCHMARK(BM_CopyFolderDatabase)->Unit(benchmark::kMillisecond);

const bool comparedDense =
    ComparePeer({.ours = "BM_CompactFolder/gaps:0", .peer = "BM_CopyFolderDatabase", .goal = 1.5});
const bool comparedFull =
    ComparePeer({.ours = "BM_CompactFolder/gaps:1", .peer = "BM_CopyFolderDatabase"});

}  // namespace
