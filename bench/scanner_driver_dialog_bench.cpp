// Opening the scanner driver dialog over SANE's test backend, from its
// construction (which lists the sources through the TWAIN library and its
// SANE manager, and reads the settings) until it is shown and painted, then
// closing it; against the listing alone in the same run. Aim: the opening
// under 100 ms.
#include <benchmark/benchmark.h>

#include <QListWidget>
#include <string>

#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "bench/sane_test_backend.h"
#include "platform/global_block.h"
#include "scanfront/scanner_driver_dlg.h"
#include "twainport/scanner_settings_folder.h"
#include "twainport/twain_port.h"

namespace {

const char kSource[] = "Noname frontend-tester";

// The program's application object over a private HOME and SANE's test
// backend alone, with the test device as the default source.
void SetUp() {
    static const bool done = [] {
        Application();
        UseSaneTestBackend(MB_TWAINDSM_LIBRARY);
        SetTwainDefSource(kSource);
        return true;
    }();
    (void)done;
}

scanfront::ScannerDriverChoice Choice() {
    return scanfront::ScannerDriverChoice(
        scanfront::ScannerSettings::InSettingsFolder(),
        twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr).value_or(""),
        scanfront::ScanFrontFolder());
}

void BM_DriverDialogOpening(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        scanfront::CScannerDriverDlg dialog(Choice(), nullptr);
        dialog.show();
        dialog.repaint();
        const auto* list = dialog.findChild<QListWidget*>("c1021");
        if (list == nullptr || list->count() != 2) {
            state.SkipWithError("the dialog did not list the two test devices");
            break;
        }
        dialog.reject();
    }
}
BENCHMARK(BM_DriverDialogOpening)->Unit(benchmark::kMillisecond);

// The listing the opening makes: the TWAIN library opens its SANE manager,
// lists the sources and closes it.
void BM_ListSources(benchmark::State& state) {
    SetUp();
    int window = 0;
    for (auto _ : state) {
        void* list = nullptr;
        const int count = GetTwainSource(&window, &list);
        GlobalBlockFree(list);
        if (count != 2) {
            state.SkipWithError("the manager did not list the two test devices");
            break;
        }
    }
}
BENCHMARK(BM_ListSources)->Unit(benchmark::kMillisecond);

const bool kCompared =
    ComparePeer({.ours = "BM_DriverDialogOpening", .peer = "BM_ListSources", .goalSeconds = 0.1});

}  // namespace
