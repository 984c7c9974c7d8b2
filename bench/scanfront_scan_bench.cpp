// The scanner front end's immediate scan (mode -100, pages binarised, the
// feeder) of ten pages at 300 dpi grey over 200 x 200 mm from SANE's test
// backend, through the TWAIN library and its SANE manager, into an owner
// that only frees the blocks; against the same work done on the TWAIN
// library directly (the same settings, reads and binarisation) in the same
// run.
//
// Where the time goes: the counters split each page into its transfer (from
// the last delivery to the binarisation; the first page's also holds
// opening the source and setting the conditions, counted apart), its
// binarisation by the TWAIN library, and its delivery (from the
// binarisation's end to the owner's receipt: the resolution check and the
// message). The front end's own share is the delivery and the loop around
// the transfer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/freeing_owner.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "bench/sane_test_backend.h"
#include "platform/global_block.h"
#include "platform/private_profile.h"
#include "scanfront/owner_window.h"
#include "scanfront/page_delivery.h"
#include "scanfront/scan_entry.h"
#include "scanfront/scan_state.h"
#include "twainport/scanner_settings_folder.h"
#include "twainport/twain_port.h"

namespace {

constexpr int kPages = 10;
const char kSource[] = "Noname frontend-tester";
// The main program's option flags: bottom-up rows.
constexpr int kOptionFlags = 0x40;
// The immediate scan's transfer flags with those options.
constexpr unsigned kImmediateFlags = 0x12 | 0x8 | 0x40;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The time marks of the runs, kept by the binarizer and the owner.
struct Marks {
    Clock::time_point lastDelivery;
    Clock::time_point binarised;
    int pagesInRun = 0;
    int pages = 0;
    double firstTransfer = 0;
    double transfer = 0;
    double binarise = 0;
    double deliver = 0;
};
Marks marks;

int TimedBinarizer(void** out, void* dib, int dpi, int threshold, int progress, void** colorPath) {
    const Clock::time_point start = Clock::now();
    (marks.pagesInRun == 0 ? marks.firstTransfer : marks.transfer) +=
        Milliseconds(start - marks.lastDelivery);
    const int result = MakeBinaryGazou(out, dib, dpi, threshold, progress, colorPath);
    marks.binarised = Clock::now();
    marks.binarise += Milliseconds(marks.binarised - start);
    return result;
}

// Notes the time of every page the owner gets.
class TimingOwner final : public FreeingOwner {
    void Received(std::intptr_t code) override {
        if (code != scanfront::ScanMsgPage) return;
        marks.lastDelivery = Clock::now();
        marks.deliver += Milliseconds(marks.lastDelivery - marks.binarised);
        ++marks.pagesInRun;
        ++marks.pages;
    }
};

void Write(const char* section, const char* key, const char* value) {
    const std::string ini =
        *twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni);
    platform::profile::WriteString(section, key, value, ini);
}

// The program's application object over a private HOME, SANE's test backend
// alone, the test device chosen and registered (listed once), and the
// conditions the panel saved: the feeder, 300 dpi, grey.
void SetUp() {
    static const bool done = [] {
        Application();
        UseSaneTestBackend(MB_TWAINDSM_LIBRARY);
        Write("SCANNER SET", "SCANNER TYPE", "1");
        Write("Current Source Sec", "SourceName", kSource);
        Write("CTL PANEL", "ADF", "1");
        Write("CTL PANEL", "SCAN DPI", "300");
        Write("CTL PANEL", "SCANTYPE COMBOX INDEX", "1");
        int parent = 0;
        void* list = nullptr;
        GetTwainSource(&parent, &list);
        GlobalBlockFree(list);
        return true;
    }();
    (void)done;
}

void BM_ImmediateScanTenPages(benchmark::State& state) {
    SetUp();
    TimingOwner owner;
    const scanfront::ScopedOwnerWindow install(owner);
    scanfront::InstallBinarizer(&TimedBinarizer);
    marks = {};
    int window = 0;
    for (auto _ : state) {
        scanfront::CurrentScanState().scanType = 0;
        scanfront::CurrentScanState().optionFlags = kOptionFlags;
        marks.pagesInRun = 0;
        marks.lastDelivery = Clock::now();
        const int result = scanfront::ReadScanner({&window, nullptr, "", -100, 15});
        if (result != 1 || marks.pagesInRun != kPages) {
            state.SkipWithError("the immediate scan did not deliver ten pages");
            break;
        }
    }
    scanfront::InstallBinarizer(nullptr);
    const double runs = static_cast<double>(state.iterations());
    const double later = runs * (kPages - 1);
    state.counters["first_transfer_ms"] = marks.firstTransfer / runs;
    state.counters["transfer_ms/page"] = marks.transfer / later;
    state.counters["binarise_ms/page"] = marks.binarise / (runs * kPages);
    state.counters["deliver_ms/page"] = marks.deliver / (runs * kPages);
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_ImmediateScanTenPages)->Unit(benchmark::kMillisecond);

// The same on the TWAIN library alone: open, the same settings, ten reads
// with the same flags, each page binarised and freed.
int TenPagesOnTheLibrary() {
    int window = 0;
    if (OpenTwain(&window, kSource) != 1) return 0;
    TwainPortTestState tested{};
    int pages = 0;
    if (TestTwain(nullptr, kSource, &tested, 2) >= 1 && SetTwainDPI(300) == 1 &&
        SetTwainLayout(0, 0, 2000, 2000) == 1 && SetTwainADF(1, 0) == 1 &&
        SetTwainColorType(2) == 1) {
        int result = 2;
        while (result == 2) {
            void* page = nullptr;
            result = ReadTwain(nullptr, &page, kImmediateFlags);
            void* binary = nullptr;
            void* colorPath = nullptr;
            if (page != nullptr && MakeBinaryGazou(&binary, page, 300, 0, 1, &colorPath) != 0)
                ++pages;
            GlobalBlockFree(colorPath);
            GlobalBlockFree(binary);
            GlobalBlockFree(page);
        }
    }
    CloseTwain();
    return pages;
}

void BM_TwainLibraryTenPages(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        if (TenPagesOnTheLibrary() != kPages) {
            state.SkipWithError("the TWAIN library did not read ten pages");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_TwainLibraryTenPages)->Unit(benchmark::kMillisecond);

const bool kCompared = ComparePeer(
    {.ours = "BM_ImmediateScanTenPages", .peer = "BM_TwainLibraryTenPages", .goal = 1.1});

}  // namespace
