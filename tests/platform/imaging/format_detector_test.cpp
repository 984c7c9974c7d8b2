/*
 * Checks what DetectImageFile reports about encoded images: format number, depth, size,
 * resolution, pages and text. TIFF input is made by running ppm2tiff, tiffcp and raw2tiff on
 * generated files in a temporary directory, so those programs must be installed. PNG and JPEG
 * input is written by Qt in memory, while BMP and GIF bytes are assembled by hand. Input that is
 * no image gives an empty result, which is why the tests assert the result before reading its
 * fields.
 */
#include "platform/imaging/format_detector.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include "platform/atomic_file.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using imaging_testing::Bytes;
using imaging_testing::RunTool;
using testing_support::TempDir;

// A file that cannot be read becomes an empty vector, so a tool that wrote nothing shows up as a
// failed detection.
Bytes FileBytes(const std::string& path) {
    return imaging_testing::ToBytes(platform::ReadFileBytes(path).value_or(""));
}

// A PBM, PGM or PPM file of a small page (netpbm's binary forms).
void WritePnm(const std::string& path, int channels, bool bitonal) {
    // The width is a multiple of 8, so a bitonal row is exactly 5 bytes with no padding bits. The
    // tests expect this 40 x 16 size back.
    const int w = 40;
    const int h = 16;
    // The header of a colour page reads P6, 40 16, 255 on three lines. P4 has no maximum value, so
    // the bitonal form leaves the last one out.
    std::string data = (bitonal         ? "P4\n"
                        : channels == 1 ? "P5\n"
                                        : "P6\n") +
                       std::to_string(w) + " " + std::to_string(h) + "\n" +
                       (bitonal ? "" : "255\n");
    for (int y = 0; y < h; ++y) {
        if (bitonal) {
            // A byte is 0xF0 where y + b is divisible by 3 and 0x0F elsewhere, so row 0 is F0 0F
            // 0F F0 0F and the next row is shifted.
            for (int b = 0; b < w / 8; ++b)
                data += static_cast<char>((y + b) % 3 ? 0x0F : 0xF0);
            continue;
        }
        // Counts samples, not pixels: a colour row has 120. The remainder keeps each value within
        // one byte.
        for (int x = 0; x < w * channels; ++x)
            data += static_cast<char>((x * 7 + y * 13) % 256);
    }
    testing_support::WriteFile(path, data);
}

// A TIFF made by libtiff's tools: ppm2tiff at 200 dpi, then tiffcp with
// `compression` (empty: as ppm2tiff wrote it).
std::string ToolTiff(const TempDir& dir, const std::string& name, int channels, bool bitonal,
                     const std::string& compression) {
    const std::string pnm = dir / (name + ".pnm");
    const std::string plain = dir / (name + ".plain.tif");
    WritePnm(pnm, channels, bitonal);
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(RunTool("ppm2tiff", {"-c", "none", "-R", "200", pnm, plain}).ok);
    if (compression.empty()) return plain;
    const std::string out = dir / (name + ".tif");
    EXPECT_TRUE(RunTool("tiffcp", {"-c", compression, plain, out}).ok) << compression;
    return out;
}

Bytes QtWritten(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    // The writer fills `data` through the buffer, so the copy is taken only after the write.
    return Bytes(data.begin(), data.end());
}

struct TiffCase {
    const char* label;
    int channels;
    bool bitonal;
    const char* compression;
    int format;
    int bits;
};

TEST(FormatDetectorTest, TiffNumbersFollowCompressionAndColourSpace) {
    TempDir dir;
    // The fax codings, Group 3 and Group 4, hold only black and white, so those rows start from a
    // bitonal page. The expected depth follows the source: 1 for bitonal, 8 for one channel, 24
    // for three.
    const TiffCase cases[] = {
        {"uncompressed grey", 1, false, "", 3, 8},
        {"uncompressed colour", 3, false, "none", 3, 24},
        {"LZW", 1, false, "lzw", 17, 8},
        {"PackBits", 3, false, "packbits", 87, 24},
        {"Group 3 one-dimensional", 1, true, "g3:1d", 27, 1},
        {"Group 3 two-dimensional", 1, true, "g3:2d", 28, 1},
        {"Group 4", 1, true, "g4", 29, 1},
        {"JPEG with 2x2 chroma sampling", 3, false, "jpeg", 22, 24},
    };
    for (const TiffCase& c : cases) {
        // The label also names the files, so it must be unique in the table and hold no path
        // separator. Spaces do no harm because RunTool passes arguments without a shell.
        const std::string path = ToolTiff(dir, c.label, c.channels, c.bitonal, c.compression);
        const auto facts = imaging::DetectImageFile(FileBytes(path));
        ASSERT_TRUE(facts) << c.label;
        EXPECT_EQ(facts->format, c.format) << c.label;
        EXPECT_EQ(facts->bits, c.bits) << c.label;
        EXPECT_EQ(facts->width, 40) << c.label;
        EXPECT_EQ(facts->height, 16) << c.label;
        EXPECT_EQ(facts->xDpi, 200) << c.label;
        EXPECT_EQ(facts->pageCount, 1) << c.label;
    }
}

TEST(FormatDetectorTest, CmykTiffIsFormat85) {
    TempDir dir;
    // Raw data has no header, so the 128 bytes must match the options below: 8 x 4 pixels with
    // four one-byte samples each. Four samples of 8 bits give the expected depth of 32.
    testing_support::WriteFile(dir / "cmyk.raw", std::string(8 * 4 * 4, '\x40'));
    ASSERT_TRUE(RunTool("raw2tiff", {"-c", "none", "-w", "8", "-l", "4", "-b", "4", "-p", "cmyk",
                                     dir / "cmyk.raw", dir / "cmyk.tif"})
                    .ok);
    const auto facts = imaging::DetectImageFile(FileBytes(dir / "cmyk.tif"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->format, 85);
    EXPECT_EQ(facts->bits, 32);
}

TEST(FormatDetectorTest, PageBeyondTheEndDescribesTheLastPageAndTellsTheCount) {
    TempDir dir;
    const std::string first = ToolTiff(dir, "one", 1, true, "g4");
    const std::string second = ToolTiff(dir, "two", 3, false, "lzw");
    // Without a compression option tiffcp keeps each page's own coding, so the pages are Group 4,
    // LZW, Group 4.
    ASSERT_TRUE(RunTool("tiffcp", {first, second, first, dir / "three.tif"}).ok);
    const Bytes bytes = FileBytes(dir / "three.tif");
    // Pages 1 and 3 are the same image, so only the reported page number proves that the last one
    // was described.
    const auto last = imaging::DetectImageFile(bytes, 1000);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->page, 3);
    EXPECT_EQ(last->pageCount, 3);
    EXPECT_EQ(last->format, 29);
    // Page numbers start at 1, so 2 is the LZW colour page, which differs from its neighbours in
    // both format and depth.
    const auto middle = imaging::DetectImageFile(bytes, 2);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->page, 2);
    EXPECT_EQ(middle->format, 17);
    EXPECT_EQ(middle->bits, 24);
}

TEST(FormatDetectorTest, EveryJpegIsFormat10WhateverItsSampling) {
    QImage colour(20, 10, QImage::Format_RGB32);
    colour.fill(QColor(10, 200, 90));
    // 11811 dots per metre is 299.9994 dpi, so the expected 300 is reached only by rounding;
    // truncation would give 299.
    colour.setDotsPerMeterX(11811);
    colour.setDotsPerMeterY(11811);
    const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    const auto colourFacts = imaging::DetectImageFile(QtWritten(colour, "jpg"));
    const auto greyFacts = imaging::DetectImageFile(QtWritten(grey, "jpg"));
    ASSERT_TRUE(colourFacts && greyFacts);
    EXPECT_EQ(colourFacts->format, 10);
    EXPECT_EQ(colourFacts->bits, 24);
    EXPECT_EQ(colourFacts->xDpi, 300);
    EXPECT_EQ(greyFacts->format, 10);
    EXPECT_EQ(greyFacts->bits, 8);
}

TEST(FormatDetectorTest, PngDepthAndResolutionComeFromItsHeaderAndChunks) {
    QImage page(9, 7, QImage::Format_Indexed8);
    page.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    page.fill(1);
    // 15748 dots per metre is 399.9992 dpi, which must likewise round to 400.
    page.setDotsPerMeterX(15748);
    page.setDotsPerMeterY(15748);
    page.setText("Description", "page one");
    const auto facts = imaging::DetectImageFile(QtWritten(page, "png"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->format, 75);
    EXPECT_EQ(facts->width, 9);
    EXPECT_EQ(facts->height, 7);
    // Only an upper limit is checked, because a PNG palette image may use 1, 2, 4 or 8 bits and
    // three colours fit in fewer than 8.
    EXPECT_LE(facts->bits, 8);
    EXPECT_EQ(facts->xDpi, 400);
    EXPECT_EQ(facts->text, "page one");
    QImage colour(3, 3, QImage::Format_RGB32);
    colour.fill(Qt::red);
    const auto colourFacts = imaging::DetectImageFile(QtWritten(colour, "png"));
    ASSERT_TRUE(colourFacts);
    EXPECT_EQ(colourFacts->bits, 24);
}

TEST(FormatDetectorTest, BmpNumbersFollowHeaderAndCompression) {
    struct Case {
        const char* label;
        imaging_testing::BmpFields fields;
        int format;
        int bits;
    };
    imaging_testing::BmpFields plain;
    // colorsUsed stays 0, which in a BMP means the full table for the depth, so an 8-bit image
    // needs all 256 entries. Each 2-pixel row is padded to 4 bytes, hence 8 bytes of rows.
    plain.palette.assign(256, 0);
    plain.rows.assign(8, 0);
    plain.xPelsPerMetre = 11811;
    imaging_testing::BmpFields rle = plain;
    rle.compression = 1;
    // Two pixels of index 5, end of line, two pixels of index 7, end of bitmap.
    rle.rows = {2, 5, 0, 0, 2, 7, 0, 1};
    imaging_testing::BmpFields core;
    core.headerSize = 12;
    core.bitCount = 1;
    core.palette = {0x000000, 0xFFFFFF};
    core.rows.assign(8, 0);
    const Case cases[] = {
        {"plain", plain, 6, 8}, {"run-length", rle, 84, 8}, {"OS/2 header", core, 14, 1}};
    for (const Case& c : cases) {
        const auto facts = imaging::DetectImageFile(c.fields.ToFile());
        ASSERT_TRUE(facts) << c.label;
        EXPECT_EQ(facts->format, c.format) << c.label;
        EXPECT_EQ(facts->bits, c.bits) << c.label;
    }
    // Only the horizontal resolution was set in `plain`, so only xDpi is checked.
    EXPECT_EQ(imaging::DetectImageFile(plain.ToFile())->xDpi, 300);
}

TEST(FormatDetectorTest, GifAndOtherContent) {
    // The smallest GIF: one white pixel.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0,    1,    0, 0x80, 0,
                       0,   255, 255, 255, 0,   0,   0, 0x2C, 0,    0, 0,    0,
                       1,   0,   1,   0,   0,   2,   2, 0x44, 0x01, 0, 0x3B};
    const auto facts = imaging::DetectImageFile(gif);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->format, 2);
    // The colour table has two entries, which one bit per pixel can address.
    EXPECT_EQ(facts->bits, 1);
    EXPECT_FALSE(imaging::DetectImageFile(imaging_testing::ToBytes("plain text, no image")));
    // Empty input must be refused as well; it is also what FileBytes returns for an unreadable
    // file.
    EXPECT_FALSE(imaging::DetectImageFile({}));
}

}  // namespace
