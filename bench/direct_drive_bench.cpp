// The direct-drive page read over the test library: ten A4 pages at 300 dpi
// read through the loader next to the library's own entries called directly,
// and the longest gap between processed events during the feeder's pause
// after a page.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "platform/global_block.h"
#include "scanfront/special_scanner.h"

namespace {

const std::string kFolder = DIRECT_DRIVE_FOLDER "/";
constexpr int kPages = 10;
// A4 at 300 dpi in pixels.
constexpr TwainPortRect kA4{0, 0, 2480, 3508};

scanfront::DirectPageRequest A4Request() {
    scanfront::DirectPageRequest request;
    request.area = kA4;
    request.resolution = 300;
    request.flags = 0x12;
    return request;
}

// Reports the seconds per page.
void CountPages(benchmark::State& state) {
    state.counters["per_page_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPages,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The library's entries called in the loader's order, without the loader.
void LibraryAlone(benchmark::State& state) {
    void* library = dlopen((kFolder + "ddtest1.so").c_str(), RTLD_NOW);
    using Open = short (*)(short, void*);
    using Plain = short (*)();
    using SetUp = short (*)(short, const int*, short, short);
    using Read = short (*)(void*, void**, int, int);
    const auto open = reinterpret_cast<Open>(dlsym(library, "DirectDriveOpen"));
    const auto ready = reinterpret_cast<Plain>(dlsym(library, "DirectDriveReady"));
    const auto close = reinterpret_cast<Plain>(dlsym(library, "DirectDriveClose"));
    const auto setUp = reinterpret_cast<SetUp>(dlsym(library, "DirectDriveSetUp"));
    const auto read = reinterpret_cast<Read>(dlsym(library, "DirectDriveReadPage"));
    const int area[4] = {kA4.left, kA4.top, kA4.right, kA4.bottom};
    for (auto _ : state) {
        for (int page = 0; page < kPages; ++page) {
            void* block = nullptr;
            open(1001, nullptr);
            setUp(0, area, 300, 0);
            ready();
            read(nullptr, &block, 0x12, 0);
            close();
            GlobalBlockFree(block);
        }
    }
    CountPages(state);
    dlclose(library);
}
BENCHMARK(LibraryAlone)->Unit(benchmark::kMillisecond);

void ThroughTheLoader(benchmark::State& state) {
    scanfront::CSpecialScanner scanner(kFolder);
    if (!scanner.Load({"section", "ddtest1.dll", 1001}, nullptr)) {
        state.SkipWithError("the test library did not load");
        return;
    }
    const scanfront::DirectPageRequest request = A4Request();
    for (auto _ : state) {
        for (int page = 0; page < kPages; ++page) {
            void* block = nullptr;
            scanner.ReadPage(request, &block);
            GlobalBlockFree(block);
        }
    }
    CountPages(state);
}
BENCHMARK(ThroughTheLoader)->Unit(benchmark::kMillisecond);

// One feeder page: the longest time between two runs of a 1 ms timer while
// the loader pauses after the page.
void FeederPauseEventGap(benchmark::State& state) {
    int argc = 1;
    char name[] = "direct_drive_bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    scanfront::CSpecialScanner scanner(kFolder);
    if (!scanner.Load({"section", "ddtest1.dll", 1001}, nullptr)) {
        state.SkipWithError("the test library did not load");
        return;
    }
    scanfront::DirectPageRequest request = A4Request();
    request.feederOn = true;
    qint64 longestGap = 0;
    for (auto _ : state) {
        QElapsedTimer sinceLast;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceLast.restart()); });
        ticker.start(1);
        sinceLast.start();
        void* block = nullptr;
        scanner.ReadPage(request, &block);
        GlobalBlockFree(block);
    }
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
}
BENCHMARK(FeederPauseEventGap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
