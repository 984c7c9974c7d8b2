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
#include "bench/page_opening.h"
#include "bench/private_home.h"
#include "platform/heap_tuning.h"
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

void Register() {
    RegisterPageOpening("OpenInFrame", OpenInFrame);
    for (const std::string kind : kOpenedPageKinds)
        benchmark::RegisterBenchmark(("PaintFrame/" + kind).c_str(), PaintFrame, kind)
            ->Unit(benchmark::kMillisecond);
}

const bool registered = (Register(), true);

}  // namespace
