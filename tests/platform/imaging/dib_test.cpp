/*
 * Checks device-independent bitmaps in both directions. For writing, an image is given to the
 * control and the bytes of GetDIB are compared with a header, colour table and rows assembled
 * here. For reading, BMP files made from BmpFields are loaded and compared pixel by pixel. Rows
 * are padded to 4 bytes and normally stored from the bottom up, so the expected bytes list the
 * last row first.
 */
#include <gtest/gtest.h>

#include "platform/imaging/dib_codec.h"
#include "platform/imaging/imaging_control.h"
#include "tests/platform/imaging/fixtures.h"

namespace {

using imaging::ImagingControl;
using imaging_testing::Bytes;

// Writes the lowest byte first: 11811, which is 0x2E23, with size 4 becomes 23 2E 00 00.
void AppendLe(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A BITMAPINFOHEADER written out field by field, as the BMP format
// documents it.
Bytes InfoHeader(int width, int height, int bits, std::uint32_t imageSize,
                 std::uint32_t pelsPerMetre) {
    // The field sizes add up to the 40 bytes that the first field announces. One resolution value
    // serves both axes, so the helper only suits images with equal horizontal and vertical dpi.
    Bytes h;
    AppendLe(h, 40, 4);
    AppendLe(h, static_cast<std::uint32_t>(width), 4);
    AppendLe(h, static_cast<std::uint32_t>(height), 4);
    AppendLe(h, 1, 2);
    AppendLe(h, static_cast<std::uint32_t>(bits), 2);
    AppendLe(h, 0, 4);
    AppendLe(h, imageSize, 4);
    AppendLe(h, pelsPerMetre, 4);
    AppendLe(h, pelsPerMetre, 4);
    AppendLe(h, 0, 4);
    AppendLe(h, 0, 4);
    return h;
}

TEST(GetDibTest, OneBitImageGivesHeaderTwoColoursAndBottomUpPaddedRows) {
    QImage pixels(10, 2, QImage::Format_Mono);
    pixels.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    pixels.fill(0);
    pixels.setPixel(0, 0, 1);  // top row: first pixel black
    pixels.setPixel(9, 1, 1);  // bottom row: last pixel black
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{pixels, 1, 300, 300}));
    // Ten 1-bit pixels need 2 bytes, padded to 4, so two rows give an image size of 8. 300 dpi
    // divided by 0.0254 is 11811 pixels per metre.
    Bytes expected = InfoHeader(10, 2, 1, 8, 11811);
    expected.insert(expected.end(), {255, 255, 255, 0, 0, 0, 0, 0});
    // The leftmost pixel is the highest bit, so pixel 9 is the second bit of the second byte,
    // 0x40.
    expected.insert(expected.end(), {0x00, 0x40, 0, 0});  // bottom row first
    expected.insert(expected.end(), {0x80, 0x00, 0, 0});
    const imaging::PackedDib dib = control.GetDIB();
    EXPECT_EQ(Bytes(dib.bytes().begin(), dib.bytes().end()), expected);
}

TEST(GetDibTest, EightBitImageGivesTheFullColourTable) {
    QImage pixels(3, 1, QImage::Format_Indexed8);
    pixels.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6)});
    pixels.setPixel(0, 0, 1);
    pixels.setPixel(1, 0, 0);
    pixels.setPixel(2, 0, 1);
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::MakeImage(pixels, 8, 96, 96)));
    // Three 1-byte pixels are padded to 4. 96 dpi is 3779.5 pixels per metre, which must be
    // rounded up to 3780.
    Bytes expected = InfoHeader(3, 1, 8, 4, 3780);
    expected.insert(expected.end(), {3, 2, 1, 0, 6, 5, 4, 0});
    // The image has two colours, but an 8-bit DIB is expected to carry 256 entries, so the other
    // 254 are zero.
    expected.resize(expected.size() + 254 * 4, 0);
    expected.insert(expected.end(), {1, 0, 1, 0});
    const imaging::PackedDib dib = control.GetDIB();
    EXPECT_EQ(Bytes(dib.bytes().begin(), dib.bytes().end()), expected);
}

TEST(GetDibTest, ColourImageGivesBlueGreenRedRows) {
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.setPixel(0, 0, qRgb(10, 20, 30));
    pixels.setPixel(1, 0, qRgb(40, 50, 60));
    pixels.setPixel(0, 1, qRgb(70, 80, 90));
    pixels.setPixel(1, 1, qRgb(100, 110, 120));
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{pixels, 24, 200, 200}));
    // Two 3-byte pixels take 6 bytes, padded to 8, hence 16 for both rows.
    Bytes expected = InfoHeader(2, 2, 24, 16, 7874);
    expected.insert(expected.end(), {90, 80, 70, 120, 110, 100, 0, 0});
    expected.insert(expected.end(), {30, 20, 10, 60, 50, 40, 0, 0});
    const imaging::PackedDib dib = control.GetDIB();
    EXPECT_EQ(Bytes(dib.bytes().begin(), dib.bytes().end()), expected);
    EXPECT_TRUE(ImagingControl().GetDIB().empty()) << "no image, no DIB";
}

// `bits` is the depth the control reports after loading, which can differ from the file's: the
// 16-bit and 32-bit cases expect 24.
struct ReadCase {
    const char* label;
    imaging_testing::BmpFields fields;
    int bits;
    std::vector<QRgb> pixels;  // row by row from the top, 2 x 2
};

TEST(BmpReadTest, HeaderKindsDepthsAndCodings) {
    std::vector<ReadCase> cases;
    imaging_testing::BmpFields f;
    f.bitCount = 4;
    f.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    f.colorsUsed = 4;
    // Each byte holds two palette indices, high half first: 0x12 is red then green, 0x30 is blue
    // then black.
    f.rows = {0x12, 0, 0, 0, 0x30, 0, 0, 0};  // bottom row first
    cases.push_back(
        {"4 bits, 4 colours used", f, 4, {0xFF0000FF, 0xFF000000, 0xFFFF0000, 0xFF00FF00}});
    // The first case already holds its own copy of `f`, so changing the height here affects only
    // the second.
    f.height = -2;  // rows stored top-down
    cases.push_back({"4 bits top-down", f, 4, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000}});
    imaging_testing::BmpFields rle;
    rle.palette = {0x000000, 0xFFFFFF, 0x808080};
    rle.colorsUsed = 3;
    rle.compression = 1;
    // Pairs of count and index: two pixels of index 1, end of line, one pixel of index 2, end of
    // bitmap. The pixel never written is expected to show index 0, black.
    rle.rows = {2, 1, 0, 0, 1, 2, 0, 1};  // bottom row white, top row: grey then unset
    cases.push_back(
        {"run-length 8 bits", rle, 8, {0xFF808080, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}});
    imaging_testing::BmpFields fields565;
    fields565.bitCount = 16;
    fields565.compression = 3;
    fields565.masks = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
    // Read as little-endian words, the bottom row is 0xF800 and 0x07E0, red and green, and the top
    // row 0x001F and 0xFFFF, blue and white.
    fields565.rows = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    cases.push_back(
        {"16 bits 5-6-5", fields565, 24, {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}});
    // A mask whose run of bits ends at the pixel's top bit was measured with
    // a shift by 32, which C++ leaves undefined.
    imaging_testing::BmpFields topByteRed;
    topByteRed.bitCount = 32;
    topByteRed.compression = 3;
    topByteRed.masks = {0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
    // The masks put red in the highest byte, then green, then blue, and leave the lowest byte
    // unused. The bottom row is therefore red and white, the top row blue and green.
    topByteRed.rows = {0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0};
    cases.push_back({"32 bits, red in the top byte",
                     topByteRed,
                     24,
                     {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}});
    imaging_testing::BmpFields core;
    core.headerSize = 12;
    core.bitCount = 1;
    core.palette = {0x0000FF, 0xFFFF00};
    // 0x80 selects colour 1 then 0 for the bottom row, 0x40 colour 0 then 1 for the top row.
    core.rows = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    cases.push_back({"OS/2 header", core, 1, {0xFF0000FF, 0xFFFFFF00, 0xFFFFFF00, 0xFF0000FF}});
    for (const ReadCase& c : cases) {
        ImagingControl control;
        ASSERT_EQ(control.LoadMemory(c.fields.ToFile(), 0, 1, 1), 0) << c.label;
        EXPECT_EQ(control.GetBitsPerPixel(), c.bits) << c.label;
        EXPECT_EQ(control.GetBitmapXRes(), 150) << c.label << ": no resolution stored";
        // Turns the list index into column and row: i = 2 is x 0, y 1, the first pixel of the
        // bottom row.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(imaging_testing::PixelOf(control.image(), i % 2, i / 2), c.pixels[i])
                << c.label << " pixel " << i;
    }
}

}  // namespace
