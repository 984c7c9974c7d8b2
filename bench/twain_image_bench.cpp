// The TWAIN library's operations on scanned pages at their sizes of use: an
// A4 grey page at 300 dpi made black and white; an A4 colour page at 300 dpi
// kept as a JPEG of quality 75 beside its grey version, against libjpeg's
// cjpeg of the same pixels in the same run; the document rectangle of an A4
// prescan at 100 dpi.
//
// The colour page's JPEG has optimised Huffman tables and full-size colour
// (4:4:4), as the library's save is asked for it. cjpeg runs twice: with the
// same settings (`-quality 75 -optimize -sample 1x1`), the row the goal is
// judged on, since both then do the same encoding work (the optimising pass
// keeps the whole page's coefficients, several times plain cjpeg's time);
// and plain `-quality 75` (no optimising, 2x2 colour), shown for reference.
//
// Where the time goes: the page's rows are reordered to R, G, B where they
// are, the image library encodes them straight from the DIB's rows (most of
// the time, as cjpeg's) and writes the file, then makes them grey into the
// page's grey DIB. cjpeg reads a PPM file and encodes it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "platform/atomic_file.h"
#include "platform/global_block.h"
#include "twainport/image_conversions.h"
#include "twainport/image_edge.h"

namespace {

constexpr int kA4Width300 = 2480;
constexpr int kA4Height300 = 3508;

// A private folder for the run's files.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbbench.XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

std::uint64_t Stride(int width, int bits) {
    return (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
}

// A packed DIB at 300 dpi with its rows painted by `pixel` (x, y from the
// top, the byte index within the pixel).
template <typename Pixel>
std::vector<std::uint8_t> Page(int width, int height, int bits, Pixel pixel) {
    const int colours = bits == 8 ? 256 : bits == 1 ? 2 : 0;
    const std::uint64_t stride = Stride(width, bits);
    std::vector<std::uint8_t> dib(40 + 4 * colours + stride * height);
    const std::int32_t header[] = {40, width, height, 0, 0, 0, 11811, 11811, colours, 0};
    std::memcpy(dib.data(), header, sizeof header);
    const std::uint16_t planesAndBits[] = {1, static_cast<std::uint16_t>(bits)};
    std::memcpy(dib.data() + 12, planesAndBits, sizeof planesAndBits);
    for (int i = 0; i < colours; ++i)
        std::memset(dib.data() + 40 + 4 * i, 255 - i * (255 / (colours - 1)), 3);
    std::uint8_t* rows = dib.data() + 40 + 4 * colours;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rows + stride * (height - 1 - y);
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(width) * bits / 8; ++i)
            row[i] = pixel(static_cast<int>(i * 8 / bits), y, static_cast<int>(i % 3));
    }
    return dib;
}

// A text-like page: dark strokes in lines on a light ground.
std::uint8_t Ink(int x, int y) {
    return ((y / 12) % 3 != 0 && (x / 7 + y / 12) % 5 != 0) ? 220 : 10;
}

void* Block(const std::vector<std::uint8_t>& dib) {
    void* block = GlobalBlockAlloc(dib.size());
    std::memcpy(GlobalBlockData(block), dib.data(), dib.size());
    return block;
}

const std::vector<std::uint8_t>& ColourPage() {
    static const std::vector<std::uint8_t> page =
        Page(kA4Width300, kA4Height300, 24, [](int x, int y, int channel) {
            return static_cast<std::uint8_t>(channel == 0   ? x * 255 / kA4Width300
                                             : channel == 1 ? y * 255 / kA4Height300
                                                            : Ink(x, y));
        });
    return page;
}

void BM_ChangeGrayToBlack(benchmark::State& state) {
    const std::vector<std::uint8_t> page =
        Page(kA4Width300, kA4Height300, 8, [](int x, int y, int) { return Ink(x, y); });
    void* grey = Block(page);
    void* out = nullptr;
    for (auto _ : state) {
        if (twainport::ChangeGrayToBlack(&out, grey, 0, 128, {}) != 1) {
            state.SkipWithError("the page was not made black and white");
            break;
        }
    }
    GlobalBlockFree(out);
    GlobalBlockFree(grey);
}
BENCHMARK(BM_ChangeGrayToBlack)->Unit(benchmark::kMillisecond);

void BM_ColorImagePreProc(benchmark::State& state) {
    const std::vector<std::uint8_t>& page = ColourPage();
    void* dib = GlobalBlockAlloc(page.size());
    for (auto _ : state) {
        state.PauseTiming();
        GlobalBlockResize(dib, page.size());
        std::memcpy(GlobalBlockData(dib), page.data(), page.size());
        void* path = nullptr;
        state.ResumeTiming();
        if (twainport::ColorImagePreProc(&dib, &path, Folder()) != 1) {
            state.SkipWithError("the colour page was not kept");
            break;
        }
        state.PauseTiming();
        std::filesystem::remove(static_cast<const char*>(GlobalBlockData(path)));
        GlobalBlockFree(path);
        state.ResumeTiming();
    }
    GlobalBlockFree(dib);
}
BENCHMARK(BM_ColorImagePreProc)->Unit(benchmark::kMillisecond);

// The colour page as a PPM file for cjpeg, written once.
const std::string& ColourPagePpm() {
    static const std::string input = [] {
        const std::vector<std::uint8_t>& page = ColourPage();
        const std::uint64_t stride = Stride(kA4Width300, 24);
        std::string ppm =
            "P6\n" + std::to_string(kA4Width300) + " " + std::to_string(kA4Height300) + "\n255\n";
        for (int y = 0; y < kA4Height300; ++y) {
            const std::uint8_t* row = page.data() + 40 + stride * (kA4Height300 - 1 - y);
            for (int x = 0; x < kA4Width300; ++x)
                ppm.append({static_cast<char>(row[3 * x + 2]), static_cast<char>(row[3 * x + 1]),
                            static_cast<char>(row[3 * x])});
        }
        const std::string file = Folder() + "/page.ppm";
        platform::WriteFileAtomically(file, ppm);
        return file;
    }();
    return input;
}

// cjpeg of the colour page with `options` before its files.
void RunCjpeg(benchmark::State& state, std::vector<std::string> options) {
    std::vector<std::string> arguments{"cjpeg"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"-outfile", Folder() + "/page.jpg", ColourPagePpm()});
    for (auto _ : state) {
        if (!RunPeerProgram(arguments)) {
            state.SkipWithError("cjpeg did not run");
            break;
        }
    }
}

void BM_CjpegQuality75(benchmark::State& state) {
    RunCjpeg(state, {"-quality", "75"});
}
BENCHMARK(BM_CjpegQuality75)->Unit(benchmark::kMillisecond);

// The encoding the library's save makes: optimised tables, 4:4:4.
void BM_CjpegQuality75Optimized444(benchmark::State& state) {
    RunCjpeg(state, {"-quality", "75", "-optimize", "-sample", "1x1"});
}
BENCHMARK(BM_CjpegQuality75Optimized444)->Unit(benchmark::kMillisecond);

// A prescan of an A4 page at 100 dpi on the dark lid.
void BM_MakeImageEdge(benchmark::State& state) {
    constexpr int kWidth = 850;
    constexpr int kHeight = 1170;
    const std::vector<std::uint8_t> page = Page(kWidth, kHeight, 1, [](int x, int y, int) {
        const bool lid = x < 24 || y < 24;
        std::uint8_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<std::uint8_t>((lid || Ink(x + b, y) < 128 ? 0 : 1) << (7 - b));
        return static_cast<std::uint8_t>(lid ? 0xFF : ~bits);
    });
    void* prescan = Block(page);
    for (auto _ : state) {
        twainport::LayoutRect found;
        if (twainport::MakeImageEdge(prescan, &found) != 1) {
            state.SkipWithError("no rectangle found");
            break;
        }
    }
    GlobalBlockFree(prescan);
}
BENCHMARK(BM_MakeImageEdge)->Unit(benchmark::kMillisecond);

const bool compared =
    ComparePeer(
        {.ours = "BM_ColorImagePreProc", .peer = "BM_CjpegQuality75Optimized444", .goal = 1.3}) &&
    ComparePeer({.ours = "BM_ColorImagePreProc", .peer = "BM_CjpegQuality75"}) &&
    ComparePeer({.ours = "BM_MakeImageEdge", .peer = "BM_CjpegQuality75", .goalSeconds = 0.01}) &&
    ComparePeer({.ours = "BM_ChangeGrayToBlack", .peer = "BM_CjpegQuality75", .goalSeconds = 0.1});

}  // namespace
