// Commands on the documents of the main window's thumbnail pane (offscreen
// or on the X server QT_QPA_PLATFORM names): deleting 200 selected
// documents to the trash (the page files moved to the trash, the rows
// removed, the pane laid out again) against `mv` of the same files into the
// same trash folder in one process; and all pages out of a document of 200
// pages. Each command lays the pane out once ("layouts" counts the
// re-flows of one command).
#include <benchmark/benchmark.h>

#include <QFile>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/browser_window.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "platform/atomic_file.h"
#include "platform/private_messages.h"
#include "store/item_holder.h"
#include "store/sql_transaction.h"
#include "tests/support/recording_prompter.h"

namespace {

constexpr int kElements = 200;
// About the size of a scanned A4 page stored as G4 TIFF.
constexpr std::size_t kPageBytes = 120 * 1024;

const bool comparedDelete =
    ComparePeer({.ours = "BM_Delete200DocumentsToTrash", .peer = "BM_Mv200FilesToTrash"});

std::string PageTitle(int number) {
    return "請求書 " + std::to_string(number);
}

Browser& TheBrowser() {
    static auto* browser = new Browser([](const std::string& folder) { CopyTemplate(folder); });
    return *browser;
}

std::string Trash() {
    return platform::JoinPath(std::getenv("XDG_DATA_HOME"), "Trash");
}

// The folder holds `kElements` single items with their page files, or one
// stack of `kElements` pages; shown in the pane, every cell selected.
void Refill(Browser& browser, bool stack) {
    CFB3Doc& document = browser.Document();
    document.CloseCurrentFolder();
    std::filesystem::remove_all(Trash());
    const std::string folder = browser.Big();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    CopyTemplate(folder);
    {
        SqlConnection db;
        db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadWrite);
        SqlTransaction transaction(db);
        transaction.Begin();
        if (stack) {
            db.Execute(
                "INSERT INTO StackMST(StackNo, StackTitle, CurPageNo, StackPosX, StackPosY) "
                "VALUES(1, '請求書', 1, 200, 60)");
        }
        for (int n = 1; n <= kElements; ++n) {
            db.Execute(
                "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, TextExt, StackNo, "
                "PageNo) VALUES(?, ?, 'tif', 2, '', ?, ?)",
                {n, PageTitle(n) + ".tif", stack ? SqlValue(1) : SqlValue(nullptr),
                 stack ? SqlValue(n) : SqlValue(nullptr)});
            if (!stack &&
                !platform::WriteFileAtomically(platform::JoinPath(folder, PageTitle(n) + ".tif"),
                                               std::string(kPageBytes, 'p')))
                std::abort();
        }
        transaction.Commit();
    }
    if (!document.SelectFolder(folder, false)) std::abort();
    document.MakeListForThumbView(folder + "/", true);
    if (browser.Cells() != (stack ? 1 : kElements)) std::abort();
    platform::SendPrivateMessage(&browser.Pane(), WM_THUMB_SELECT_ALL);
}

// Counts the pane's layouts (each reports the count of its cells) while it
// lives.
class Layouts {
public:
    explicit Layouts(CThumbnailPane& pane)
        : connection_(
              QObject::connect(&pane, &CThumbnailPane::countReported, [this](int) { ++count; })) {}
    ~Layouts() { QObject::disconnect(connection_); }
    Layouts(const Layouts&) = delete;
    Layouts& operator=(const Layouts&) = delete;

    int count = 0;

private:
    QMetaObject::Connection connection_;
};

void BM_Delete200DocumentsToTrash(benchmark::State& state) {
    Browser& browser = TheBrowser();
    testing_support::RecordingPrompterScope prompts;
    Layouts layouts(browser.Pane());
    for (auto _ : state) {
        state.PauseTiming();
        Refill(browser, false);
        layouts.count = 0;
        state.ResumeTiming();
        platform::SendPrivateMessage(&browser.Pane(), WM_THUMB_DELETE);
        if (browser.Cells() != 0 || prompts.prompter.shown.size() != 1) {
            state.SkipWithError("not every document deleted");
            return;
        }
        prompts.prompter.shown.clear();
    }
    state.counters["layouts"] = layouts.count;
}
BENCHMARK(BM_Delete200DocumentsToTrash)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mv200FilesToTrash(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        state.PauseTiming();
        Refill(browser, false);
        const std::string files = platform::JoinPath(Trash(), "files");
        std::filesystem::create_directories(files);
        std::vector<std::string> arguments = {"mv", "-n", "-t", files};
        for (int n = 1; n <= kElements; ++n)
            arguments.push_back(platform::JoinPath(browser.Big(), PageTitle(n) + ".tif"));
        state.ResumeTiming();
        if (!RunPeerProgram(arguments)) {
            state.SkipWithError("mv failed");
            return;
        }
    }
}
BENCHMARK(BM_Mv200FilesToTrash)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AllPagesOutOf200(benchmark::State& state) {
    Browser& browser = TheBrowser();
    Layouts layouts(browser.Pane());
    for (auto _ : state) {
        state.PauseTiming();
        Refill(browser, true);
        const ObjectKey key = browser.Document().Holder().GetAt(0).Key();
        layouts.count = 0;
        state.ResumeTiming();
        platform::SendPrivateMessage(&browser.Pane(), WM_THUMB_UNSTACK_ALL, 0, 0,
                                     platform::MessageKey{key.Kind, key.Number});
        if (browser.Cells() != kElements) {
            state.SkipWithError("pages still in the document");
            return;
        }
    }
    state.counters["layouts"] = layouts.count;
}
BENCHMARK(BM_AllPagesOutOf200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
