// The search over a desktop of 2,000 Japanese text documents in 20 folders,
// registered through the folder store: a new search for one exact term in
// the documents' text against `grep -F -r -l` over the same desktop as a
// process, the cost per folder of attaching its database read-only (raw key,
// no key derivation) and detaching it, and a narrowing of a broader search
// to the term.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/core/app_folders.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "bench/scratch_folder.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "search/full_text_search.h"
#include "search/search_database_file.h"
#include "search/search_db.h"
#include "store/folder_db.h"
#include "store/folder_db_key.h"
#include "store/known_folders.h"
#include "store/result_codes.h"
#include "store/sql_connection.h"

namespace {

constexpr int kFolders = 20;
constexpr int kDocumentsPerFolder = 100;
constexpr std::size_t kDocumentBytes = 6 << 10;
// The term is in every 25th document; the broader term of the narrowing in
// every 5th (those with the term among them).
constexpr int kTermEvery = 25;
constexpr int kBroadEvery = 5;
constexpr const char* kTerm = "請求書番号";
constexpr const char* kBroadTerm = "支払期日";

// Lines of Japanese and ASCII words, none of them either term.
std::string JapaneseLines(std::size_t bytes, int seed) {
    static const std::vector<std::string> words = {"今月の", "報告",   "会議", "資料", "file",
                                                   "データ", "見積書", "東京", "2026", "予算",
                                                   "請求",   "番号",   "支払", "期日"};
    std::string text;
    for (std::size_t n = static_cast<std::size_t>(seed); text.size() < bytes; ++n) {
        text += words[(n * 7 + n / 10) % words.size()];
        if (n % 12 == 11) text += "\n";
    }
    return text;
}

std::string DocumentText(int number) {
    std::string text = JapaneseLines(kDocumentBytes, number);
    if (number % kBroadEvery == 0) text += kBroadTerm;
    if (number % kTermEvery == 0) text += kTerm;
    return text + "\n";
}

bool AddDocument(CFolderDB& db, const std::string& folder, int number) {
    ItemInfo item;
    item.Title = "文書" + std::to_string(number);
    item.ItemExt = "txt";
    item.FullTextLevel = 3;
    return db.RegisterItem(item) == fdb::kOk &&
           platform::WriteFileAtomically(platform::JoinPath(folder, item.Title + ".txt"),
                                         DocumentText(number));
}

// The desktop, made once per run, with the program and data folders of
// this run.
class Desktop {
public:
    Desktop() {
        ::setenv("XDG_DATA_HOME", platform::JoinPath(home_.path(), "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", platform::JoinPath(home_.path(), "config").c_str(), 1);
        InitAppFolders(platform::JoinPath(platform::JoinPath(MB_BENCH_PROGRAM_FOLDER, "../.."),
                                          "bin/mortenab"));
        SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
        const std::string templates = platform::JoinPath(MB_BENCH_PROGRAM_FOLDER, "db");
        for (int f = 0; f < kFolders && ready_; ++f) {
            const std::string folder =
                platform::JoinPath(root_.path(), "フォルダ " + std::to_string(f + 1));
            CFolderDB db;
            ready_ = ::mkdir(folder.c_str(), 0755) == 0 &&
                     db.InitFolder(templates, folder) == fdb::kOk &&
                     db.OpenFolder(folder, 0) == fdb::kOk;
            for (int d = 0; d < kDocumentsPerFolder && ready_; ++d)
                ready_ = AddDocument(db, folder, f * kDocumentsPerFolder + d + 1);
            folders_.push_back(folder);
        }
    }
    bool ready() const { return ready_; }
    const std::string& root() const { return root_.path(); }
    const std::vector<std::string>& folders() const { return folders_; }

private:
    ScratchFolder home_;
    ScratchFolder root_;
    std::vector<std::string> folders_;
    bool ready_ = true;
};

const Desktop& TheDesktop() {
    static const Desktop desktop;
    return desktop;
}

constexpr int Expected(int every) {
    return kFolders * kDocumentsPerFolder / every;
}

bool Search(search::CSearchDB& db, const char* term, bool narrow) {
    const std::vector<std::string> terms = {term};
    return db.SetStringCondition(search::target::kText, terms, search::kMatchAnywhere, false) &&
           (narrow ? db.NarrowSearch(TheDesktop().root(), true)
                   : db.NewSearch(TheDesktop().root(), true));
}

// Opens the search database of the desktop; false, the benchmark skipped,
// when it cannot.
bool OpenOnDesktop(benchmark::State& state, search::CSearchDB& db) {
    if (TheDesktop().ready() && db.Open(TheDesktop().root())) return true;
    state.SkipWithError(("cannot open: " + db.LastError()).c_str());
    return false;
}

void BM_NewSearch(benchmark::State& state) {
    search::CSearchDB db;
    if (!OpenOnDesktop(state, db)) return;
    for (auto _ : state) {
        if (!Search(db, kTerm, false) || db.GetHitCount() != Expected(kTermEvery)) {
            state.SkipWithError(("wrong search: " + db.LastError()).c_str());
            return;
        }
    }
    state.counters["hits"] = db.GetHitCount();
}
BENCHMARK(BM_NewSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The processor time of the ended child processes, in seconds.
double ChildrenCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The same files, as `grep` lists those holding the term; its list goes to
// nowhere.
void BM_Grep(benchmark::State& state) {
    if (!TheDesktop().ready()) {
        state.SkipWithError("no desktop");
        return;
    }
    const double before = ChildrenCpuSeconds();
    for (auto _ : state) {
        if (!RunPeerProgram({"grep", "-F", "-r", "-l", kTerm, TheDesktop().root()}, true)) {
            state.SkipWithError("grep failed");
            return;
        }
    }
    state.counters["grep_cpu"] =
        benchmark::Counter(ChildrenCpuSeconds() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Grep)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each folder's database attached read-only, read once and detached.
void BM_AttachDetachPerFolder(benchmark::State& state) {
    SqlConnection search;
    if (!TheDesktop().ready() ||
        OpenSearchDatabase(TheDesktop().root(), search).outcome == SearchDatabaseOutcome::Failed) {
        state.SkipWithError("cannot open the search database");
        return;
    }
    const DatabaseKey& key = FolderDbKey();
    SqlRows rows;
    for (auto _ : state) {
        for (const std::string& folder : TheDesktop().folders()) {
            if (!search.AttachReadOnly(platform::JoinPath(folder, "info.mdb"), "fdb", key) ||
                !search.Query("SELECT count(*) FROM fdb.ItemMST", {}, rows) ||
                !search.Detach("fdb")) {
                state.SkipWithError(search.LastError().Description.c_str());
                return;
            }
        }
    }
    state.counters["per_folder"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kFolders),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AttachDetachPerFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new search for the broader term (not timed), then its narrowing to the
// term.
void BM_Narrowing(benchmark::State& state) {
    search::CSearchDB db;
    if (!OpenOnDesktop(state, db)) return;
    for (auto _ : state) {
        state.PauseTiming();
        const bool broad =
            Search(db, kBroadTerm, false) && db.GetHitCount() == Expected(kBroadEvery);
        state.ResumeTiming();
        if (!broad || !Search(db, kTerm, true) || db.GetHitCount() != Expected(kTermEvery)) {
            state.SkipWithError(("wrong search: " + db.LastError()).c_str());
            return;
        }
    }
}
BENCHMARK(BM_Narrowing)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool compared = ComparePeer({.ours = "BM_NewSearch", .peer = "BM_Grep", .goal = 1.5});

}  // namespace
