/*
 * Drives the imaging control through its public calls and checks status codes, sizes, depths and
 * single pixels. A test usually hands the control a painted page or a small hand-made QImage,
 * calls one operation that must return 0, then reads the result back through the getters or
 * PixelOf. The file tests first save with a control into a temporary folder, since a load needs a
 * real file there. An operation replaces the control's current image, so later steps in a test
 * work on what earlier ones left, and their order matters.
 */
#include "platform/imaging/imaging_control.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/imaging/bitmap_dc.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using imaging::ImagingControl;
using imaging_testing::PaintedPage;
using imaging_testing::PixelOf;

// Makes a new image on each call, so a test may change its page without touching another's. The
// default width of 37 is no multiple of 8: a 1-bit row ends inside a byte, which shows up code
// that handles whole bytes only.
std::shared_ptr<imaging::Image> Page(int bits, int w = 37, int h = 23) {
    return std::make_shared<imaging::Image>(PaintedPage(bits, w, h));
}

// The last argument of Save tells a new file (0) from an added page (1), so the two saves leave a
// file of exactly two pages. Page 3 is therefore the first that does not exist.
TEST(ImagingControlTest, LoadAsksForAPageThatExistsAndKeepsTheFileFacts) {
    testing_support::TempDir dir;
    ImagingControl control;
    control.SetBitmap(Page(1));
    ASSERT_EQ(control.Save(dir / "a.tif", 29, 1, 0, 0), 0);
    ASSERT_EQ(control.Save(dir / "a.tif", 29, 1, 0, 1), 0);
    ImagingControl reader;
    EXPECT_EQ(reader.Load(dir / "a.tif", 0, 3, 1), imaging::kStatusPageNotFound);
    EXPECT_EQ(reader.Load(dir / "missing.tif", 0, 1, 1), imaging::kStatusFileNotFound);
    // The last two arguments are the first page and the number of pages. Page 2 exists, so it is
    // the count of 2 that is refused here.
    EXPECT_EQ(reader.Load(dir / "a.tif", 0, 2, 2), imaging::kStatusInvalidParameter)
        << "one page at a time";
    ASSERT_EQ(reader.Load(dir / "a.tif", 0, 2, 1), 0);
    EXPECT_EQ(reader.GetInfoPage(), 2);
    EXPECT_EQ(reader.GetInfoFormat(), 29);
    EXPECT_EQ(reader.GetInfoBits(), 1);
    // The resolution has to survive the trip through the file, not just the pixels.
    EXPECT_EQ(reader.GetBitmapXRes(), 300);
    ASSERT_EQ(reader.Load(dir / "a.tif", 24, 0, 0), 0) << "page 0 is the first; bits 24 converts";
    EXPECT_EQ(reader.GetBitsPerPixel(), 24);
}

// The file stays the same throughout, so only the change of filters can turn the answer from 0 to
// a bad file. Ignoring PLT first shows that an unrelated name leaves BMP readable.
TEST(ImagingControlTest, IgnoredFiltersRefuseTheirFiles) {
    testing_support::TempDir dir;
    ImagingControl control;
    control.SetBitmap(Page(24));
    ASSERT_EQ(control.Save(dir / "a.bmp", 6, 24, 0, 0), 0);
    EXPECT_EQ(control.PreloadFilters(16, 24, "BMP,GIF,TIF,CMP"), 0);
    EXPECT_EQ(control.IgnoreFilters("PLT"), 0);
    EXPECT_EQ(control.GetFileInfo(dir / "a.bmp", 1, 0), 0);
    EXPECT_EQ(control.IgnoreFilters("GIF,BMP"), 0);
    EXPECT_EQ(control.GetFileInfo(dir / "a.bmp", 1, 0), imaging::kStatusBadFile);
}

// The sides 13 and 7 differ, so a turn that forgets to swap width and height fails at once, and
// neither fills whole bytes at 1 bit.
TEST(ImagingControlTest, QuarterTurnsMovePixelsClockwiseAtEveryDepth) {
    for (int bits : {1, 4, 8, 24}) {
        ImagingControl control;
        control.SetBitmap(Page(bits, 13, 7));
        // Taken before the turns, because the control's own image is replaced by them.
        const imaging::Image before = control.image();
        ASSERT_EQ(control.FastRotate(90), 0) << bits;
        ASSERT_EQ(control.GetBitmapWidth(), 7.0f);
        // Source pixel (x, y) lands at (6 - y, x): the top left corner (0, 0) goes to (6, 0), the
        // top right, and (12, 6) goes to (0, 12), the bottom left.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(PixelOf(control.image(), 6 - y, x), PixelOf(before, x, y)) << bits;
        // 90 and 270 degrees make a full turn, so after the 180 the image is the first one upside
        // down: its pixel (0, 0) is the old last pixel (12, 6). The depth must have survived all
        // three turns.
        ASSERT_EQ(control.FastRotate(270), 0);
        ASSERT_EQ(control.FastRotate(180), 0);
        EXPECT_EQ(PixelOf(control.image(), 0, 0), PixelOf(before, 12, 6)) << bits;
        EXPECT_EQ(control.GetBitsPerPixel(), bits);
        EXPECT_EQ(control.FastRotate(45), imaging::kStatusInvalidParameter);
    }
}

// A reduced load may pick any number of eighths from 1 to 8, and must take the smallest whose
// width and height both reach the size asked for.
TEST(ImagingControlTest, LoadReducedDecodesAJpegAtTheFewestEighthsThatHoldTheSize) {
    testing_support::TempDir dir;
    ImagingControl writer;
    writer.SetBitmap(Page(24, 800, 600));
    ASSERT_EQ(writer.Save(dir / "a.jpg", 10, 24, 2, 0), 0);
    writer.SetBitmap(Page(1, 800, 600));
    ASSERT_EQ(writer.Save(dir / "b.tif", 29, 1, 0, 0), 0);
    struct Case {
        const char* name;
        const char* file;
        int minWidth, minHeight;
        int width, height;
    };
    // One eighth of 800 x 600 is 100 x 75. A height of 200 needs 200 / 75 = 2.67, so three
    // eighths, giving 300 x 225, although a width of 10 alone would be content with one. A size
    // the page cannot reach gives the full page, not an enlarged one.
    const Case cases[] = {
        {"an eighth holds it", "a.jpg", 60, 40, 100, 75},
        {"the height asks for three eighths", "a.jpg", 10, 200, 300, 225},
        {"exactly the page: full size", "a.jpg", 800, 600, 800, 600},
        {"more than the page: full size", "a.jpg", 900, 10, 800, 600},
        {"a TIFF has no smaller size", "b.tif", 10, 10, 800, 600},
    };
    for (const Case& c : cases) {
        // The same file loaded in full is the yardstick: a smaller decode must not change the
        // depth or the resolution.
        ImagingControl whole;
        ASSERT_EQ(whole.Load(dir / c.file, 0, 1, 1), 0) << c.name;
        ImagingControl reader;
        ASSERT_EQ(reader.LoadReduced(dir / c.file, 1, c.minWidth, c.minHeight), 0) << c.name;
        EXPECT_EQ(reader.GetBitmapWidth(), c.width) << c.name;
        EXPECT_EQ(reader.GetBitmapHeight(), c.height) << c.name;
        EXPECT_EQ(reader.IsReduced(), c.width < 800) << c.name;
        // The info getters keep telling the size of the page in the file, so a caller can relate
        // the reduced image to it.
        EXPECT_EQ(reader.GetInfoWidth(), 800) << c.name;
        EXPECT_EQ(reader.GetInfoHeight(), 600) << c.name;
        EXPECT_EQ(reader.GetBitsPerPixel(), whole.GetBitsPerPixel()) << c.name;
        EXPECT_EQ(reader.GetBitmapXRes(), whole.GetBitmapXRes()) << c.name;
        EXPECT_EQ(reader.GetBitmapYRes(), whole.GetBitmapYRes()) << c.name;
        // Comes last for each case, since it replaces the image the checks above look at.
        ASSERT_EQ(reader.Resize(10, 10, 2), 0);
        EXPECT_FALSE(reader.IsReduced()) << c.name << ": a changed image is no longer the page";
    }
    ImagingControl reader;
    // A minimum of 0 is refused even though the file exists and the other side is valid.
    EXPECT_EQ(reader.LoadReduced(dir / "a.jpg", 1, 0, 10), imaging::kStatusInvalidParameter);
    EXPECT_EQ(reader.LoadReduced(dir / "missing.jpg", 1, 10, 10), imaging::kStatusFileNotFound);
}

// Angles are in hundredths of a degree. With the resize flag at 1 the image grows to the box
// around the turned page, and what the page leaves bare takes the fill colour.
TEST(ImagingControlTest, RotateWithResizeGrowsTheImageAndFillsTheCorners) {
    struct Case {
        int bits;
        int hundredths;
        int width;
        int height;
    };
    // The new width is w * cos + h * sin, and the height w * sin + h * cos, rounded. For 50 x 30
    // at 45 degrees both are 80 * 0.7071 = 56.6, so 57. At 30 degrees they are 43.3 + 15 = 58.3
    // and 25 + 26 = 51. A quarter turn just swaps the sides.
    const Case cases[] = {
        {1, 4500, 57, 57}, {8, 4500, 57, 57}, {24, 3000, 58, 51}, {24, -9000, 30, 50}};
    for (const Case& c : cases) {
        ImagingControl control;
        control.SetBitmap(Page(c.bits, 50, 30));
        ASSERT_EQ(control.Rotate(c.hundredths, 1, 0xFFFFFF), 0);
        EXPECT_EQ(control.GetBitmapWidth(), static_cast<float>(c.width))
            << c.bits << " " << c.hundredths;
        EXPECT_EQ(control.GetBitmapHeight(), static_cast<float>(c.height));
        EXPECT_EQ(control.GetBitsPerPixel(), c.bits);
        // Quarter turns cover the whole new image, so only the other angles have a bare corner to
        // check.
        if (c.hundredths % 9000 != 0) {
            EXPECT_EQ(PixelOf(control.image(), 0, 0), 0xFFFFFFFFu) << "white fill";
        }
    }
    ImagingControl same;
    same.SetBitmap(Page(24, 50, 30));
    // Ten degrees without the resize flag: the corners still come bare inside the old frame and
    // are filled.
    ASSERT_EQ(same.Rotate(1000, 0, 0x0000FF), 0);
    EXPECT_EQ(same.GetBitmapWidth(), 50.0f) << "without resize the size stays";
    EXPECT_EQ(PixelOf(same.image(), 0, 0), qRgb(255, 0, 0)) << "the fill colour is 0x00BBGGRR";
}

// One image passes through all the steps, so each expected size and depth builds on the step
// before.
TEST(ImagingControlTest, ResizeTrimAndGrey) {
    ImagingControl control;
    control.SetBitmap(Page(1, 40, 20));
    ASSERT_EQ(control.Resize(80, 40, 0), 0);
    EXPECT_EQ(control.GetBitsPerPixel(), 1) << "a plain resize keeps the depth";
    ASSERT_EQ(control.Grayscale(8), 0);
    EXPECT_EQ(control.GetBitsPerPixel(), 8);
    EXPECT_EQ(control.GetIsGrayscale(), 1);
    // The third argument 2 asks for resampling, and an 8-bit grey image must come out of it still
    // at 8 bits.
    ASSERT_EQ(control.Resize(20, 10, 2), 0);
    EXPECT_EQ(control.GetBitmapWidth(), 20.0f);
    EXPECT_EQ(control.GetBitsPerPixel(), 8);
    ASSERT_EQ(control.Trim(5, 2, 10, 6), 0);
    EXPECT_EQ(control.GetBitmapWidth(), 10.0f);
    EXPECT_EQ(control.GetBitmapHeight(), 6.0f);
    // The image is 10 x 6 by now, so a rectangle starting at (50, 50) lies wholly outside it.
    EXPECT_EQ(control.Trim(50, 50, 5, 5), imaging::kStatusInvalidParameter);
    EXPECT_EQ(control.Grayscale(12), imaging::kStatusInvalidParameter);
}

// Each pixel of a grey image made smaller is the mean grey of the source
// pixels it covers, through the image's own palette.
TEST(ImagingControlTest, ResampledGreyImagesAverageTheCoveredPixels) {
    // In an Indexed8 image setPixel takes a palette index, not a colour. With this palette index 0
    // is white and 255 is black, so code that took the indexes for grey values would get the right
    // half white.
    QImage grey(8, 4, QImage::Format_Indexed8);
    QList<QRgb> inverted;
    for (int i = 0; i < 256; ++i)
        inverted.push_back(qRgb(255 - i, 255 - i, 255 - i));
    grey.setColorTable(inverted);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)  // left half: a checkerboard of 0 and 255; right half: 255
            grey.setPixel(x, y, x < 4 ? ((x + y) % 2 ? 255 : 0) : 255);
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{grey, 8, 300, 300}));
    // Going from 8 x 4 to 2 x 1, each new pixel covers a 4 x 4 block. The left block has eight
    // white and eight black pixels, mean 127.5, rounded up to 128; the right block is black
    // throughout.
    ASSERT_EQ(control.Resize(2, 1, 2), 0);
    EXPECT_EQ(control.GetBitsPerPixel(), 8);
    EXPECT_EQ(control.GetIsGrayscale(), 1);
    EXPECT_EQ(qGray(PixelOf(control.image(), 0, 0)), 128) << "half ink";
    EXPECT_EQ(qGray(PixelOf(control.image(), 1, 0)), 0) << "the palette makes 255 black";
    ASSERT_EQ(control.Resize(3, 3, 2), 0);
    EXPECT_EQ(control.GetBitmapWidth(), 3.0f) << "growing goes the other way";
}

// The second argument of ColorRes picks the palette: 16 takes the colours set with SetUserPalette,
// 1 lets the control choose them. The user palette has to be filled before the call.
TEST(ImagingControlTest, ColourReductionWithTheUserPaletteAndTheOptimisedOne) {
    ImagingControl control;
    control.SetBitmap(Page(24));
    control.SetUserPalette(0, 0x000000);
    control.SetUserPalette(1, 0xFFFFFF);
    ASSERT_EQ(control.ColorRes(1, 16, 0, 0), 0);
    EXPECT_EQ(control.GetBitsPerPixel(), 1);
    EXPECT_EQ(control.GetBitmapPalette(0), 0x000000u);
    EXPECT_EQ(control.GetBitmapPalette(1), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(control.image(), 36, 22), qRgb(255, 255, 255));
    // Starts again from a 24-bit page, since the image has been cut to two colours.
    control.SetBitmap(Page(24));
    ASSERT_EQ(control.ColorRes(4, 1, 0, 0), 0);
    EXPECT_EQ(control.GetBitsPerPixel(), 4);
    EXPECT_EQ(control.ColorRes(8, 1, 1, 0), imaging::kStatusInvalidParameter) << "no dithering";
    EXPECT_EQ(control.ColorRes(8, 4, 0, 0), imaging::kStatusInvalidParameter);
    ASSERT_EQ(control.ColorRes(24, 1, 0, 0), 0);
    EXPECT_EQ(control.GetBitsPerPixel(), 24);
}

// A page of at most 256 colours, in runs and single pixels, keeps every
// pixel's colour at 8 bits, with the palette in order of first use.
TEST(ImagingControlTest, AFewColoursReduceToThemselvesInOrderOfFirstUse) {
    // The red part equals n, so different n give different colours, and n stays below 200: the
    // page can never exceed the 256 entries of an 8-bit palette.
    QImage pixels(61, 9, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const int n = y % 3 == 0 ? x / 7 : (x * 31 + y * 17) % 200;  // runs, or scattered
            pixels.setPixel(x, y, qRgb(n, 255 - n, (n * 5) % 256));
        }
    // Collected row by row from the left, the same order in which the palette is expected to be
    // filled.
    std::vector<QRgb> firstUse;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (std::find(firstUse.begin(), firstUse.end(), pixels.pixel(x, y)) == firstUse.end())
                firstUse.push_back(pixels.pixel(x, y));
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{pixels, 24, 300, 300}));
    ASSERT_EQ(control.ColorRes(8, 1, 0, 0), 0);
    ASSERT_EQ(control.GetBitsPerPixel(), 8);
    // Only as many entries as there are colours are compared; what the palette holds after them is
    // left open.
    const QList<QRgb> table = control.image().pixels.colorTable();
    for (std::size_t i = 0; i < firstUse.size(); ++i)
        EXPECT_EQ(table[static_cast<qsizetype>(i)], firstUse[i]) << i;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            ASSERT_EQ(PixelOf(control.image(), x, y), pixels.pixel(x, y)) << x << "," << y;
}

TEST(ImagingControlTest, InvertFillAndRegions) {
    ImagingControl control;
    control.SetBitmap(Page(1, 20, 10));
    const QRgb corner = PixelOf(control.image(), 19, 0);
    ASSERT_EQ(control.Invert(), 0);
    EXPECT_NE(PixelOf(control.image(), 19, 0), corner);
    control.SetBitmap(Page(24, 20, 10));
    // Left 2, top 3, width 4 and height 5 cover columns 2 to 5 and rows 3 to 7. So (5, 7) is the
    // last pixel filled and (6, 7) the first one beyond the edge.
    ASSERT_EQ(control.SetRgnRect(2, 3, 4, 5, 1), 0);
    EXPECT_EQ(control.GetRgnLeft(), 2.0f);
    EXPECT_EQ(control.GetRgnHeight(), 5.0f);
    ASSERT_EQ(control.Fill(0x00FF00), 0);
    EXPECT_EQ(PixelOf(control.image(), 2, 3), qRgb(0, 255, 0));
    EXPECT_EQ(PixelOf(control.image(), 5, 7), qRgb(0, 255, 0));
    EXPECT_NE(PixelOf(control.image(), 6, 7), qRgb(0, 255, 0));
    // Freeing the region brings its reported width back to 0.
    ASSERT_EQ(control.FreeRgn(), 0);
    EXPECT_EQ(control.GetRgnWidth(), 0.0f);
    EXPECT_EQ(control.SetRgnRect(0, 0, 1, 1, 2), imaging::kStatusInvalidParameter);
}

TEST(ImagingControlTest, DespeckleRemovesLonePixelsOnly) {
    QImage pixels(9, 9, QImage::Format_Mono);
    // Index 0 is white and 1 is black, so the set pixels are the ink.
    pixels.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    pixels.fill(0);
    pixels.setPixel(1, 1, 1);  // a lone speck
    for (int x = 4; x < 8; ++x)
        pixels.setPixel(x, 5, 1);  // a stroke
    ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{pixels, 1, 300, 300}));
    ASSERT_EQ(control.Despeckle(), 0);
    // The speck has no inked neighbour and goes; pixel 5 of the stroke has ink on both sides and
    // must stay.
    EXPECT_EQ(control.image().pixels.pixelIndex(1, 1), 0);
    EXPECT_EQ(control.image().pixels.pixelIndex(5, 5), 1);
}

TEST(ImagingControlTest, BitmapHandlesCopyBetweenControlsAndZeroReleases) {
    ImagingControl first;
    ImagingControl second;
    first.SetBitmap(Page(8));
    // Inverting the second control must leave the first as it was, which would fail if both held
    // the same pixels.
    second.SetBitmap(first.GetBitmap());
    ASSERT_EQ(second.Invert(), 0);
    EXPECT_NE(PixelOf(first.image(), 0, 0), PixelOf(second.image(), 0, 0))
        << "a copy, not the same image";
    // The second bitmap has to outlive the release of the first: after the null, only it can bring
    // back the 37 pixel wide page.
    first.SetSecondBitmap(first.GetBitmap());
    first.SetBitmap(nullptr);
    EXPECT_EQ(first.GetBitmap(), nullptr);
    EXPECT_EQ(first.GetBitsPerPixel(), 0);
    first.SetBitmap(first.GetSecondBitmap());
    EXPECT_EQ(first.GetBitmapWidth(), 37.0f);
}

// Rows drawn into an 8-bit image are compared as pixels, so the target needs the source's palette
// before the result can match.
TEST(ImagingControlTest, CreateBitmapAndDrawDibRowsThroughTheBitmapDc) {
    ImagingControl source;
    source.SetBitmap(Page(8, 16, 12));
    const imaging::PackedDib dib = source.GetDIB();
    ImagingControl target;
    ASSERT_EQ(target.CreateBitmap(16, 12, 8), 0);
    EXPECT_EQ(target.GetBitmapXRes(), 150);
    for (short i = 0; i < 256; ++i)
        target.SetBitmapPalette(i, source.GetBitmapPalette(i));
    imaging::BitmapDC dc = target.GetBitmapDC();
    ASSERT_TRUE(dc.SetDIBitsToDevice(0, 0, dib.bytes()));
    EXPECT_EQ(target.ReleaseBitmapDC(), 0);
    EXPECT_TRUE(imaging_testing::SamePixels(target.image().pixels, source.image().pixels));
    // Only 6 x 4 pixels of the 16 x 12 source fit from (10, 8) on; the rest is dropped and the
    // call still succeeds.
    ASSERT_TRUE(dc.SetDIBitsToDevice(10, 8, dib.bytes())) << "clipped at the image's edge";
    EXPECT_EQ(PixelOf(target.image(), 10, 8), PixelOf(source.image(), 0, 0));
    // 30 bytes are too few even for a 40-byte BITMAPINFOHEADER, so the drawing is refused.
    EXPECT_FALSE(dc.SetDIBitsToDevice(0, 0, std::span(dib.bytes()).first(30)));
    EXPECT_EQ(target.CreateBitmap(0, 5, 8), imaging::kStatusInvalidParameter);
    EXPECT_EQ(target.CreateBitmap(5, 5, 7), imaging::kStatusInvalidParameter);
}

TEST(ImagingControlTest, RenderAndPaintDrawThroughDestinationAndClip) {
    ImagingControl control;
    QImage pixels(4, 2, QImage::Format_RGB32);
    pixels.fill(qRgb(0, 0, 255));
    pixels.setPixel(3, 1, qRgb(255, 0, 0));
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{pixels, 24, 150, 150}));
    QImage canvas(20, 10, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished before the canvas is read,
        // and before another painter opens on it.
        QPainter painter(&canvas);
        ASSERT_EQ(control.Render(painter, 0, 0, 8, 4), 0);  // twice the size
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(7, 3), qRgb(255, 0, 0));
    // At twice the size source pixel (3, 1) covers columns 6 to 7 and rows 2 to 3, so both its
    // corners are red, while column 8 is beyond the image and stays white.
    EXPECT_EQ(canvas.pixel(6, 2), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(8, 0), qRgb(255, 255, 255));
    canvas.fill(Qt::white);
    ASSERT_EQ(control.SetDstRect(-4, 0, 8, 4), 0);  // scrolled left by half
    // The clip covers columns 0 to 2, so it cuts through the enlarged red pixel: column 2 is
    // painted, column 3 is not.
    ASSERT_EQ(control.SetDstClipRect(0, 0, 3, 4), 0);
    {
        QPainter painter(&canvas);
        control.Paint(painter);
    }
    EXPECT_EQ(canvas.pixel(2, 3), qRgb(255, 0, 0)) << "source pixel 3 lies at 2..3 after scrolling";
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(255, 255, 255)) << "outside the clipping rectangle";
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 255));
}

TEST(ImagingControlTest, ProgressEventsDuringLoadWhileSwitchedOn) {
    testing_support::TempDir dir;
    ImagingControl control;
    control.SetBitmap(Page(24, 300, 200));
    ASSERT_EQ(control.Save(dir / "p.tif", 3, 24, 0, 0), 0);
    std::vector<int> seen;
    // Setting a handler is not enough: the first load must stay silent, and only the switch below
    // makes the second one report, ending at 100.
    control.SetProgressHandler([&](int percent) { seen.push_back(percent); });
    ASSERT_EQ(control.Load(dir / "p.tif", 0, 1, 1), 0);
    EXPECT_TRUE(seen.empty());
    control.SetEnableProgressEvent(true);
    ASSERT_EQ(control.Load(dir / "p.tif", 0, 1, 1), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
}

}  // namespace
