// The grey reduction of a 1-bit A4 page at 300 dpi at the image frame's
// zoom ratios, against Leptonica's grey reductions of the same page by 2, 3,
// 4, 8 and 16 in the same run; the general path (0.8) is timed alone.
#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include "bench/a4_pages.h"
#include "bench/peer_comparison.h"
#include "platform/imaging/imaging_control.h"
#include "platform/imaging/leptonica_pix.h"
#include "platform/kvtimgio/pict_record.h"
#include "viewer/scale_to_gray.h"

namespace {

// The page's rows with a set bit for every black pixel, as the frame hands
// them over.
struct InkedPage {
    // Decodes the page once and describes its rows in the record. The record only points into
    // `rows`, so the image must stay alive and unchanged for as long as the record is used.
    InkedPage() {
        imaging::ImagingControl control;
        control.Load(A4Pages::Get().Path("g4", 300), 0, 1, 1);
        rows = control.image().pixels;
        // If colour 1 is the lighter one, set bits mean white. With black at 0 and white at 1, for
        // example, the bits are flipped so that a set bit means black.
        if (qGray(rows.color(1)) > qGray(rows.color(0))) rows.invertPixels();
        InitCPictInfo(&record);
        // Taken after the inversion, since a non-const access may detach the image and move its
        // pixels.
        record.rows = rows.bits();
        record.width = rows.width();
        record.height = rows.height();
        // QImage pads its rows to 4 bytes, so the stride can't be worked out from the width alone:
        // 2480 pixels fill 310 bytes but take 312.
        record.bytesPerRow = static_cast<std::int32_t>(rows.bytesPerLine());
        record.bitsPerPixel = 1;
        record.resolution = 300;
    }
    QImage rows;
    CPictInfo record;
};

const InkedPage& Page() {
    static const InkedPage page;
    return page;
}

void Ours(benchmark::State& state) {
    // Benchmark arguments are integers, so the ratio is given in thousandths: 333 becomes 0.333,
    // and 63 becomes 0.063, close to 1/16.
    const double ratio = static_cast<double>(state.range(0)) * 0.001;
    const InkedPage& page = Page();
    // One record serves all iterations, whereas the Leptonica side gets a new image each time and
    // frees it within the timed loop.
    PictRecord grey;
    for (auto _ : state) {
        if (ScaleToGray(&page.record, grey.get(), ratio) != ScaleToGrayResult::kDone)
            state.SkipWithError("reduction refused");
        benchmark::DoNotOptimize(grey->rows);
    }
}

// The default case serves factor 16, the only other one registered.
PIX* LeptonicaGrey(PIX* page, int factor) {
    switch (factor) {
        case 2:
            return pixScaleToGray2(page);
        case 3:
            return pixScaleToGray3(page);
        case 4:
            return pixScaleToGray4(page);
        case 8:
            return pixScaleToGray8(page);
        default:
            return pixScaleToGray16(page);
    }
}

void Leptonica(benchmark::State& state) {
    // Read before the loop, so decoding isn't timed. The reductions used here accept 1-bit images
    // only; after the error the loop doesn't run.
    const imaging::PixPtr page(pixRead(A4Pages::Get().Path("g4", 300).c_str()));
    if (!page || pixGetDepth(page.get()) != 1) state.SkipWithError("no 1-bit page");
    const int factor = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const imaging::PixPtr grey(LeptonicaGrey(page.get(), factor));
        if (!grey) state.SkipWithError("reduction failed");
        benchmark::DoNotOptimize(pixGetData(grey.get()));
    }
}

BENCHMARK(Ours)->Name("ScaleToGray")->Arg(500)->Arg(333)->Arg(250)->Arg(125)->Arg(63)->Arg(800);
BENCHMARK(Leptonica)->Name("pixScaleToGrayN")->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Arg(16);

// Each ratio is paired with the factor it is the inverse of, such as 250 (0.25) with 4. The names
// are the registered name, a slash and the argument.
const bool compared[] = {
    ComparePeer({.ours = "ScaleToGray/500", .peer = "pixScaleToGrayN/2", .goal = 1.2}),
    ComparePeer({.ours = "ScaleToGray/333", .peer = "pixScaleToGrayN/3", .goal = 1.2}),
    ComparePeer({.ours = "ScaleToGray/250", .peer = "pixScaleToGrayN/4", .goal = 1.2}),
    ComparePeer({.ours = "ScaleToGray/125", .peer = "pixScaleToGrayN/8", .goal = 1.2}),
    ComparePeer({.ours = "ScaleToGray/63", .peer = "pixScaleToGrayN/16", .goal = 1.2}),
};

}  // namespace
