/*
 * Checks how the size, picture and stored record of a page's thumbnail come out. CalcThumbnailSize
 * is tested alone with a table of pages; the other tests put an image into an ImagingControl, run
 * CreateThumbnail on it and look at the ThumbInfo that arrives in a recording store. The PNG in
 * that record is decoded again, so size, bit depth and ink are judged from the stored bytes. One
 * test saves a page, loads it both whole and through LoadPageForThumbnail, and compares the two
 * thumbnails.
 */
#include "import/thumbnail.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/imaging_control.h"
#include "store/result_codes.h"
#include "tests/support/test_environment.h"

namespace {

using imaging::Image;
using imaging::ImagingControl;

TEST(ThumbnailTest, SizesReflectThePhysicalPage) {
    struct Case {
        const char* name;
        int width, height, xRes, yRes;
        int thumbWidth, thumbHeight;
    };
    // The first three rows are one sheet: 1654 / 200, 2480 / 300 and 4961 / 600 are all about 8.27
    // inches, so all must give 103 x 146. The row with half the vertical resolution is that sheet
    // again, since 1169 / 100 equals 2339 / 200 to within rounding. With 200 x 40 dpi both values
    // are replaced, so the result equals that of 40 x 40.
    const Case cases[] = {
        {"A4 at 200 dpi", 1654, 2339, 200, 200, 103, 146},
        {"A4 at 300 dpi", 2480, 3508, 300, 300, 103, 146},
        {"A4 at 600 dpi", 4961, 7016, 600, 600, 103, 146},
        {"800 x 600 at 72 dpi", 800, 600, 72, 72, 138, 104},
        {"small, enlarged", 100, 50, 200, 200, 77, 38},
        {"small, enlarged to 76", 107, 50, 200, 200, 76, 35},
        {"40 dpi counts as 400", 400, 400, 40, 40, 77, 77},
        {"2000 dpi counts as 400", 1000, 1000, 2000, 2000, 76, 76},
        {"one resolution out of range: both 400", 400, 400, 200, 40, 77, 77},
        {"wide, shrunk", 3000, 300, 100, 100, 210, 21},
        {"wide, shrunk to 209", 3021, 300, 100, 100, 209, 20},
        {"a strip: the minimum height wins", 10000, 30, 100, 100, 1000, 3},
        {"a column: the minimum width wins", 30, 10000, 100, 100, 3, 1000},
        {"half the vertical resolution", 1654, 1169, 200, 100, 103, 146},
        {"no pixels", 0, 100, 200, 200, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes an output that is never written fail, even in the row that expects
        // 0 x 0.
        int width = -1;
        int height = -1;
        CalcThumbnailSize(c.width, c.height, width, height, c.xRes, c.yRes);
        EXPECT_EQ(width, c.thumbWidth) << c.name;
        EXPECT_EQ(height, c.thumbHeight) << c.name;
    }
}

// A page at 150 dpi, A4 size, with lines of text-like ink; 1 or 24 bits.
Image TextPage(int bits) {
    // 1240 / 150 is about 8.27 inches, so this page too must come out as 103 x 146.
    QImage rgb(1240, 1754, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        QPainter painter(&rgb);
        // Bars 38 wide every 50 pixels and 8 high every 24 cover about a quarter of the text area,
        // which scaling down turns into grey. The last line starts at row 892 and ends at 900;
        // below it the page stays white.
        for (int y = 100; y < 900; y += 24)
            for (int x = 100; x < 1140; x += 50)
                painter.fillRect(x, y, 38, 8, bits == 1 ? Qt::black : Qt::darkBlue);
    }
    const Image colour{rgb, 24, 150, 150};
    return bits == 24 ? colour : *imaging::ReduceColours(colour, 1);
}

// A store that keeps what it is given and returns `answer`. The row is recorded before the answer
// is returned, so a refused thumbnail is still counted. The function from store() holds `this`, so
// the object must outlive it.
struct StoredThumbnails {
    std::vector<ThumbInfo> rows;
    std::int32_t answer = 0;
    ThumbnailStore store() {
        return [this](const ThumbInfo& thumb) {
            rows.push_back(thumb);
            return answer;
        };
    }
};

TEST(ThumbnailTest, APagesThumbnailIsAnEightBitPngOfTheStoredSize) {
    for (const int bits : {1, 24}) {
        ImagingControl control;
        control.SetBitmap(std::make_shared<Image>(TextPage(bits)));
        StoredThumbnails stored;
        std::vector<int> progress;
        ItemInfo item;
        item.ItemNo = 42;
        ASSERT_TRUE(
            CreateThumbnail([&](int p) { progress.push_back(p); }, control, item, stored.store()))
            << bits;
        ASSERT_EQ(stored.rows.size(), 1u);
        const ThumbInfo& thumb = stored.rows[0];
        EXPECT_EQ(thumb.ItemNo, 42);
        EXPECT_FALSE(thumb.ThumbDateTime.isNull());
        EXPECT_EQ(thumb.ThumbSizeX, 103);
        EXPECT_EQ(thumb.ThumbSizeY, 146);
        EXPECT_EQ(progress, std::vector<int>{99});
        // The control keeps the thumbnail-sized image.
        EXPECT_EQ(control.GetBitmapWidth(), 103);
        EXPECT_EQ(control.GetBitmapHeight(), 146);

        // The size check guards the fixed offsets below. A PNG starts with an 8-byte signature
        // whose second byte is 'P'; chunk length, chunk type, width and height take 16 bytes more,
        // which puts the bit depth at offset 24.
        ASSERT_GT(thumb.ThumbData.size(), 26u);
        EXPECT_EQ(thumb.ThumbData[1], 'P');
        EXPECT_EQ(thumb.ThumbData[24], 8) << "bit depth of the PNG";
        const QImage picture = QImage::fromData(thumb.ThumbData.data(),
                                                static_cast<int>(thumb.ThumbData.size()), "PNG");
        ASSERT_EQ(picture.size(), QSize(103, 146)) << bits;
        if (bits == 1) {
            EXPECT_TRUE(picture.isGrayscale());
        }
        // The ink of the text lines shows as mid greys; the margins stay white.
        int inked = 0;
        // The page shrinks by about 12, so thumbnail row 30 lies near page row 360, among the text
        // lines, and columns 10 to 92 lie within the bars. Row 120 lies near page row 1441, below
        // the last line.
        for (int x = 10; x < 93; ++x)
            inked += qGray(picture.pixel(x, 30)) < 240 ? 1 : 0;
        EXPECT_GT(inked, 40) << bits;
        EXPECT_EQ(qGray(picture.pixel(50, 120)), 255) << bits;
        EXPECT_EQ(qGray(picture.pixel(2, 2)), 255) << bits;
    }
}

// A JPEG page kept as a copy of its file is loaded only as large as its
// thumbnail needs; the thumbnail comes out as the one made from the whole
// page: the same size, the same resolution, the same picture within what
// the scaled decoding changes.
TEST(ThumbnailTest, APageLoadedForItsThumbnailGivesTheThumbnailOfTheWholePage) {
    testing_support::TempDir dir;
    QImage small(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, qRgb(x * 255 / 800, y * 255 / 600, (x + y) % 256));
    struct Case {
        const char* name;
        Image page;
        short bits;
        // Width after the reduced load: 1240 / 4 = 310 and 800 * 3 / 8 = 300, both still larger
        // than the thumbnails made from them. The TIFF keeps its 1240.
        int reducedWidth;
    };
    const Case cases[] = {
        {"colour A4 at 150 dpi: a quarter", TextPage(24), 24, 310},
        {"grey A4 at 150 dpi: a quarter", *imaging::ToGrey(TextPage(24)), 8, 310},
        {"800 x 600 at 72 dpi: three eighths", Image{small, 24, 72, 72}, 24, 300},
        {"a 1-bit TIFF: whole", TextPage(1), 1, 1240},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (c.bits == 1 ? "page.tif" : "page.jpg");
        ImagingControl writer;
        writer.SetBitmap(std::make_shared<Image>(c.page));
        ASSERT_EQ(writer.Save(path, c.bits == 1 ? 29 : 10, c.bits, 60, 0), 0) << c.name;

        ImagingControl whole;
        ASSERT_EQ(whole.Load(path, 0, 1, 1), 0) << c.name;
        StoredThumbnails expected;
        ASSERT_TRUE(CreateThumbnail({}, whole, ItemInfo{}, expected.store())) << c.name;
        ImagingControl reduced;
        ASSERT_EQ(LoadPageForThumbnail(reduced, path, 1), 0) << c.name;
        // Read before CreateThumbnail, which replaces the control's image with the thumbnail and
        // would leave 103 here for the A4 pages.
        EXPECT_EQ(reduced.GetBitmapWidth(), c.reducedWidth) << c.name;
        StoredThumbnails stored;
        ASSERT_TRUE(CreateThumbnail({}, reduced, ItemInfo{}, stored.store())) << c.name;

        const ThumbInfo& want = expected.rows.at(0);
        const ThumbInfo& got = stored.rows.at(0);
        EXPECT_EQ(got.ThumbSizeX, want.ThumbSizeX) << c.name;
        EXPECT_EQ(got.ThumbSizeY, want.ThumbSizeY) << c.name;
        const QImage a =
            QImage::fromData(want.ThumbData.data(), static_cast<int>(want.ThumbData.size()), "PNG");
        const QImage b =
            QImage::fromData(got.ThumbData.data(), static_cast<int>(got.ThumbData.size()), "PNG");
        // Fatal, because the loop below reads both pictures at the same coordinates.
        ASSERT_EQ(b.size(), a.size()) << c.name;
        EXPECT_EQ(b.format(), a.format()) << c.name;
        EXPECT_EQ(b.dotsPerMeterX(), a.dotsPerMeterX()) << c.name;
        EXPECT_EQ(b.dotsPerMeterY(), a.dotsPerMeterY()) << c.name;
        double difference = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                              std::abs(qBlue(p) - qBlue(q));
            }
        // Average difference per colour channel. For 103 x 146 that is 45114 values, so their sum
        // may reach almost 112785.
        const double mean = difference / (3.0 * a.width() * a.height());
        EXPECT_LT(mean, 2.5) << c.name << ": about 1% of the range";
    }
}

// Scaling statuses were not tested, so a control without an image stored
// an empty picture under a thumbnail's size.
TEST(ThumbnailTest, AThumbnailThatCannotBeMadeIsNotStored) {
    ImagingControl control;
    StoredThumbnails stored;
    EXPECT_FALSE(CreateThumbnail({}, control, ItemInfo{}, stored.store()));
    EXPECT_TRUE(stored.rows.empty());
}

TEST(ThumbnailTest, AStoreThatFailsIsReported) {
    ImagingControl control;
    control.SetBitmap(std::make_shared<Image>(TextPage(24)));
    StoredThumbnails stored;
    stored.answer = fdb::kEngineError;
    EXPECT_FALSE(CreateThumbnail({}, control, ItemInfo{}, stored.store()));
    // The store was called once and refused; there is no second attempt.
    EXPECT_EQ(stored.rows.size(), 1u);
}

}  // namespace
