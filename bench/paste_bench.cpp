// Pasting 100 documents (50 stacks of 5 pages and 50 single items, 300
// colour JPEG pages) from another folder into an empty one: the page files
// copied (never over a file, each flushed with its folder), the rows copied
// with their thumbnails and placed anew, and the pane filled again; against
// `cp` of the same files into an empty folder, and `cp` followed by `sync`
// of the copies (the same durability). The file copies alone, as the paste
// makes them, show how much of the rest the rows take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/profile_store.h"
#include "app/document/document_files.h"
#include "app/document/document_paste.h"
#include "app/document/fb3_doc.h"
#include "bench/a4_pages.h"
#include "bench/cp_peer.h"
#include "bench/gui_application.h"
#include "bench/peer_comparison.h"
#include "bench/scratch_folder.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"
#include "store/sql_transaction.h"
#include "tests/app/document_fakes.h"
#include "tests/support/recording_prompter.h"

namespace {

constexpr int kStacks = 50;
constexpr int kStackPages = 5;
constexpr int kItems = 50;

std::string PageName(int itemNo) {
    return "頁 " + std::to_string(itemNo) + ".jpg";
}

std::string ItemStatement(int itemNo, int stackNo, int pageNo) {
    const std::string stack = stackNo == 0 ? "NULL" : std::to_string(stackNo);
    const std::string page = stackNo == 0 ? "NULL" : std::to_string(pageNo);
    return "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, StackNo, PageNo) VALUES(" +
           std::to_string(itemNo) + ", '" + PageName(itemNo) + "', 'jpg', 3, " + stack + ", " +
           page + ")";
}

// A stored thumbnail of a realistic size.
std::string ThumbStatement(int itemNo) {
    return "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
           "VALUES(" +
           std::to_string(itemNo) + ", 45000.5, 96, 136, zeroblob(8000))";
}

// The source folder: the rows, a page file for each item, and the clipboard
// references to its documents.
struct SourceFolder {
    SourceFolder() {
        EnsureGuiApplication();
        CopyTemplate(folder.path());
        const std::string page = A4Pages::Get().Path("jpeg", 100);
        pageBytes = std::filesystem::file_size(page);
        std::vector<std::string> rows;
        int itemNo = 0;
        for (int s = 1; s <= kStacks; ++s) {
            const std::string title = "書類 " + std::to_string(s);
            rows.push_back("INSERT INTO StackMST(StackNo, StackTitle, CurPageNo) VALUES(" +
                           std::to_string(s) + ", '" + title + "', 1)");
            references.push_back({folder.path() + "/", true, title, {}});
            for (int p = 1; p <= kStackPages; ++p) {
                rows.push_back(ItemStatement(++itemNo, s, p));
                rows.push_back(ThumbStatement(itemNo));
            }
        }
        for (int i = 0; i < kItems; ++i) {
            rows.push_back(ItemStatement(++itemNo, 0, 0));
            rows.push_back(ThumbStatement(itemNo));
            references.push_back(
                {folder.path() + "/", false, "頁 " + std::to_string(itemNo), "jpg"});
        }
        for (int n = 1; n <= itemNo; ++n) {
            files.push_back(platform::JoinPath(folder.path(), PageName(n)));
            std::filesystem::copy_file(page, files.back());
        }
        SqlConnection db;
        db.Open(DatabaseOf(folder.path()), FolderDbKey(), SqlOpenMode::ReadWrite);
        SqlTransaction transaction(db);
        transaction.Begin();
        for (const std::string& row : rows)
            db.Execute(row, {});
        transaction.Commit();
    }
    ScratchFolder folder;
    std::vector<clipboard_block::DocumentReference> references;
    std::vector<std::string> files;
    std::uintmax_t pageBytes = 0;
};

// An empty document folder, made current and shown by a document whose
// windows are faked.
struct Target {
    Target() {
        CopyTemplate(folder.path());
        document.SetWindows(&windows);
        document.MakeListForThumbView(folder.path() + "/", true);
    }
    testing_support::RecordingPrompterScope prompts;
    ScratchFolder folder;
    ScratchFolder settings;
    ProfileStore profile{settings.path() + "/MortenaB.conf"};
    testing_support::FakeWindows windows;
    testing_support::FakeImport import;
    CFB3Doc document{profile, import};
};

void BM_Paste100Documents300Pages(benchmark::State& state) {
    SourceFolder source;
    std::unique_ptr<Target> target;
    for (auto _ : state) {
        state.PauseTiming();
        target.reset();
        target = std::make_unique<Target>();
        state.ResumeTiming();
        const DocumentPaste::Result result =
            DocumentPaste(target->document).Paste(target->folder.path(), source.references);
        if (result != DocumentPaste::Result::Done || !target->prompts.prompter.shown.empty() ||
            target->document.Holder().GetSize() != kStacks + kItems) {
            state.SkipWithError("the paste did not paste everything");
            break;
        }
    }
    state.counters["page_kB"] = static_cast<double>(source.pageBytes) / 1024;
}
BENCHMARK(BM_Paste100Documents300Pages)->Unit(benchmark::kMillisecond);

// The page files alone, copied as the paste copies them.
void BM_PasteFileCopiesAlone(benchmark::State& state) {
    SourceFolder source;
    std::unique_ptr<ScratchFolder> target;
    for (auto _ : state) {
        state.PauseTiming();
        target.reset();
        target = std::make_unique<ScratchFolder>();
        TransferredFiles files;
        for (const std::string& file : source.files) {
            files.sources.push_back(file);
            files.copies.push_back(platform::JoinPath(target->path(), platform::FileNameOf(file)));
        }
        state.ResumeTiming();
        if (CopyAllOrNone(files)) {
            state.SkipWithError("a copy failed");
            break;
        }
    }
}
BENCHMARK(BM_PasteFileCopiesAlone)->Unit(benchmark::kMillisecond);

void BM_CpPeer(benchmark::State& state) {
    const SourceFolder source;
    TimeCpPeer(state, source.files, false);
}
BENCHMARK(BM_CpPeer)->Unit(benchmark::kMillisecond);

void BM_CpSyncPeer(benchmark::State& state) {
    const SourceFolder source;
    TimeCpPeer(state, source.files, true);
}
BENCHMARK(BM_CpSyncPeer)->Unit(benchmark::kMillisecond);

const bool comparedWithCp =
    ComparePeer({.ours = "BM_Paste100Documents300Pages", .peer = "BM_CpPeer"});
const bool comparedWithFlushedCp =
    ComparePeer({.ours = "BM_Paste100Documents300Pages", .peer = "BM_CpSyncPeer"});
const bool filesAgainstFlushedCp =
    ComparePeer({.ours = "BM_PasteFileCopiesAlone", .peer = "BM_CpSyncPeer"});

}  // namespace
