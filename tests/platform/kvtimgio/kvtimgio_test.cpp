// The image library through its exported C functions only.
#include "platform/kvtimgio/kvtimgio.h"
#include "platform/kvtimgio/pict_record.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <cmath>

#include "platform/atomic_file.h"
#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/dib_codec.h"
#include "platform/imaging/jpeg_codec.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using imaging_testing::PaintedPage;
using imaging_testing::RunTool;

// Encodes at the image's own depth, so no colours are reduced on the way. The result is one block
// of header, colour table and rows.
std::vector<std::uint8_t> DibOf(const imaging::Image& image) {
    const imaging::PackedDib dib = imaging::EncodeDib(image, image.bits);
    return {dib.bytes().begin(), dib.bytes().end()};
}

std::vector<std::uint8_t> DibOfRecord(CPictInfo* pict) {
    uint8_t* block = nullptr;
    size_t size = 0;
    if (ConvertCPictToDIB(pict, &block, &size) != 1) return {};
    // The block comes from the library, so it is copied first and then handed back through
    // MIClearDIBHeader.
    std::vector<std::uint8_t> bytes(block, block + size);
    MIClearDIBHeader(block);
    return bytes;
}

// Goes through the library's own DIB and decodes that, so records of different depths and colour
// tables can be compared as plain colours. A record that gives no usable DIB yields a null image.
QImage PixelsOfRecord(CPictInfo* pict) {
    const std::vector<std::uint8_t> dib = DibOfRecord(pict);
    const auto layout = imaging::ParseDibLayout(dib);
    if (!layout) return {};
    return imaging::DecodeDib(dib, *layout)->pixels.convertToFormat(QImage::Format_RGB32);
}

TEST(KvtImgIoTest, DibAndRecordConvertBothWaysAtEveryDepth) {
    for (int bits : {1, 8, 24}) {
        const std::vector<std::uint8_t> dib = DibOf(PaintedPage(bits));
        PictRecord pict;
        ASSERT_EQ(ConvertDIBToCPict(pict.get(), dib.data(), dib.size()), 1) << bits;
        EXPECT_EQ(pict->width, 37);
        EXPECT_EQ(pict->height, 23);
        EXPECT_EQ(pict->bitsPerPixel, bits);
        // Rows are padded to 4 bytes: 37 pixels take 8 bytes at 1 bit, 40 at 8 bits and 112 at 24
        // bits.
        EXPECT_EQ(pict->bytesPerRow, static_cast<int32_t>(imaging::DibStride(37, bits)));
        EXPECT_EQ(pict->resolution, 300);
        EXPECT_EQ(pict->colorCount, bits == 24 ? 0 : 1 << bits);
        // The rows follow the 40-byte header and 4 bytes per colour, so they start at 48 for 1
        // bit, 1064 for 8 bits and 40 for 24 bits.
        const std::size_t firstRow = 40 + 4 * (bits == 24 ? 0 : 1u << bits);
        if (bits == 24) {  // the record holds R, G, B; the DIB B, G, R
            EXPECT_EQ(pict->rows[0], dib[firstRow + 2]);
            EXPECT_EQ(pict->rows[2], dib[firstRow]);
        } else {
            // Up to 8 bits there is no channel order to swap, so the first stored row must agree
            // byte for byte, padding included.
            EXPECT_EQ(0, std::memcmp(pict->rows, dib.data() + firstRow,
                                     static_cast<std::size_t>(pict->bytesPerRow)));
        }
        // The way back must reproduce the whole block, header and colour table included.
        EXPECT_EQ(DibOfRecord(pict.get()), dib) << bits;
    }
    const std::vector<std::uint8_t> dib = DibOf(PaintedPage(8));
    PictRecord pict;
    // A single missing byte at the end of the rows is enough for a refusal, and 30 bytes do not
    // even hold the 40-byte header.
    EXPECT_EQ(ConvertDIBToCPict(pict.get(), dib.data(), dib.size() - 1), 0) << "rows cut short";
    EXPECT_EQ(ConvertDIBToCPict(pict.get(), dib.data(), 30), 0) << "header cut short";
}

TEST(KvtImgIoTest, GroupFourSaveInOneStripAndLoadBack) {
    testing_support::TempDir dir;
    const std::string path = dir / "page.tif";
    const std::vector<std::uint8_t> dib = DibOf(PaintedPage(1));
    PictRecord pict;
    ASSERT_EQ(ConvertDIBToCPict(pict.get(), dib.data(), dib.size()), 1);
    // The record keeps a bare pointer, so `path` has to outlive the calls that use it.
    pict->fileName = path.c_str();
    pict->fileFormat = KVT_FORMAT_TIFF;
    pict->compression = KVT_COMPRESSION_G4;
    // Both elements are set, and tiffinfo must then report 23 rows per strip, the full height of
    // the page.
    pict->singleStrip[0] = pict->singleStrip[1] = 1;
    ASSERT_EQ(SaveImageFileProc(pict.get()), 1);
    const std::string info = RunTool("tiffinfo", {path}).output;
    EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
    EXPECT_NE(info.find("Rows/Strip: 23"), std::string::npos) << info;
    PictRecord loaded;
    loaded->fileName = path.c_str();
    // A deliberately wrong value, to show that loading replaces it with the 300 stored in the
    // file.
    loaded->resolution = 600;
    ASSERT_NE(LoadImageFileProc(loaded.get(), 0, 0), 0);
    EXPECT_EQ(loaded->bitsPerPixel, 1);
    EXPECT_EQ(loaded->resolution, 300) << "the file's own resolution";
    EXPECT_EQ(loaded->colorCount, 0) << "a set bit is black";
    // Compared as colours, not as bytes: the saved record has a table of two colours and the
    // loaded one has none.
    EXPECT_TRUE(
        imaging_testing::SamePixels(PixelsOfRecord(loaded.get()), PixelsOfRecord(pict.get())));
}

TEST(KvtImgIoTest, JpegSaveOfAGreyAndAColourRecord) {
    testing_support::TempDir dir;
    for (int bits : {8, 24}) {
        const std::string path = dir / ("page" + std::to_string(bits) + ".jpg");
        const std::vector<std::uint8_t> dib = DibOf(PaintedPage(bits));
        PictRecord pict;
        ASSERT_EQ(ConvertDIBToCPict(pict.get(), dib.data(), dib.size()), 1);
        pict->fileName = path.c_str();
        pict->fileFormat = KVT_FORMAT_JPEG;
        // Even the best JPEG quality rounds, hence the tolerance of 20 below instead of an exact
        // match.
        pict->jpegQuality = 100;
        pict->optimizedJpeg = 1;
        ASSERT_EQ(SaveImageFileProc(pict.get()), 1);
        QImageReader reader(QString::fromStdString(path));
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        const QImage seen = reader.read();
        EXPECT_EQ(seen.size(), QSize(37, 23));
        // A grey record must come back grey, and a colour one must not.
        EXPECT_EQ(seen.isGrayscale(), bits == 8);
        EXPECT_TRUE(imaging_testing::SamePixels(seen, PixelsOfRecord(pict.get()), 20));
    }
}

// A colour record's JPEG is encoded straight from its rows (bottom-up,
// R, G, B, padded): the file holds the very bytes the image encoder makes of
// the same page, with and without optimised tables.
TEST(KvtImgIoTest, ColourJpegSaveFromTheRowsIsTheImageEncodersJpeg) {
    testing_support::TempDir dir;
    const imaging::Image page = PaintedPage(24);
    // 37 * 3 = 111 bytes leave one byte of padding per row. At a width without padding, an encoder
    // that ignored the row stride would go unnoticed.
    ASSERT_NE(page.width() * 3 % 4, 0) << "rows with padding";
    const std::vector<std::uint8_t> dib = DibOf(page);
    for (const std::int16_t optimized : {0, 1}) {
        const std::string path = dir / ("page" + std::to_string(optimized) + ".jpg");
        PictRecord pict;
        ASSERT_EQ(ConvertDIBToCPict(pict.get(), dib.data(), dib.size()), 1);
        pict->fileName = path.c_str();
        pict->fileFormat = KVT_FORMAT_JPEG;
        pict->jpegQuality = 75;
        pict->optimizedJpeg = optimized;
        ASSERT_EQ(SaveImageFileProc(pict.get()), 1);
        // Quality, sampling and table optimisation all have to match what the library uses, since
        // a difference in one of them changes the bytes.
        const auto expected =
            imaging::EncodeJpeg(page, 75, imaging::JpegSampling::k444, optimized != 0);
        ASSERT_TRUE(expected);
        // The file comes back as an optional, so one that cannot be read fails the comparison as
        // well.
        EXPECT_EQ(platform::ReadFileBytes(path), std::string(expected->begin(), expected->end()))
            << "optimised " << optimized;
    }
}

// A page of text-like lines turned by `degrees`, as a 1-bit record.
std::vector<std::uint8_t> SkewedPageDib(double degrees) {
    QImage page(900, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The block ends the painter before the page is used; an image should not be read or
        // copied while a painter is active on it.
        QPainter painter(&page);
        // The two translations make the turn happen about the page's centre (450, 550) and not its
        // top left corner, which keeps the lines on the page.
        painter.translate(450, 550);
        painter.rotate(degrees);
        painter.translate(-450, -550);
        // 31 lines of 12 bars each. The bars start 60 apart and are 44 to 56 wide, so a gap of at
        // least 4 remains between them, much like words.
        for (int y = 120; y < 980; y += 28)
            for (int x = 100; x < 800; x += 60)
                painter.fillRect(x, y, 44 + (x * 7 + y) % 13, 9, Qt::black);
    }
    return DibOf(*imaging::ReduceColours(imaging::Image{page, 24, 300, 300}, 1));
}

TEST(KvtImgIoTest, DeskewOfAPageTurnedTwoDegreesLeavesUnderAThirdOfADegree) {
    for (double degrees : {2.0, -2.0}) {
        const std::vector<std::uint8_t> dib = SkewedPageDib(degrees);
        PictRecord skewed;
        ASSERT_EQ(ConvertDIBToCPict(skewed.get(), dib.data(), dib.size()), 1);
        PictRecord straight;
        int32_t found[2] = {0, 0};
        ASSERT_EQ(MIAutoSkewWhole(skewed.get(), straight.get(), 0, 4, found, 0), 1) << degrees;
        // Angles are in hundredths of a degree, so 2 degrees should be found as 200, give or take
        // 0.3 degrees. The sign is left out of the comparison.
        EXPECT_NEAR(std::abs(found[0]), 200, 30) << degrees;
        EXPECT_EQ(straight->width, 900);
        EXPECT_EQ(straight->bitsPerPixel, 1);
        PictRecord again;
        int32_t residual[2] = {0, 0};
        // The straightened page is measured once more. Finding no skew is a good outcome too, and
        // `residual` starts at 0 so that it then counts as none.
        const int16_t result = MIAutoSkewWhole(straight.get(), again.get(), 0, 4, residual, 0);
        EXPECT_TRUE(result == 1 || result == KVT_SKEW_NOT_FOUND);
        EXPECT_LE(std::abs(residual[0]), 30) << degrees << ": the remaining skew in hundredths";
    }
}

TEST(KvtImgIoTest, DeskewRefusesTooLargeAnAngleAndABlankPage) {
    // Six degrees, passed with the same arguments that accept two degrees in the test above.
    const std::vector<std::uint8_t> dib = SkewedPageDib(6);
    PictRecord skewed;
    ASSERT_EQ(ConvertDIBToCPict(skewed.get(), dib.data(), dib.size()), 1);
    PictRecord out;
    EXPECT_EQ(MIAutoSkewWhole(skewed.get(), out.get(), 0, 4, nullptr, 0), KVT_SKEW_TOO_LARGE);
    EXPECT_EQ(out->rows, nullptr) << "out untouched";
    QImage blank(300, 300, QImage::Format_Mono);
    // Index 0 is white, so filling with 0 makes a page without a single black pixel for the skew
    // search to work on.
    blank.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    blank.fill(0);
    const std::vector<std::uint8_t> blankDib = DibOf(imaging::Image{blank, 1, 300, 300});
    PictRecord page;
    ASSERT_EQ(ConvertDIBToCPict(page.get(), blankDib.data(), blankDib.size()), 1);
    EXPECT_EQ(MIAutoSkewWhole(page.get(), out.get(), 0, 4, nullptr, 0), KVT_SKEW_NOT_FOUND);
}

// An 8-bit grey record whose 256 pixels hold the levels 0 to 255.
struct GreyRamp {
    std::vector<std::uint8_t> levels = std::vector<std::uint8_t>(256);
    // 256 pixels at one bit each fill exactly 32 bytes, with no padding bits that could upset
    // BlackCount.
    std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(32);
    // Both records point into the vectors above, so they are valid only as long as this object,
    // and a copy of it would still point at the original's buffers.
    CPictInfo grey{};
    CPictInfo bitonal{};

    GreyRamp() {
        for (int i = 0; i < 256; ++i)
            levels[i] = static_cast<std::uint8_t>(i);
        InitCPictInfo(&grey);
        grey.rows = levels.data();
        grey.width = 256;
        grey.bytesPerRow = 256;
        grey.height = 1;
        grey.bitsPerPixel = 8;
        InitCPictInfo(&bitonal);
        bitonal.rows = bits.data();
        bitonal.width = 256;
        bitonal.bytesPerRow = 32;
        bitonal.height = 1;
        bitonal.bitsPerPixel = 1;
    }

    // A set bit is black, so counting the set bits counts the black pixels.
    int BlackCount() const {
        int n = 0;
        for (std::uint8_t b : bits)
            n += std::popcount(b);
        return n;
    }
};

TEST(KvtImgIoTest, BinarisationMakesPixelsDarkerThanTheThresholdBlack) {
    const struct {
        int threshold;
        // The record's levels measure ink, with 255 as black, so brightness is 255 minus the
        // level. Threshold 64 blackens brightness 0 to 63, which is levels 192 to 255, or 64
        // pixels. Threshold 300 lies above every brightness and blackens all 256.
        int black;
    } cases[] = {{1, 1}, {64, 64}, {128, 128}, {200, 200}, {255, 255}, {300, 256}};
    for (const auto& c : cases) {
        GreyRamp ramp;
        ASSERT_GT(MakeBinDataFromGrayscaleData(&ramp.grey, &ramp.bitonal, c.threshold, 0), 0);
        EXPECT_EQ(ramp.BlackCount(), c.black) << c.threshold;
        // The highest bit of a byte is its leftmost pixel, so the lowest bit of byte 31 is pixel
        // 255.
        EXPECT_TRUE(ramp.bits[31] & 1) << "level 255 (black) is always black";
    }
    // 100 pixels of light ink and 156 of heavy ink. Threshold 0 leaves the choice to the library,
    // and a cut anywhere between the tones blackens just the 156.
    GreyRamp twoTone;
    for (int i = 0; i < 256; ++i)
        twoTone.levels[i] = i < 100 ? 30 : 220;
    ASSERT_GT(MakeBinDataFromGrayscaleData(&twoTone.grey, &twoTone.bitonal, 0, 0), 0);
    EXPECT_EQ(twoTone.BlackCount(), 156) << "the chosen threshold splits the two tones";
    GreyRamp mismatched;
    // Source and target must have the same width; 256 against 100 is refused with 0.
    mismatched.bitonal.width = 100;
    EXPECT_EQ(MakeBinDataFromGrayscaleData(&mismatched.grey, &mismatched.bitonal, 128, 0), 0);
}

TEST(KvtImgIoTest, GreyConversionsGiveInkLevels) {
    std::vector<std::uint8_t> indexes = {0, 1, 2, 3};
    // Four colours as R, G, B triples: red, green, blue and white.
    int16_t table[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    CPictInfo colour;
    InitCPictInfo(&colour);
    colour.rows = indexes.data();
    colour.width = 4;
    colour.bytesPerRow = 4;
    colour.height = 1;
    colour.bitsPerPixel = 8;
    colour.colorCount = 4;
    colour.colorTable = table;
    PictRecord grey;
    ASSERT_GT(Convert8BitColorImageTo8BitGrayscaleImage(&colour, grey.get()), 0);
    EXPECT_EQ(grey->bitsPerPixel, 8);
    EXPECT_EQ(grey->colorCount, 0);
    // Ink is the reverse of brightness: qGray of pure red is 87, so its ink level is 168, and
    // white has none.
    const int expected[] = {255 - qGray(255, 0, 0), 255 - qGray(0, 255, 0), 255 - qGray(0, 0, 255),
                            0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grey->rows[i], expected[i]) << i;
    // Two pixels of three bytes, then two bytes of padding. The second pixel is black and must
    // give full ink, 255.
    std::vector<std::uint8_t> rgb = {10, 200, 30, 0, 0, 0, 0, 0};
    CPictInfo pixels;
    InitCPictInfo(&pixels);
    pixels.rows = rgb.data();
    pixels.width = 2;
    pixels.bytesPerRow = 8;
    pixels.height = 1;
    pixels.bitsPerPixel = 24;
    PictRecord grey24;
    ASSERT_GT(Convert24BitColorImageTo8BitGrayscaleImage(&pixels, grey24.get()), 0);
    EXPECT_EQ(grey24->rows[0], 255 - qGray(10, 200, 30));
    EXPECT_EQ(grey24->rows[1], 255);
    EXPECT_EQ(Convert24BitColorImageTo8BitGrayscaleImage(&colour, grey24.get()), 0)
        << "8 bits is not 24";
}

TEST(KvtImgIoTest, SubImageAndInversion) {
    const std::vector<std::uint8_t> dib = DibOf(PaintedPage(1));
    PictRecord page;
    ASSERT_EQ(ConvertDIBToCPict(page.get(), dib.data(), dib.size()), 1);
    // Taken now because ReverseImageBW further down changes the record in place.
    const QImage whole = PixelsOfRecord(page.get());
    // Left, top, right and bottom, with right and bottom exclusive: the width is 20 - 3 = 17, and
    // clipping at 23 leaves 23 - 4 = 19 rows.
    const KvtRect rect{3, 4, 20, 40};  // bottom beyond the image: clipped
    PictRecord part;
    ASSERT_EQ(MakeSubPictImageFromPict(page.get(), &rect, part.get()), 1);
    EXPECT_EQ(part->width, 17);
    EXPECT_EQ(part->height, 19);
    // PictRecord rows are bottom-up: memory rows 4 to 22 are image rows 18 to 0.
    EXPECT_TRUE(imaging_testing::SamePixels(PixelsOfRecord(part.get()), whole.copy(3, 0, 17, 19)));
    // Wholly beyond the 37 by 23 page, so nothing is left after clipping and the call must fail.
    const KvtRect outside{50, 50, 60, 60};
    PictRecord none;
    EXPECT_EQ(MakeSubPictImageFromPict(page.get(), &outside, none.get()), 0);
    ASSERT_EQ(ReverseImageBW(page.get()), 1);
    // The copy detaches when it is inverted, so `whole` keeps the original colours.
    QImage inverted = whole;
    inverted.invertPixels();
    EXPECT_TRUE(imaging_testing::SamePixels(PixelsOfRecord(page.get()), inverted));
}

}  // namespace
