// Loading and rendering A4 pages at 300 and 600 dpi (1-bit Group 4 TIFF,
// 8-bit grey LZW TIFF, 24-bit JPEG) and saving 1-bit Group 4, through the
// imaging control; in the same run the same work done by Leptonica's own
// reader and by libtiff's and libvips's programs, for comparison.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include <QPainter>

#include "bench/a4_pages.h"
#include "platform/imaging/imaging_control.h"
#include "platform/imaging/leptonica_pix.h"

namespace {

void LoadPage(benchmark::State& state, const std::string& kind) {
    const std::string path = A4Pages::Get().Path(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (control.Load(path, 0, 1, 1) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(control.image().pixels.constBits());
    }
}

// Load, then render the whole page fitted into a 150-dpi screen page.
void LoadAndRenderPage(benchmark::State& state, const std::string& kind) {
    const std::string path = A4Pages::Get().Path(kind, static_cast<int>(state.range(0)));
    QImage screen(1240, 1754, QImage::Format_RGB32);
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (control.Load(path, 0, 1, 1) != 0) state.SkipWithError("load failed");
        QPainter painter(&screen);
        control.Render(painter, 0, 0, 1240, 1754);
    }
}

void RenderLoadedPage(benchmark::State& state, const std::string& kind) {
    imaging::ImagingControl control;
    control.Load(A4Pages::Get().Path(kind, static_cast<int>(state.range(0))), 0, 1, 1);
    QImage screen(1240, 1754, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        control.Render(painter, 0, 0, 1240, 1754);
    }
}

void LeptonicaRead(benchmark::State& state, const std::string& kind) {
    const std::string path = A4Pages::Get().Path(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        imaging::PixPtr pix(pixRead(path.c_str()));
        if (!pix) state.SkipWithError("pixRead failed");
    }
}

// Decode and encode Group 4 as tiffcp does it: load the page, save it.
void LoadAndSaveGroup4(benchmark::State& state) {
    const std::string path = A4Pages::Get().Path("g4", static_cast<int>(state.range(0)));
    const std::string out = path + ".out.tif";
    for (auto _ : state) {
        imaging::ImagingControl control;
        control.Load(path, 0, 1, 1);
        if (control.Save(out, 29, 1, 0, 0) != 0) state.SkipWithError("save failed");
    }
}

void SaveGroup4(benchmark::State& state) {
    const std::string path = A4Pages::Get().Path("g4", static_cast<int>(state.range(0)));
    imaging::ImagingControl control;
    control.Load(path, 0, 1, 1);
    for (auto _ : state) {
        std::vector<std::uint8_t> block;
        if (control.SaveMemory(block, 29, 1, 0) != 0) state.SkipWithError("save failed");
    }
}

void Tiffcp(benchmark::State& state) {
    const QString path =
        QString::fromStdString(A4Pages::Get().Path("g4", static_cast<int>(state.range(0))));
    RunProgram(state, "tiffcp", {"-c", "g4", path, path + ".tiffcp.tif"});
}

void VipsThumbnail(benchmark::State& state, const std::string& kind) {
    const QString path =
        QString::fromStdString(A4Pages::Get().Path(kind, static_cast<int>(state.range(0))));
    RunProgram(state, "vipsthumbnail", {path, "--size", "1240x1754", "-o", path + ".thumb.v"});
}

void VipsResize(benchmark::State& state, const std::string& kind) {
    const QString path =
        QString::fromStdString(A4Pages::Get().Path(kind, static_cast<int>(state.range(0))));
    const double scale = 1240.0 / (827 * state.range(0) / 100);
    RunProgram(
        state, "vips",
        {"resize", path, path + ".resized.v", QString::number(scale), "--kernel", "nearest"});
}

void ProcessStart(benchmark::State& state) {
    RunProgram(state, "true", {});
}

void Register() {
    for (const char* kind : {"g4", "grey", "jpeg"}) {
        const std::string k = kind;
        benchmark::RegisterBenchmark(("Load/" + k).c_str(), LoadPage, k)->Arg(300)->Arg(600);
        benchmark::RegisterBenchmark(("LeptonicaRead/" + k).c_str(), LeptonicaRead, k)
            ->Arg(300)
            ->Arg(600);
        benchmark::RegisterBenchmark(("LoadAndRender/" + k).c_str(), LoadAndRenderPage, k)
            ->Arg(300)
            ->Arg(600);
        benchmark::RegisterBenchmark(("RenderLoaded/" + k).c_str(), RenderLoadedPage, k)
            ->Arg(300)
            ->Arg(600);
        benchmark::RegisterBenchmark(("VipsResizeNearest/" + k).c_str(), VipsResize, k)
            ->Arg(300)
            ->Arg(600);
        benchmark::RegisterBenchmark(("VipsThumbnail/" + k).c_str(), VipsThumbnail, k)
            ->Arg(300)
            ->Arg(600);
    }
    benchmark::RegisterBenchmark("SaveGroup4", SaveGroup4)->Arg(300)->Arg(600);
    benchmark::RegisterBenchmark("LoadAndSaveGroup4", LoadAndSaveGroup4)->Arg(300)->Arg(600);
    benchmark::RegisterBenchmark("Tiffcp", Tiffcp)->Arg(300)->Arg(600);
    benchmark::RegisterBenchmark("ProcessStart", ProcessStart);
}

const bool registered = (Register(), true);

}  // namespace
