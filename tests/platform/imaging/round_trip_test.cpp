// Saves of the imaging control checked by readers from outside: libtiff's
// tiffinfo and Leptonica for TIFF, Qt's readers for the other formats.
#include <gtest/gtest.h>
#include <leptonica/allheaders.h>

#include <QBuffer>
#include <QImageReader>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/imaging_control.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/leptonica_pix.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using imaging::ImagingControl;
using imaging_testing::PaintedPage;
using imaging_testing::RunTool;
using testing_support::TempDir;

// The picture the control holds, as the colours a reader should see after
// a save at `bits`.
QImage Expected(const imaging::Image& image, int bits) {
    // Nothing is reduced above 8 bits, so a 16-bit save is compared with the full 24-bit colours.
    // A channel kept in five bits moves in steps of about 8, which is why the 16-bit BMP case has
    // a tolerance of 8.
    if (bits > 8) return image.pixels.convertToFormat(QImage::Format_RGB32);
    // The result is dereferenced at once, so `bits` has to be a depth ReduceColours can make; the
    // tables below bring 1, 3, 4 and 8 here.
    return imaging::ReduceColours(image, bits)->pixels.convertToFormat(QImage::Format_RGB32);
}

// Everything is widened to 32 bits first, so bitonal, grey, palette and colour pages share one
// route into a QImage. A page that cannot be read or converted gives a null QImage.
QImage ReadWithLeptonica(const std::string& path) {
    imaging::PixPtr pix(pixRead(path.c_str()));
    if (!pix) return {};
    imaging::PixPtr rgb(pixConvertTo32(pix.get()));
    return rgb ? imaging::Rgb32FromPix(rgb.get()) : QImage();
}

// `sourceBits` is the depth of the painted page and `bits` the depth asked of Save. "Group 4 from
// colour", for instance, paints at 24 and saves at 1, so the save has to reduce the colours
// itself.
struct TiffCase {
    const char* label;
    int format;
    int sourceBits;
    int bits;
    // Matched as the start of what tiffinfo prints after "Compression Scheme: ", so "CCITT Group
    // 3" serves both the one- and the two-dimensional case.
    const char* scheme;
    // Per sample, not per pixel: a 32-bit save is 8 bits in 4 samples, while a palette page of 8
    // bits is 8 bits in 1 sample.
    int bitsPerSample;
    int samples;
    int tolerance;  // per colour channel; 0 for lossless
};

class TiffSaveTest : public ::testing::TestWithParam<TiffCase> {};

TEST_P(TiffSaveTest, TiffInfoAndLeptonicaSeeWhatWasSaved) {
    const TiffCase& c = GetParam();
    TempDir dir;
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(PaintedPage(c.sourceBits)));
    const std::string path = dir / "page.tif";
    // Fatal on failure, because the readers below need the file. The last argument is 0 here; the
    // multi-page test passes 1 to add a page to an existing file.
    ASSERT_EQ(control.Save(path, static_cast<short>(c.format), static_cast<short>(c.bits), 2, 0),
              0);
    const imaging_testing::ToolResult info = RunTool("tiffinfo", {path});
    ASSERT_TRUE(info.ok);
    EXPECT_NE(info.output.find(std::string("Compression Scheme: ") + c.scheme), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("Bits/Sample: " + std::to_string(c.bitsPerSample)),
              std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("Samples/Pixel: " + std::to_string(c.samples)), std::string::npos)
        << info.output;
    // 37 is an awkward width on purpose of the checks below: at 1 bit a row ends inside its fifth
    // byte, and at 24 bits it takes 111 bytes, no multiple of 4, so a mistake in row padding
    // shifts pixels.
    EXPECT_NE(info.output.find("Image Width: 37 Image Length: 23"), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("Resolution: 300, 300 pixels/inch"), std::string::npos)
        << info.output;
    // Row 0 is the top line and column 0 the left one, so a reader shows the page without turning
    // or flipping it.
    EXPECT_NE(info.output.find("Orientation: row 0 top, col 0 lhs"), std::string::npos)
        << info.output;
    // The expected picture is worked out from what the control still holds after the save, at its
    // source depth, and reduced anew to `bits`.
    const QImage seen = ReadWithLeptonica(path);
    EXPECT_TRUE(imaging_testing::SamePixels(seen, Expected(control.image(), c.bits), c.tolerance));
}

// Lossless schemes must match exactly. The JPEG tolerances follow the colour handling: grey has no
// chroma and gets 12, whereas 4:1:1 shares chroma samples between neighbouring pixels, so colours
// bleed at edges and 110 is allowed.
INSTANTIATE_TEST_SUITE_P(
    Formats, TiffSaveTest,
    ::testing::Values(TiffCase{"plain 1 bit", 3, 1, 1, "None", 1, 1, 0},
                      TiffCase{"plain grey", 3, 8, 8, "None", 8, 1, 0},
                      TiffCase{"plain 16 colours", 3, 24, 4, "None", 4, 1, 0},
                      TiffCase{"plain colour", 3, 24, 24, "None", 8, 3, 0},
                      TiffCase{"colour with alpha", 3, 24, 32, "None", 8, 4, 0},
                      TiffCase{"LZW palette", 17, 24, 8, "LZW", 8, 1, 0},
                      TiffCase{"PackBits 1 bit", 87, 1, 1, "PackBits", 1, 1, 0},
                      TiffCase{"CCITT modified Huffman", 25, 1, 1, "CCITT RLE", 1, 1, 0},
                      TiffCase{"Group 3 one-dimensional", 27, 1, 1, "CCITT Group 3", 1, 1, 0},
                      TiffCase{"Group 3 two-dimensional", 28, 1, 1, "CCITT Group 3", 1, 1, 0},
                      TiffCase{"Group 4 from colour", 29, 24, 1, "CCITT Group 4", 1, 1, 0},
                      TiffCase{"JPEG colour", 11, 24, 24, "JPEG", 8, 3, 40},
                      TiffCase{"JPEG 4:1:1", 22, 24, 24, "JPEG", 8, 3, 110},
                      TiffCase{"JPEG grey", 11, 8, 8, "JPEG", 8, 1, 12}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names: "JPEG 4:1:1"
        // becomes "JPEG_4_1_1". Labels must still differ after the replacement.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Works like TiffCase, but the stored format is checked by the name QImageReader gives it.
struct QtCase {
    const char* label;
    int format;
    int sourceBits;
    int bits;
    const char* qtFormat;
    int tolerance;
    bool resolution;  // the format stores one
};

class QtReadableSaveTest : public ::testing::TestWithParam<QtCase> {};

TEST_P(QtReadableSaveTest, QtSeesWhatWasSaved) {
    const QtCase& c = GetParam();
    TempDir dir;
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(PaintedPage(c.sourceBits)));
    // The name has no extension, so the reader has to recognise the format from the content.
    const std::string path = dir / "page";
    ASSERT_EQ(control.Save(path, static_cast<short>(c.format), static_cast<short>(c.bits), 2, 0),
              0);
    QImageReader reader(QString::fromStdString(path));
    EXPECT_EQ(reader.format(), QByteArray(c.qtFormat));
    const QImage seen = reader.read();
    ASSERT_FALSE(seen.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(seen.size(), QSize(37, 23));
    if (c.resolution) {
        // 300 dots per inch in dots per metre: 300 / 0.0254 = 11811.02.
        EXPECT_EQ(seen.dotsPerMeterX(), 11811);
    }
    EXPECT_TRUE(imaging_testing::SamePixels(seen, Expected(control.image(), c.bits), c.tolerance));
    if (c.format == 6) {  // the stored depth, from the file's own header
        const std::string bytes = platform::ReadFileBytes(path).value();
        // Byte 28 is the low byte of the bit count: 14 bytes of file header, then 14 bytes of
        // size, width, height and planes. If ContainerBits gives 24, the header must name the
        // requested depth itself, otherwise the container's depth.
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]),
                  imaging::ContainerBits(c.bits) == 24 ? c.bits : imaging::ContainerBits(c.bits));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, QtReadableSaveTest,
                         ::testing::Values(QtCase{"BMP 1 bit", 6, 1, 1, "bmp", 0, true},
                                           QtCase{"BMP 4 bits", 6, 24, 4, "bmp", 0, true},
                                           QtCase{"BMP 8 bits", 6, 8, 8, "bmp", 0, true},
                                           QtCase{"BMP 16 bits", 6, 24, 16, "bmp", 8, true},
                                           QtCase{"BMP 24 bits", 6, 24, 24, "bmp", 0, true},
                                           QtCase{"BMP 32 bits", 6, 24, 32, "bmp", 0, true},
                                           QtCase{"PNG 1 bit", 75, 1, 1, "png", 0, true},
                                           QtCase{"PNG 8 bit grey", 75, 8, 8, "png", 0, true},
                                           QtCase{"PNG 24 bits", 75, 24, 24, "png", 0, true},
                                           QtCase{"JPEG grey", 10, 8, 8, "jpeg", 6, true},
                                           QtCase{"JPEG colour best quality", 10, 24, 24, "jpeg",
                                                  24, true},
                                           QtCase{"GIF 1 bit", 2, 1, 1, "gif", 0, false},
                                           QtCase{"GIF 3 bits", 2, 24, 3, "gif", 0, false},
                                           QtCase{"GIF 8 bits", 2, 8, 8, "gif", 0, false}),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The expected values fit a straight line from 100 at factor 2 to 1 at 255: factor 120 gives 100 -
// 118 * 99 / 253 = 53.8, so 54. Factors outside that range are held at its ends.
TEST(SaveTest, JpegQualityFactorRunsFromBestAtTwoToSmallestAt255) {
    EXPECT_EQ(imaging::JpegQualityForFactor(0), 100);
    EXPECT_EQ(imaging::JpegQualityForFactor(2), 100);
    EXPECT_EQ(imaging::JpegQualityForFactor(120), 54);
    EXPECT_EQ(imaging::JpegQualityForFactor(255), 1);
    EXPECT_EQ(imaging::JpegQualityForFactor(400), 1);
    ImagingControl control;
    // A larger page than the default, so that picture data and not the headers decides the sizes
    // compared below.
    control.SetBitmap(std::make_shared<imaging::Image>(PaintedPage(24, 200, 120)));
    std::vector<std::uint8_t> best;
    std::vector<std::uint8_t> smallest;
    ASSERT_EQ(control.SaveMemory(best, 10, 24, 2), 0);
    ASSERT_EQ(control.SaveMemory(smallest, 10, 24, 255), 0);
    EXPECT_GT(best.size(), 2 * smallest.size());
}

TEST(SaveTest, AMultiPageSaveAddsAPage) {
    TempDir dir;
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(PaintedPage(1)));
    const std::string path = dir / "pages.tif";
    ASSERT_EQ(control.Save(path, 29, 1, 0, 0), 0);
    // The second page differs from the first in size, depth and compression, so each check below
    // can tell which page it met.
    control.SetBitmap(std::make_shared<imaging::Image>(PaintedPage(24, 50, 40)));
    ASSERT_EQ(control.Save(path, 17, 24, 0, 1), 0);
    // 1000 lies beyond the two pages; the details that come back are those of the last one, 50
    // wide and in format 17.
    ASSERT_EQ(control.GetFileInfo(path, 1000, 0), 0);
    EXPECT_EQ(control.GetInfoPage(), 2);
    EXPECT_EQ(control.GetInfoFormat(), 17);
    EXPECT_EQ(control.GetInfoWidth(), 50.0f);
    // Loading page 1 gives 1 bit again, so adding a page left the first one in place.
    ASSERT_EQ(control.Load(path, 0, 1, 1), 0);
    EXPECT_EQ(control.GetBitsPerPixel(), 1);
    EXPECT_NE(RunTool("tiffinfo", {path}).output.find("CCITT Group 4"), std::string::npos);
}

TEST(SaveTest, ASaveThatCannotBeMadeLeavesTheOldPageAndNoStrayFile) {
    TempDir dir;
    const std::string path = dir / "page.gif";
    // The old content is a mere marker and no GIF; a failed save that touched the file would
    // change it.
    testing_support::WriteFile(path, "old page");
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(PaintedPage(24)));
    EXPECT_NE(control.Save(path, 2, 24, 0, 0), 0) << "GIF holds no 24-bit image";
    EXPECT_NE(control.Save(path, 29, 8, 0, 0), 0) << "Group 4 holds 1 bit only";
    EXPECT_NE(control.Save(dir / "missing/page.tif", 3, 24, 0, 0), 0);
    EXPECT_EQ(testing_support::ReadFile(path), "old page");
    // -A also lists names that begin with a dot, so a hidden temporary file would show up here.
    EXPECT_EQ(RunTool("ls", {"-A", dir.path()}).output, "page.gif\n");
}

TEST(SaveTest, EightBitPngInMemoryLoadsBackAsGrey) {
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(PaintedPage(8)));
    std::vector<std::uint8_t> block;
    ASSERT_EQ(control.SaveMemory(block, 75, 8, 0), 0);
    // A fresh control has no earlier state, so depth, greyness, format and resolution must all
    // come from the block.
    ImagingControl other;
    ASSERT_EQ(other.LoadMemory(block, 0, 1, 1), 0);
    EXPECT_EQ(other.GetBitsPerPixel(), 8);
    EXPECT_EQ(other.GetIsGrayscale(), 1);
    EXPECT_EQ(other.GetInfoFormat(), 75);
    EXPECT_EQ(other.GetBitmapXRes(), 300);
    EXPECT_TRUE(imaging_testing::SamePixels(other.image().pixels, control.image().pixels));
}

}  // namespace
