// The main scanner dialog over SANE's test backend:
// - its opening (the source opened and tested, the pages made, the first
//   paint), against opening and testing the source alone; aim under 100 ms;
// - a colour prescan from the button to the preview painted (prescan, grey,
//   binarisation, preview), against the same prescan read on the TWAIN
//   library alone: the backend's share; the difference is the front end's;
// - one step of a drag of the scan-area tracker (the event to the repaint
//   done), against Qt's rubber band; aim under 16 ms;
// - the longest gap between processed events while an interval scan counts
//   down its 5-second start delay; aim under 50 ms.
#include <benchmark/benchmark.h>

#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "bench/frame_step.h"
#include "bench/freeing_owner.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "bench/sane_test_backend.h"
#include "platform/global_block.h"
#include "scanfront/area_tracker_overlay.h"
#include "scanfront/dialog_commands.h"
#include "scanfront/scan_conditions.h"
#include "scanfront/scan_preview.h"
#include "scanfront/scanner_dlg.h"
#include "twainport/twain_port.h"

namespace {

const char kSource[] = "Noname frontend-tester";
// The starts the test device allows in one opening.
constexpr int kStartsPerOpening = 10;

const bool compared =
    ComparePeer({.ours = "BM_DialogOpening", .peer = "BM_OpenAndTestSource", .goalSeconds = 0.1}) &&
    ComparePeer({.ours = "BM_ColourPrescan", .peer = "BM_PrescanReadOnLibrary"}) &&
    ComparePeer(
        {.ours = "BM_TrackerDragStep", .peer = "BM_PlainRubberBandStep", .goalSeconds = 0.016});

// The program's application over a private HOME and SANE's test backend
// alone, the test device registered (listed once).
QWidget& Owner() {
    static QWidget* owner = [] {
        Application();
        UseSaneTestBackend(MB_TWAINDSM_LIBRARY);
        int window = 0;
        void* list = nullptr;
        GetTwainSource(&window, &list);
        GlobalBlockFree(list);
        static FreeingOwner freeing;
        scanfront::InstallOwnerWindow(&freeing);
        return new QWidget;
    }();
    return *owner;
}

// The scan state as the entry point leaves it before the dialog.
scanfront::ScanState& EntryState() {
    scanfront::ScanState& state = scanfront::CurrentScanState();
    state = {};
    state.owner = &Owner();
    state.mode = -1;
    state.scannerType = scanfront::kScannerOwnDialog;
    state.sourceName = kSource;
    TestTwain(nullptr, kSource, &state.testState, 2);
    ReadIniForTestStatNoudo(kSource, &state.testState);
    return state;
}

void BM_DialogOpening(benchmark::State& state) {
    QWidget& owner = Owner();
    for (auto _ : state) {
        scanfront::CScannerDlg dialog(EntryState(), &owner, &owner);
        if (!dialog.Open()) {
            state.SkipWithError("the source did not open");
            break;
        }
        dialog.show();
        dialog.repaint();
        dialog.reject();
    }
}
BENCHMARK(BM_DialogOpening)->Unit(benchmark::kMillisecond);

void BM_OpenAndTestSource(benchmark::State& state) {
    QWidget& owner = Owner();
    for (auto _ : state) {
        scanfront::ScanState& scan = EntryState();
        twainport::TwainTestState fresh{};
        if (OpenTwain(&owner, kSource) != 1 || TestTwain(&owner, kSource, &fresh, 3) != 1) {
            state.SkipWithError("the source did not open");
            break;
        }
        (void)scan;
        CloseTwain();
    }
}
BENCHMARK(BM_OpenAndTestSource)->Unit(benchmark::kMillisecond);

// The prescans of one opening of the dialog, the device allowing ten starts.
void BM_ColourPrescan(benchmark::State& state) {
    QWidget& owner = Owner();
    scanfront::CScannerDlg dialog(EntryState(), &owner, &owner);
    dialog.Open();
    dialog.show();
    for (auto _ : state) {
        dialog.RunCommand(scanfront::kPrescanCommand);
        dialog.preview()->repaint();
        if (dialog.previews().Get(scanfront::PreviewImages::Colour) == nullptr) {
            state.SkipWithError("the prescan gave no colour image");
            break;
        }
    }
    dialog.reject();
}
BENCHMARK(BM_ColourPrescan)->Unit(benchmark::kMillisecond)->Iterations(kStartsPerOpening - 1);

// The same colour prescan read on the TWAIN library: the whole area at the
// lowest resolution, then the read.
void BM_PrescanReadOnLibrary(benchmark::State& state) {
    QWidget& owner = Owner();
    scanfront::ScanState& scan = EntryState();
    OpenTwain(&owner, kSource);
    const TwainPortRect area = scan.scanArea;
    const int dpi = scanfront::PrescanResolution(scan.testState);
    const unsigned flags =
        scanfront::TransferFlags(scan.testState, scanfront::ScanKind::Prescan, 0, true);
    for (auto _ : state) {
        SetTwainColorType(scanfront::kPixelRgb);
        SetTwainDPI(dpi);
        SetTwainLayout(area.left, area.top, area.right, area.bottom);
        void* image = nullptr;
        const int result = ReadTwain(&owner, &image, flags);
        GlobalBlockFree(image);
        if (result != 1 && result != 2) {
            state.SkipWithError("the prescan read failed");
            break;
        }
    }
    CloseTwain();
}
BENCHMARK(BM_PrescanReadOnLibrary)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kStartsPerOpening - 1);

void Send(QWidget& widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(
        type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
    int count = 0;
};

// A new rectangle dragged from the preview's top left over the preview of
// a prescan, growing and shrinking.
void BM_TrackerDragStep(benchmark::State& state) {
    QWidget& owner = Owner();
    scanfront::CScannerDlg dialog(EntryState(), &owner, &owner);
    dialog.Open();
    dialog.show();
    dialog.RunCommand(scanfront::kPrescanCommand);
    auto* tracker = dialog.findChild<scanfront::CAreaTrackerOverlay*>();
    PaintCounter paints(*tracker);
    Send(*tracker, QEvent::MouseButtonPress, QPoint(2, 2));
    int step = 0;
    for (auto _ : state) {
        const QPoint to(60 + (step % 40) * 4, 80 + (step % 40) * 6);
        ++step;
        TimeStep(state, [&] { Send(*tracker, QEvent::MouseMove, to); });
    }
    Send(*tracker, QEvent::MouseButtonRelease, QPoint(60, 80));
    state.counters["paints/step"] = static_cast<double>(paints.count) / step;
    dialog.reject();
}
BENCHMARK(BM_TrackerDragStep)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainRubberBandStep(benchmark::State& state) {
    Owner();
    PlainRubberBandStep(state);
}
BENCHMARK(BM_PlainRubberBandStep)->UseManualTime()->Unit(benchmark::kMillisecond);

// An interval scan of one page after a start delay of 5 seconds, with a
// timer that notes the longest time between two of its ticks during the
// delay.
void BM_StartDelayLongestGap(benchmark::State& state) {
    QWidget& owner = Owner();
    scanfront::ScannerSettings settings = scanfront::ScannerSettings::InSettingsFolder();
    settings.WriteInt(scanfront::kCtlPanelSection, scanfront::kScanOptionKey, 1);
    settings.WriteInt(scanfront::kCtlPanelSection, scanfront::kStartTimeKey, 5);
    settings.WriteInt(scanfront::kCtlPanelSection, scanfront::kPageSumKey, 1);
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    for (auto _ : state) {
        scanfront::CScannerDlg dialog(EntryState(), &owner, &owner);
        dialog.Open();
        dialog.show();
        const Clock::time_point start = Clock::now();
        const Clock::time_point delayEnds = start + std::chrono::seconds(5);
        Clock::time_point last = start;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            if (now > delayEnds) return;
            longest =
                std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
        ticks.start();
        dialog.RunCommand(scanfront::kIntervalScanCommand);
        ticks.stop();
        dialog.reject();
    }
    state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_StartDelayLongestGap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
