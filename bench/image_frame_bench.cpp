// Opening an A4 page at 300 dpi in the viewer's image frame (offscreen,
// 1024 x 768) until it is painted, for a 1-bit Group 4 TIFF (shown through
// its grey reduction), an 8-bit grey TIFF and a 24-bit JPEG; the frame's
// paint alone; and as the peer, the imaging control's bare decode of the
// same page in the same run. The heap is set as the program sets it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <cstdio>
#include <memory>

#include "app/core/settings_block.h"
#include "bench/a4_pages.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "platform/heap_tuning.h"
#include "platform/imaging/imaging_control.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_state.h"

namespace {

// The heap as the program sets it at its start.
const bool heapSet = (platform::KeepPageBuffersInTheHeap(), true);

// The fixture page of `kind` copied as "<kind>.<ext>" into a folder of its
// own, for the frame to find by title and extension.
struct FramePage {
    explicit FramePage(const std::string& kind) {
        const std::string ext = kind == "jpeg" ? "jpg" : "tif";
        state.folderPath = QDir::tempPath().toStdString() + "/mb-image-frame-bench";
        QDir().mkpath(QString::fromStdString(state.folderPath));
        state.item.Title = kind;
        state.item.ItemExt = ext;
        state.item.ImageLevel = 1;
        path = state.folderPath + "/" + kind + "." + ext;
        QFile::remove(QString::fromStdString(path));
        QFile::copy(QString::fromStdString(A4Pages::Get().Path(kind, 300)),
                    QString::fromStdString(path));
    }
    ViewerState state;
    std::string path;
};

// Paints the frame with the control that shows the page into a picture of
// the window.
void Paint(CViewerImageFrame& frame) {
    const QPixmap picture = frame.grab();
    benchmark::DoNotOptimize(picture.cacheKey());
}

std::unique_ptr<CViewerImageFrame> ShownFrame(const ViewerState& state,
                                              const SettingsBlock& settings) {
    Application();
    auto frame = std::make_unique<CViewerImageFrame>(state, settings);
    frame->resize(1024, 768);
    frame->show();
    QCoreApplication::processEvents();
    return frame;
}

void OpenInFrame(benchmark::State& state, const std::string& kind) {
    const FramePage page(kind);
    const SettingsBlock settings{};
    const auto frame = ShownFrame(page.state, settings);
    for (auto _ : state) {
        frame->LoadPageImage();
        Paint(*frame);
        if (frame->Access() == PageAccess::kNone) state.SkipWithError("not loaded");
    }
}

void PaintFrame(benchmark::State& state, const std::string& kind) {
    const FramePage page(kind);
    const SettingsBlock settings{};
    const auto frame = ShownFrame(page.state, settings);
    frame->LoadPageImage();
    if (frame->Access() == PageAccess::kNone) state.SkipWithError("not loaded");
    for (auto _ : state)
        Paint(*frame);
}

void Decode(benchmark::State& state, const std::string& kind) {
    const std::string path = A4Pages::Get().Path(kind, 300);
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (control.Load(path, 0, 1, 1) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(control.image().pixels.constBits());
    }
}

void Register() {
    for (const char* kind : {"g4", "grey", "jpeg"}) {
        const std::string k = kind;
        benchmark::RegisterBenchmark(("OpenInFrame/" + k).c_str(), OpenInFrame, k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PaintFrame/" + k).c_str(), PaintFrame, k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Decode/" + k).c_str(), Decode, k)
            ->Unit(benchmark::kMillisecond);
    }
}

const bool registered = (Register(), true);

const bool compared[] = {
    ComparePeer({.ours = "OpenInFrame/g4", .peer = "Decode/g4", .goalSeconds = 0.1}),
    ComparePeer({.ours = "OpenInFrame/grey", .peer = "Decode/grey", .goalSeconds = 0.1}),
    ComparePeer({.ours = "OpenInFrame/jpeg", .peer = "Decode/jpeg", .goalSeconds = 0.1}),
};

}  // namespace
