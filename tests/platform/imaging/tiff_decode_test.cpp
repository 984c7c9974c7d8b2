// Pages of the layouts libtiff hands over row by row (the renderer's colour
// pages among them), written sample by sample with libtiff and decoded: every
// pixel shows the colour its samples stand for, and the rows' padding is 0,
// whatever the strips' height and the row's width.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/imaging/tiff_codec.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

// Associated alpha means the colour samples are already multiplied by the alpha; unassociated
// colours are stored independently of it.
enum class Alpha { None, Unassociated, Associated };

// `bitsPerSample` and `samples` describe the file, `bits` the decoded image, and the two can
// differ: 2-bit palette pages decode to 4 bits, and four 8-bit samples to 24.
struct Layout {
    const char* label;
    int bitsPerSample;
    int samples;
    int photometric;
    int compression;
    Alpha alpha;
    int bits;  // of the decoded image
};

struct Geometry {
    int width;
    int height;
    // With 23 rows in strips of 3 there are seven full strips and a last one of 2 rows.
    int rowsPerStrip;
};

// Sample `s` of pixel (x, y), below 2^bitsPerSample.
int SampleAt(const Layout& l, int x, int y, int s) {
    // The largest sample value: 1, 3, 15 or 255 for the depths used here.
    const int max = (1 << l.bitsPerSample) - 1;
    // Alpha is either 0, on every third diagonal, or full. With nothing in between, the expected
    // colours need no blending and no rounding allowance.
    if (l.alpha != Alpha::None && s == 3) return (x + y) % 3 == 0 ? 0 : max;
    // A transparent pixel stored with associated alpha has no colour.
    if (l.alpha == Alpha::Associated && (x + y) % 3 == 0) return 0;
    // The different factors make swapped columns, rows or channels show: at 8 bits pixel (1, 1)
    // has the samples 20, 49 and 78. The remainder keeps each value within its sample; at 1 bit
    // the result is a checkerboard.
    return (x * 7 + y * 13 + s * 29) % (max + 1);
}

std::uint16_t MapEntry(int i, int channel) {
    // TIFF colour maps hold 16-bit entries. Multiplying by 257 repeats the byte in both halves, so
    // 101 becomes 25957, or 0x6565, and shifting right by 8 gives 101 back.
    return static_cast<std::uint16_t>(((i * 37 + channel * 101) % 256) * 257);
}

QRgb ExpectedColour(const Layout& l, int x, int y) {
    const int max = (1 << l.bitsPerSample) - 1;
    const int v = SampleAt(l, x, y, 0);
    switch (l.photometric) {
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE: {
            // 255 is a multiple of each `max` in use, so the scaling is exact. A 4-bit value of 5
            // gives 85, and 170 when white comes first.
            const int level = v * 255 / max;
            const int grey = l.photometric == PHOTOMETRIC_MINISBLACK ? level : 255 - level;
            return qRgb(grey, grey, grey);
        }
        case PHOTOMETRIC_PALETTE:
            return qRgb(MapEntry(v, 0) >> 8, MapEntry(v, 1) >> 8, MapEntry(v, 2) >> 8);
        default: {
            // A fully transparent pixel is expected as white, whatever its colour samples hold.
            // Pixel (0, 0) is one in both alpha layouts.
            if (l.alpha != Alpha::None && SampleAt(l, x, y, 3) == 0) return qRgb(255, 255, 255);
            // Samples are taken as they are, without scaling, so the RGB layouts must have 8 bits
            // per sample.
            return qRgb(v, SampleAt(l, x, y, 1), SampleAt(l, x, y, 2));
        }
    }
}

std::vector<std::uint8_t> PackedRow(const Layout& l, int width, int y) {
    const int rowBits = width * l.samples * l.bitsPerSample;
    // Rounded up to whole bytes: 37 one-bit pixels take 5. The row must start as zeros because the
    // samples are ORed in.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBits + 7) / 8, 0);
    int bit = 0;
    for (int x = 0; x < width; ++x) {
        for (int s = 0; s < l.samples; ++s, bit += l.bitsPerSample) {
            // The first sample goes into the highest bits. With 4 bits the shifts alternate
            // between 4 and 0. A sample never crosses a byte because its size divides 8.
            const int shift = 8 - l.bitsPerSample - bit % 8;
            row[static_cast<std::size_t>(bit / 8)] |=
                static_cast<std::uint8_t>(SampleAt(l, x, y, s) << shift);
        }
    }
    return row;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

std::vector<std::uint8_t> WrittenPage(const std::string& path, const Layout& l, const Geometry& g) {
    {
        // The inner block makes the closer run before the file is read back; until TIFFClose the
        // last strip and the directory may not be on disk. Mode "w" starts an empty file, so the
        // same path serves each geometry.
        std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpen(path.c_str(), "w"));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, g.width);
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, g.height);
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, l.bitsPerSample);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, l.samples);
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, l.photometric);
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, l.compression);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, g.rowsPerStrip);
        // RGB accounts for three samples; the fourth has to be declared, with its kind, as an
        // extra sample.
        if (l.alpha != Alpha::None) {
            const std::uint16_t kind[] = {l.alpha == Alpha::Associated
                                              ? std::uint16_t{EXTRASAMPLE_ASSOCALPHA}
                                              : std::uint16_t{EXTRASAMPLE_UNASSALPHA}};
            TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, 1, kind);
        }
        if (l.photometric == PHOTOMETRIC_PALETTE) {
            // libtiff takes red, green and blue as separate arrays and reads 2^bitsPerSample
            // entries from each, so the sample depth has to be set before the map.
            std::vector<std::uint16_t> map[3];
            for (int i = 0; i < (1 << l.bitsPerSample); ++i)
                for (int c = 0; c < 3; ++c)
                    map[c].push_back(MapEntry(i, c));
            TIFFSetField(tiff.get(), TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
        }
        for (int y = 0; y < g.height; ++y) {
            // Built afresh for each line, since TIFFWriteScanline takes a writable buffer.
            std::vector<std::uint8_t> row = PackedRow(l, g.width, y);
            EXPECT_EQ(TIFFWriteScanline(tiff.get(), row.data(), static_cast<std::uint32_t>(y), 0),
                      1);
        }
    }
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes) return {};
    return {bytes->begin(), bytes->end()};
}

class TiffDecodeTest : public ::testing::TestWithParam<Layout> {};

TEST_P(TiffDecodeTest, EveryPixelAndTheRowsPaddingComeOutAsStored) {
    const Layout& l = GetParam();
    TempDir dir;
    // Widths with and without row padding; strips of one row, of a few rows
    // with a shorter last one, and one strip for the whole page.
    for (const Geometry& g :
         {Geometry{37, 23, 3}, Geometry{32, 9, 1}, Geometry{32, 9, 9}, Geometry{5, 7, 2}}) {
        // All geometries run inside one test, so messages carry a label such as "37x23/3".
        const std::string at = std::to_string(g.width) + "x" + std::to_string(g.height) + "/" +
                               std::to_string(g.rowsPerStrip);
        const std::vector<std::uint8_t> file = WrittenPage(dir / "page.tif", l, g);
        const std::optional<imaging::Image> image = imaging::DecodeTiff(file, 1);
        ASSERT_TRUE(image) << at;
        ASSERT_EQ(image->width(), g.width) << at;
        ASSERT_EQ(image->height(), g.height) << at;
        EXPECT_EQ(image->bits, l.bits) << at;
        const QImage& pixels = image->pixels;
        // Bytes of a row that hold pixels: for 37 pixels 5 at 1 bit, 148 at 24 bits, where each
        // pixel fills four bytes, and 37 otherwise. 4-bit images also use a byte per pixel, as
        // QImage has no 4-bit format.
        const int used = l.bits == 1 ? (g.width + 7) / 8 : (l.bits == 24 ? 4 : 1) * g.width;
        for (int y = 0; y < g.height; ++y) {
            // pixel() resolves palette indexes, so the comparison is between colours and not
            // between index numbers.
            for (int x = 0; x < g.width; ++x)
                ASSERT_EQ(pixels.pixel(x, y), ExpectedColour(l, x, y))
                    << at << " " << x << "," << y;
            // For 37 one-byte pixels in a row of 40 bytes these are the last 3. Widths that fill
            // the row leave nothing to check.
            for (qsizetype b = used; b < pixels.bytesPerLine(); ++b)
                ASSERT_EQ(pixels.constScanLine(y)[b], 0) << at << " padding of row " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffDecodeTest,
    ::testing::Values(
        Layout{"rendered colour", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, Alpha::None, 24},
        Layout{"LZW colour", 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW, Alpha::None, 24},
        Layout{"colour with alpha", 8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE, Alpha::Unassociated,
               24},
        Layout{"colour with premultiplied alpha", 8, 4, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS,
               Alpha::Associated, 24},
        Layout{"grey", 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, Alpha::None, 8},
        Layout{"LZW grey", 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, Alpha::None, 8},
        Layout{"16 greys, white first", 4, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE, Alpha::None,
               4},
        Layout{"256 colours", 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, Alpha::None, 8},
        Layout{"16 colours", 4, 1, PHOTOMETRIC_PALETTE, COMPRESSION_PACKBITS, Alpha::None, 4},
        Layout{"4 colours", 2, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, Alpha::None, 4},
        Layout{"black and white", 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE, Alpha::None, 1},
        Layout{"black and white, black first", 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW,
               Alpha::None, 1}),
    [](const ::testing::TestParamInfo<Layout>& info) {
        // Other characters are dropped here, not replaced: "16 greys, white first" becomes
        // "16greyswhitefirst".
        std::string name;
        for (const char* c = info.param.label; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
