// Loading and rendering A4 pages at 300 and 600 dpi (1-bit Group 4 TIFF,
// 8-bit grey LZW TIFF, 24-bit JPEG) and saving 1-bit Group 4, through the
// imaging control; in the same run and the same process the same work done
// by Leptonica and by libvips, for comparison. The heap is set as the
// program sets it at its start.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>
#include <vips/vips.h>

#include <QPainter>

#include "bench/a4_pages.h"
#include "bench/peer_comparison.h"
#include "bench/vips_peer.h"
#include "platform/heap_tuning.h"
#include "platform/imaging/imaging_control.h"
#include "platform/imaging/leptonica_pix.h"

namespace {

// A4 at 150 dpi, 8.27 x 150 and 11.69 x 150 in whole pixels: a 300 dpi page is shown at half its
// width and height, a 600 dpi page at a quarter.
constexpr int kScreenWidth = 1240;
constexpr int kScreenHeight = 1754;

// Runs while the globals are built, so before the first benchmark; the comma turns the call into
// an initialiser. The Leptonica and libvips runs share the process and so this heap setting.
const bool heapSet = (platform::KeepPageBuffersInTheHeap(), true);

// Each iteration makes a new control, so setting it up, decoding and freeing the picture are all
// timed. No picture is carried over from the iteration before.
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
    // One target for the whole run keeps its allocation out of the time; each iteration draws over
    // the picture of the last.
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (control.Load(path, 0, 1, 1) != 0) state.SkipWithError("load failed");
        QPainter painter(&screen);
        control.Render(painter, 0, 0, kScreenWidth, kScreenHeight);
    }
}

// Drawing alone: the page is loaded once before the timed loop. The same control draws every time,
// so anything it keeps between draws helps here but not in LoadAndRenderPage.
void RenderLoadedPage(benchmark::State& state, const std::string& kind) {
    imaging::ImagingControl control;
    control.Load(A4Pages::Get().Path(kind, static_cast<int>(state.range(0))), 0, 1, 1);
    QImage screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&screen);
        control.Render(painter, 0, 0, kScreenWidth, kScreenHeight);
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
        // This writes a file, over the one from the iteration before, while the Leptonica peer
        // encodes into memory: the file's writing counts on our side only.
        if (control.Save(out, 29, 1, 0, 0) != 0) state.SkipWithError("save failed");
    }
}

void SaveGroup4(benchmark::State& state) {
    const std::string path = A4Pages::Get().Path("g4", static_cast<int>(state.range(0)));
    imaging::ImagingControl control;
    control.Load(path, 0, 1, 1);
    for (auto _ : state) {
        // A new buffer each time, so its growth is timed with the encoding; the loading stays
        // outside the loop.
        std::vector<std::uint8_t> block;
        if (control.SaveMemory(block, 29, 1, 0) != 0) state.SkipWithError("save failed");
    }
}

// Decode and encode Group 4 with Leptonica (through libtiff), in memory.
void LeptonicaReadAndWriteGroup4(benchmark::State& state) {
    const std::string path = A4Pages::Get().Path("g4", static_cast<int>(state.range(0)));
    for (auto _ : state) {
        imaging::PixPtr pix(pixRead(path.c_str()));
        // Stays null when the page cannot be read, as || then skips pixWriteMem, and lept_free has
        // nothing to free.
        l_uint8* bytes = nullptr;
        std::size_t size = 0;
        if (!pix || pixWriteMem(&bytes, &size, pix.get(), IFF_TIFF_G4) != 0)
            state.SkipWithError("Leptonica failed");
        lept_free(bytes);
    }
}

// Computes `image` into memory; the iteration fails when it cannot.
void VipsToMemory(benchmark::State& state, VipsImage* image) {
    std::size_t size = 0;
    // libvips works lazily: opening, shrinking and resizing mostly set up a pipeline, and the
    // pixels are computed here. Without this call the peers would hardly do any work. A null
    // `image` counts as a failure of the step before it, whose message is in the error buffer.
    void* pixels = image ? vips_image_write_to_memory(image, &size) : nullptr;
    if (!pixels) state.SkipWithError(vips_error_buffer());
    g_free(pixels);
    // The caller's reference is given up here, so callers must not use or release the image
    // afterwards.
    if (image) g_object_unref(image);
}

// The page fitted into the screen page, as LoadAndRender shows it.
void VipsThumbnail(benchmark::State& state, const std::string& kind) {
    StartVips();
    const std::string path = A4Pages::Get().Path(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Stays null when vips_thumbnail fails, which VipsToMemory then reports.
        VipsImage* thumbnail = nullptr;
        vips_thumbnail(path.c_str(), &thumbnail, kScreenWidth, "height", kScreenHeight, nullptr);
        VipsToMemory(state, thumbnail);
    }
}

void VipsResize(benchmark::State& state, const std::string& kind) {
    StartVips();
    const std::string path = A4Pages::Get().Path(kind, static_cast<int>(state.range(0)));
    // The page width is worked out in whole pixels: 827 * 300 / 100 = 2481, so the scale is 1240 /
    // 2481, about 0.5; at 600 dpi it is 1240 / 4962, about 0.25. The leading 1.0 makes the
    // division a floating-point one; in integers it would give 0.
    const double scale = 1.0 * kScreenWidth / (827 * state.range(0) / 100);
    for (auto _ : state) {
        VipsImage* page =
            vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        VipsImage* resized = nullptr;
        if (page) {
            vips_resize(page, &resized, scale, "kernel", VIPS_KERNEL_NEAREST, nullptr);
            // The resized image holds its own reference to its source, so the page lives on until
            // VipsToMemory has read it.
            g_object_unref(page);
        }
        VipsToMemory(state, resized);
    }
}

// The names built here are the ones the comparisons below look up: "Load/" with "g4" and Arg(300)
// becomes "Load/g4/300". A name changed here must be changed there too.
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
    benchmark::RegisterBenchmark("LeptonicaReadAndWriteGroup4", LeptonicaReadAndWriteGroup4)
        ->Arg(300)
        ->Arg(600);
}

const bool registered = (Register(), true);

// Only the 300 dpi runs are paired; the 600 dpi ones are registered without a comparison. No goal
// is given, so ComparePeer's default applies.
const bool comparedLoad[] = {
    ComparePeer({.ours = "Load/g4/300", .peer = "LeptonicaRead/g4/300"}),
    ComparePeer({.ours = "Load/grey/300", .peer = "LeptonicaRead/grey/300"}),
    ComparePeer({.ours = "Load/jpeg/300", .peer = "LeptonicaRead/jpeg/300"}),
};
// Ours is set against vips_thumbnail; the VipsResizeNearest runs are in no pair and are there to
// be read beside them.
const bool comparedRender[] = {
    ComparePeer({.ours = "LoadAndRender/g4/300", .peer = "VipsThumbnail/g4/300"}),
    ComparePeer({.ours = "LoadAndRender/grey/300", .peer = "VipsThumbnail/grey/300"}),
    ComparePeer({.ours = "LoadAndRender/jpeg/300", .peer = "VipsThumbnail/jpeg/300"}),
};
const bool comparedGroup4 =
    ComparePeer({.ours = "LoadAndSaveGroup4/300", .peer = "LeptonicaReadAndWriteGroup4/300"});

}  // namespace
