// A batch of 10 A4 pages of Japanese lines at 300 dpi read by the batch OCR
// dialog, against the engine alone reading the same pages with the same
// settings. The dialog's time runs from its first page to its end (its
// half-second start delay left out); its counters give the longest stretch
// in which the dialog's thread took no event while the pages were read
// (goal: under 50 ms) and, in a run cancelled during the first page's
// layout analysis, the time from the click to the run's end.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "app/core/profile_store.h"
#include "bench/ocr_pages.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "ocr/batch_ocr_dlg.h"
#include "ocr/ocr_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 10;
constexpr int kDpi = 300;

std::vector<std::string> PageFiles(int count) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        const std::string file = OcrPages::Get().Path("page" + std::to_string(i) + ".png");
        std::filesystem::copy_file(OcrPages::Get().Path("png"), file,
                                   std::filesystem::copy_options::overwrite_existing);
        files.push_back(file);
    }
    return files;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Watches a dialog's run from its thread every 2 ms: when the first page
// starts, the longest time between two of its looks, and what it does on
// its look (clicking キャンセル, say).
class RunProbe {
public:
    RunProbe(CBatchOcrDlg& dialog, std::function<void(CBatchOcrDlg&, Clock::time_point)> act = {})
        : dialog_(dialog), act_(std::move(act)) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(2);
    }
    Clock::time_point firstPage() const { return firstPage_; }
    double longestGapMs() const { return Milliseconds(longestGap_); }

private:
    void Look() {
        const Clock::time_point now = Clock::now();
        const QString counter = dialog_.findChild<QLabel*>("c10212")->text();
        if (firstPage_ == Clock::time_point() && !counter.isEmpty() && !counter.startsWith("0/"))
            firstPage_ = now;
        if (firstPage_ != Clock::time_point()) {
            if (last_ >= firstPage_) longestGap_ = std::max(longestGap_, now - last_);
            if (act_) act_(dialog_, firstPage_);
        }
        last_ = now;
    }

    CBatchOcrDlg& dialog_;
    std::function<void(CBatchOcrDlg&, Clock::time_point)> act_;
    QTimer timer_;
    Clock::time_point firstPage_;
    Clock::time_point last_;
    Clock::duration longestGap_{};
};

BatchOcrSetup Setup(const std::vector<std::string>& files) {
    return {.files = files, .resolutions = std::vector<int>(files.size(), kDpi)};
}

void BM_BatchDialog(benchmark::State& state) {
    Application();
    const ProfileStore profile(OcrPages::Get().Path("MortenaB.conf"));
    const std::vector<std::string> files = PageFiles(kPages);
    double longestGap = 0;
    for (auto _ : state) {
        CBatchOcrDlg dialog(Setup(files), profile);
        const RunProbe probe(dialog);
        if (dialog.DoModal() != 1) state.SkipWithError("the batch failed");
        state.SetIterationTime(Milliseconds(Clock::now() - probe.firstPage()) / 1000);
        longestGap = std::max(longestGap, probe.longestGapMs());
    }
    state.counters["longest_gap_ms"] = longestGap;
}
BENCHMARK(BM_BatchDialog)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_EngineAlone(benchmark::State& state) {
    const std::vector<std::string> files = PageFiles(kPages);
    for (auto _ : state) {
        ocr::OcrEngine engine;
        for (const std::string& file : files) {
            engine.SetImageFile(file);
            engine.SetResolution(kDpi);
            engine.SetAreaMode(0);
            if (engine.AnalyzePage() != 0 || engine.Recognize() != 0 || engine.GetText().empty())
                state.SkipWithError("recognition failed");
        }
    }
}
BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// キャンセル clicked 300 ms into the first page, while the engine starts and
// analyses the layout; the time is from the click to the run's end.
void BM_CancelDuringLayoutAnalysis(benchmark::State& state) {
    Application();
    const ProfileStore profile(OcrPages::Get().Path("MortenaB.conf"));
    const std::vector<std::string> files = PageFiles(1);
    double longestClickToEnd = 0;
    for (auto _ : state) {
        CBatchOcrDlg dialog(Setup(files), profile);
        Clock::time_point clicked;
        const RunProbe probe(dialog, [&](CBatchOcrDlg& shown, Clock::time_point firstPage) {
            if (clicked == Clock::time_point() &&
                Clock::now() - firstPage > std::chrono::milliseconds(300)) {
                clicked = Clock::now();
                shown.findChild<QPushButton*>("c2")->click();
            }
        });
        if (dialog.DoModal() != 0) state.SkipWithError("the run was not cancelled");
        const double clickToEnd = Milliseconds(Clock::now() - clicked);
        longestClickToEnd = std::max(longestClickToEnd, clickToEnd);
        state.SetIterationTime(clickToEnd / 1000);
    }
    state.counters["click_to_end_ms"] = longestClickToEnd;
}
BENCHMARK(BM_CancelDuringLayoutAnalysis)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

const bool compared =
    ComparePeer({.ours = "BM_BatchDialog", .peer = "BM_EngineAlone", .goal = 1.05});

}  // namespace
