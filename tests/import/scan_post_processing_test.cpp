/*
 * Checks what scan settings do to a page by drawing it, putting it into an ImagingControl, running
 * the post-processing and reading the control back. Turns and inversion are judged by single
 * pixels of a small page with one dark corner. Deskewing is judged by Leptonica's own skew
 * measurement, taken before and after on a page of drawn bars. The control holds the page between
 * these steps, so the bitmap has to be set before the processing is called.
 */
#include "import/scan_post_processing.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/imaging_control.h"
#include "platform/imaging/leptonica_pix.h"
#include "platform/kvtimgio/kvtimgio.h"

namespace {

using imaging::Image;
using imaging::ImagingControl;

// A 40 x 20 page: black in its top-left quarter, white elsewhere.
Image MarkedPage(int bits) {
    // Unequal sides and a single dark corner make the quarter turns and the half turn
    // distinguishable by size and a few pixels.
    QImage rgb(40, 20, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so drawing is finished before the
    // image is copied below.
    QPainter(&rgb).fillRect(0, 0, 20, 10, Qt::black);
    const Image colour{rgb, 24, 200, 100};
    return bits == 24 ? colour : *imaging::ReduceColours(colour, 1);
}

// Goes through the pixel's colour, not its index, so it works for 1-bit and 24-bit pages alike.
bool Black(const ImagingControl& control, int x, int y) {
    return qGray(control.image().pixels.pixel(x, y)) < 128;
}

TEST(ScanPostProcessingTest, TurnsAndInversionAsTheSettingsSay) {
    struct Case {
        const char* name;
        // `spin` switches turning on and `spinR` picks the turn: 0 left, 1 right, 2 half. Any
        // other value leaves the page as it is, and so does any `spinR` while `spin` is 0.
        int bits, spin, spinR, invert;
        int width, height;
        // Pixels (x, y) that are black afterwards, and ones that are white.
        std::vector<std::pair<int, int>> black, white;
    };
    // The black area covers x 0 to 19 and y 0 to 9. A left turn moves (x, y) to (y, 39 - x), so
    // (0, 0) lands on (0, 39); a right turn moves it to (19 - y, x), so (0, 0) lands on (19, 0).
    // In the last case an inverted colour page would show (19, 0) white.
    const Case cases[] = {
        {"nothing set", 1, 0, 1, 0, 40, 20, {{0, 0}}, {{39, 19}}},
        {"rotation set without turning", 1, 0, 2, 0, 40, 20, {{0, 0}}, {{39, 0}}},
        {"left 90 degrees", 1, 1, 0, 0, 20, 40, {{0, 39}}, {{0, 0}, {19, 0}}},
        {"right 90 degrees", 1, 1, 1, 0, 20, 40, {{19, 0}}, {{0, 0}, {0, 39}}},
        {"180 degrees", 1, 1, 2, 0, 40, 20, {{39, 19}}, {{0, 0}}},
        {"an unknown turn", 1, 1, 3, 0, 40, 20, {{0, 0}}, {{39, 19}}},
        {"a 1-bit page inverted", 1, 0, 0, 1, 40, 20, {{39, 19}}, {{0, 0}}},
        {"right 90 degrees and a colour page not inverted",
         24,
         1,
         1,
         1,
         20,
         40,
         {{19, 0}},
         {{0, 0}}},
    };
    for (const Case& c : cases) {
        ImagingControl control;
        control.SetBitmap(std::make_shared<Image>(MarkedPage(c.bits)));
        SettingsBlock settings;
        settings.KankyoScanSpin = c.spin;
        settings.KankyoScanSpinR = c.spinR;
        settings.KankyoScanInvert = c.invert;
        ApplyScanPostProcessing(control, settings);
        EXPECT_EQ(control.GetBitmapWidth(), c.width) << c.name;
        EXPECT_EQ(control.GetBitmapHeight(), c.height) << c.name;
        EXPECT_EQ(control.GetBitsPerPixel(), c.bits) << c.name;
        for (const auto& [x, y] : c.black)
            EXPECT_TRUE(Black(control, x, y)) << c.name << " at " << x << "," << y;
        for (const auto& [x, y] : c.white)
            EXPECT_FALSE(Black(control, x, y)) << c.name << " at " << x << "," << y;
    }
}

// A 300 dpi 1-bit page of text-like lines turned by `degrees`.
Image SkewedPage(double degrees, int width = 1200, int height = 1500) {
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // Moving the origin to the centre and back makes the page turn about its middle, which
        // keeps the bars within the margins.
        painter.translate(width / 2.0, height / 2.0);
        painter.rotate(degrees);
        painter.translate(-width / 2.0, -height / 2.0);
        // Bars 10 pixels high every 30 rows give clear text lines. Their widths run from 46 to 58,
        // below the step of 64, so gaps remain like those between words; at x = 120, y = 150 the
        // width is 46 + 990 % 13 = 48.
        for (int y = 150; y < height - 150; y += 30)
            for (int x = 120; x < width - 160; x += 64)
                painter.fillRect(x, y, 46 + (x * 7 + y) % 13, 10, Qt::black);
    }
    return *imaging::ReduceColours(Image{page, 24, 300, 300}, 1);
}

// The skew Leptonica measures on the control's page, in degrees.
double MeasuredSkew(const ImagingControl& control) {
    const std::optional<Image> grey = imaging::ToGrey(control.image());
    imaging::PixPtr pix = imaging::PixFromIndexed8(grey->pixels);
    // pixFindSkew takes only 1-bit images, so the grey page is cut at 128 first.
    imaging::PixPtr ink(pixConvertTo1(pix.get(), 128));
    l_float32 angle = 0;
    l_float32 confidence = 0;
    EXPECT_EQ(pixFindSkew(ink.get(), &angle, &confidence), 0);
    return angle;
}

TEST(ScanPostProcessingTest, DeskewStraightensAPageTurnedThreeDegrees) {
    for (const double degrees : {3.0, -3.0}) {
        ImagingControl control;
        control.SetBitmap(std::make_shared<Image>(SkewedPage(degrees)));
        // The palette is noted before the deskew, because a 1-bit page must come out with the same
        // two colours in the same order.
        const imaging::ColorRef paper = control.GetBitmapPalette(0);
        const imaging::ColorRef ink = control.GetBitmapPalette(1);
        // Proves that the skew is there to begin with; otherwise the check after the deskew could
        // pass on a page that was straight all along. The absolute value leaves the sign
        // convention out of it.
        ASSERT_NEAR(std::abs(MeasuredSkew(control)), 3.0, 0.3) << degrees;
        SettingsBlock settings;
        settings.KankyoScanDeskew = 1;
        ApplyScanPostProcessing(control, settings);
        EXPECT_LE(std::abs(MeasuredSkew(control)), 0.3) << degrees;
        EXPECT_EQ(control.GetBitmapWidth(), 1200);
        EXPECT_EQ(control.GetBitmapHeight(), 1500);
        EXPECT_EQ(control.GetBitsPerPixel(), 1);
        EXPECT_EQ(control.GetBitmapXRes(), 300);
        EXPECT_EQ(control.GetBitmapYRes(), 300);
        EXPECT_EQ(control.GetBitmapPalette(0), paper);
        EXPECT_EQ(control.GetBitmapPalette(1), ink);
    }
}

TEST(ScanPostProcessingTest, APageWithoutSkewOrLinesStaysAsItWas) {
    ImagingControl control;
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    control.SetBitmap(std::make_shared<Image>(Image{blank, 24, 200, 200}));
    // A QImage copy shares its pixels until one side is changed, so this keeps the old content
    // even if the control's image is altered.
    const QImage before = control.image().pixels;
    EXPECT_EQ(AutoDeskew(control), KVT_SKEW_NOT_FOUND);
    EXPECT_EQ(control.image().pixels, before);

    // Three degrees are corrected in the test above, while six are beyond what AutoDeskew accepts.
    control.SetBitmap(std::make_shared<Image>(SkewedPage(6)));
    EXPECT_EQ(AutoDeskew(control), KVT_SKEW_TOO_LARGE);

    // A control that was never given a bitmap must report failure.
    ImagingControl empty;
    EXPECT_EQ(AutoDeskew(empty), KVT_SKEW_FAILED);
}

}  // namespace
