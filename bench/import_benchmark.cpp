// Thumbnails of A4 pages at 300 dpi as the import makes them, against
// libvips making a thumbnail of the same size from the same file in the same
// process (vips_thumbnail, written as a PNG as ours is):
// - "jpeg", a colour JPEG, and "g4", a 1-bit Group 4 TIFF, both kept as
//   copies of their files: the page loaded for its thumbnail and the
//   thumbnail made;
// - "greypng", a grey page, which the default setting stores as JPEG: the
//   page loaded, given the grey ramp, encoded as the stored JPEG, and its
//   thumbnail made.
// The heap is set as the program sets it at its start. And the deskew of a
// 300 dpi 1-bit page turned by 3 degrees.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include "bench/a4_pages.h"
#include "bench/peer_comparison.h"
#include "bench/vips_peer.h"
#include "import/scan_post_processing.h"
#include "import/thumbnail.h"
#include "platform/heap_tuning.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"

namespace {

constexpr int kDpi = 300;
constexpr int kGreyLevels = 256;
constexpr imaging::ColorRef kGreyStep = 0x10101;
constexpr short kStoredQuality = 2;  // the default setting's JPEG quality factor

const bool heapSet = (platform::KeepPageBuffersInTheHeap(), true);

const ThumbnailStore kKeepNothing = [](const ThumbInfo&) { return 0; };

// The page's image work in the import: a kept page loaded for its
// thumbnail; a grey page also given the grey ramp and encoded as the
// JPEG it is stored as.
bool ImportPageImage(imaging::ImagingControl& control, const std::string& path, bool stored) {
    if ((stored ? control.Load(path, 0, 1, 1) : LoadPageForThumbnail(control, path, 1)) !=
        imaging::kStatusOk)
        return false;
    if (stored) {
        for (int level = 0; level < kGreyLevels; ++level)
            control.SetUserPalette(static_cast<short>(level),
                                   static_cast<imaging::ColorRef>(level) * kGreyStep);
        std::vector<std::uint8_t> page;
        if (control.ColorRes(8, 16, 0, kGreyLevels) != imaging::kStatusOk ||
            control.SaveMemory(page, imaging::kFormatJpeg, 8, kStoredQuality) != imaging::kStatusOk)
            return false;
    }
    return CreateThumbnail({}, control, ItemInfo{}, kKeepNothing);
}

void ImportPage(benchmark::State& state, const std::string& kind) {
    const std::string path = A4Pages::Get().Path(kind, kDpi);
    for (auto _ : state) {
        imaging::ImagingControl control;
        if (!ImportPageImage(control, path, kind == "greypng")) state.SkipWithError("no thumbnail");
    }
}

// The thumbnail of a page already loaded at full size.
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
    StartVips();
    const std::string path = A4Pages::Get().Path(kind, kDpi);
    int width = 0;
    int height = 0;
    CalcThumbnailSize(827 * kDpi / 100, 1169 * kDpi / 100, width, height, kDpi, kDpi);
    for (auto _ : state) {
        VipsImage* thumbnail = nullptr;
        void* png = nullptr;
        std::size_t size = 0;
        if (vips_thumbnail(path.c_str(), &thumbnail, width, "height", height, "size",
                           VIPS_SIZE_FORCE, nullptr) != 0 ||
            vips_pngsave_buffer(thumbnail, &png, &size, nullptr) != 0)
            state.SkipWithError(vips_error_buffer());
        g_free(png);
        if (thumbnail) g_object_unref(thumbnail);
    }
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
        benchmark::RegisterBenchmark(("ImportPage/" + k).c_str(), ImportPage, k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ThumbnailOfLoaded/" + k).c_str(), MakeThumbnailOfLoadedPage,
                                     k)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("VipsThumbnail/" + k).c_str(), VipsThumbnail, k)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Deskew/g4", DeskewPage)->Unit(benchmark::kMillisecond);
}

const bool registered = (Register(), true);

const bool comparedJpeg =
    ComparePeer({.ours = "ImportPage/jpeg", .peer = "VipsThumbnail/jpeg", .goal = 1.0});
const bool comparedGrey =
    ComparePeer({.ours = "ImportPage/greypng", .peer = "VipsThumbnail/greypng", .goal = 1.0});
const bool comparedG4 = ComparePeer({.ours = "ImportPage/g4", .peer = "VipsThumbnail/g4"});

}  // namespace
