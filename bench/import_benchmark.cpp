// Thumbnails of A4 pages at 300 dpi (1-bit Group 4 TIFF, 8-bit grey PNG,
// 24-bit JPEG) as the import makes them: the page loaded into the imaging
// control and its thumbnail made and encoded; in the same run libvips's
// thumbnail program making the same size from the same files. And the
// deskew of a 300 dpi 1-bit page turned by 3 degrees.
#include <benchmark/benchmark.h>

#include "bench/a4_pages.h"
#include "import/scan_post_processing.h"
#include "import/thumbnail.h"
#include "platform/imaging/imaging_control.h"

namespace {

constexpr int kDpi = 300;

const ThumbnailStore kKeepNothing = [](const ThumbInfo&) { return 0; };

void LoadAndMakeThumbnail(benchmark::State& state, const std::string& kind) {
    const std::string path = A4Pages::Get().Path(kind, kDpi);
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (control.Load(path, 0, 1, 1) != 0 ||
            !CreateThumbnail({}, control, ItemInfo{}, kKeepNothing))
            state.SkipWithError("no thumbnail");
    }
}

// The thumbnail of a page already loaded (the import's case: it has loaded
// the page to store it).
void MakeThumbnailOfLoadedPage(benchmark::State& state, const std::string& kind) {
    imaging::ImagingControl control;
    control.Load(A4Pages::Get().Path(kind, kDpi), 0, 1, 1);
    const imaging::ImageHandle page = control.GetBitmap();
    for (auto _ : state) {
        control.SetBitmap(page);
        if (!CreateThumbnail({}, control, ItemInfo{}, kKeepNothing))
            state.SkipWithError("no thumbnail");
    }
}

void VipsThumbnail(benchmark::State& state, const std::string& kind) {
    const QString path = QString::fromStdString(A4Pages::Get().Path(kind, kDpi));
    int width = 0;
    int height = 0;
    CalcThumbnailSize(827 * kDpi / 100, 1169 * kDpi / 100, width, height, kDpi, kDpi);
    RunProgram(
        state, "vipsthumbnail",
        {path, "--size", QString("%1x%2!").arg(width).arg(height), "-o", path + ".thumb.png"});
}

void ProcessStart(benchmark::State& state) {
    RunProgram(state, "true", {});
}

void DeskewPage(benchmark::State& state) {
    imaging::ImagingControl control;
    control.Load(A4Pages::Get().Path("g4", kDpi), 0, 1, 1);
    control.Rotate(300, 0, 0xFFFFFF);
    const imaging::ImageHandle skewed = control.GetBitmap();
    for (auto _ : state) {
        control.SetBitmap(skewed);
        if (AutoDeskew(control) != 1) state.SkipWithError("not deskewed");
    }
}

void Register() {
    for (const char* kind : {"g4", "greypng", "jpeg"}) {
        const std::string k = kind;
        benchmark::RegisterBenchmark(("LoadAndThumbnail/" + k).c_str(), LoadAndMakeThumbnail, k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ThumbnailOfLoaded/" + k).c_str(), MakeThumbnailOfLoadedPage,
                                     k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("VipsThumbnail/" + k).c_str(), VipsThumbnail, k)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ProcessStart", ProcessStart)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Deskew/g4", DeskewPage)->Unit(benchmark::kMillisecond);
}

const bool registered = (Register(), true);

}  // namespace
