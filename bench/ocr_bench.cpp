// Recognising an A4 page of 34 Japanese lines at 300 dpi, as a grey PNG and
// as a 1-bit G4 TIFF: the engine's first page (Tesseract's start included)
// and its warm pages, against the tesseract command on the same file with
// one thread; then 8 pages in 8 processes at once, the engine's against the
// command's with one thread each and with its own threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "bench/ocr_pages.h"
#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "ocr/ocr_engine.h"

namespace {

constexpr int kProcesses = 8;

// OMP_THREAD_LIMIT for the programs started while it lives (nothing: unset).
class ThreadLimit {
public:
    explicit ThreadLimit(const char* value) {
        if (value != nullptr)
            ::setenv("OMP_THREAD_LIMIT", value, 1);
        else
            ::unsetenv("OMP_THREAD_LIMIT");
    }
    ~ThreadLimit() { ::unsetenv("OMP_THREAD_LIMIT"); }
};

bool Recognise(ocr::OcrEngine& engine, const std::string& path) {
    return engine.SetImageFile(path) == 0 && engine.Recognize() == 0 && !engine.GetText().empty();
}

std::vector<std::string> CommandArguments(const std::string& kind, int n) {
    const OcrPages& pages = OcrPages::Get();
    return {"tesseract", pages.Path(kind), pages.Path("out" + std::to_string(n)), "-l", "jpn"};
}

void BM_EngineFirstPage(benchmark::State& state, const std::string& kind) {
    const std::string path = OcrPages::Get().Path(kind);
    for (auto _ : state) {
        ocr::OcrEngine engine;
        if (!Recognise(engine, path)) state.SkipWithError("recognition failed");
    }
}

void BM_EngineWarmPage(benchmark::State& state, const std::string& kind) {
    const std::string path = OcrPages::Get().Path(kind);
    ocr::OcrEngine engine;
    if (!Recognise(engine, path)) state.SkipWithError("recognition failed");
    for (auto _ : state) {
        if (!Recognise(engine, path)) state.SkipWithError("recognition failed");
    }
}

void BM_TesseractCommand(benchmark::State& state, const std::string& kind) {
    const ThreadLimit oneThread("1");
    for (auto _ : state) {
        if (!RunPeerProgram(CommandArguments(kind, 0))) state.SkipWithError("tesseract failed");
    }
}

// Each kind of page for each single-page benchmark, with its iterations.
const bool registered = [] {
    for (const std::string kind : {"png", "g4"}) {
        const auto add = [&](const char* name,
                             void (*function)(benchmark::State&, const std::string&),
                             int iterations) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + kind).c_str(), function, kind)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
        };
        add("BM_EngineFirstPage", BM_EngineFirstPage, 2);
        add("BM_EngineWarmPage", BM_EngineWarmPage, 3);
        add("BM_TesseractCommand", BM_TesseractCommand, 2);
    }
    return true;
}();

// Starts kProcesses programs at once and waits for all of them.
void RunAtOnce(benchmark::State& state,
               const std::function<std::vector<std::string>(int)>& arguments) {
    for (auto _ : state) {
        std::vector<pid_t> children;
        for (int n = 0; n < kProcesses; ++n)
            children.push_back(StartPeerProgram(arguments(n)));
        bool allDone = true;
        for (pid_t child : children)
            allDone = WaitPeerProgram(child) && allDone;
        if (!allDone) state.SkipWithError("a recognition failed");
    }
}

void BM_EightEngineProcesses(benchmark::State& state) {
    const ThreadLimit unlimited(nullptr);
    RunAtOnce(state, [](int) {
        return std::vector<std::string>{MB_OCR_PAGE_CHILD, OcrPages::Get().Path("png")};
    });
}
BENCHMARK(BM_EightEngineProcesses)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_EightCommandsOneThread(benchmark::State& state) {
    const ThreadLimit oneThread("1");
    RunAtOnce(state, [](int n) { return CommandArguments("png", n); });
}
BENCHMARK(BM_EightCommandsOneThread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_EightCommandsOwnThreads(benchmark::State& state) {
    const ThreadLimit unlimited(nullptr);
    RunAtOnce(state, [](int n) { return CommandArguments("png", n); });
}
BENCHMARK(BM_EightCommandsOwnThreads)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

const bool compared[] = {
    ComparePeer({.ours = "BM_EngineFirstPage/png", .peer = "BM_TesseractCommand/png", .goal = 1.1}),
    ComparePeer({.ours = "BM_EngineFirstPage/g4", .peer = "BM_TesseractCommand/g4", .goal = 1.1}),
    ComparePeer({.ours = "BM_EngineWarmPage/png", .peer = "BM_TesseractCommand/png"}),
    ComparePeer({.ours = "BM_EngineWarmPage/g4", .peer = "BM_TesseractCommand/g4"}),
    ComparePeer({.ours = "BM_EightEngineProcesses", .peer = "BM_EightCommandsOneThread"}),
    ComparePeer({.ours = "BM_EightCommandsOwnThreads", .peer = "BM_EightCommandsOneThread"}),
};

}  // namespace
