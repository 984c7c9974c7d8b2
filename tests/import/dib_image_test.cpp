/*
 * Builds small bitmap files byte by byte, loads them from disk or straight from memory, and paints
 * them on a grey canvas, where pixels left untouched stay recognisable. The expected colours
 * follow from the pixel values given to the builder, whichever depth or row order the file uses.
 * Damaged files are made by changing or cutting a good one, and must leave the image empty even if
 * it held a picture before.
 */
#include "import/dib_image.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <cstdint>

#include "tests/support/app_object.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Painting goes to a QImage and no widget is made, so a QGuiApplication is enough.
QGuiApplication& Application() {
    return testing_support::EnsureAppObject<QGuiApplication>();
}

// Writes the lowest byte first, as bitmap files store numbers. The string must already reach past
// the last byte written, as it is not extended.
void Put(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A Windows bitmap file: `bits` 1 (a two-colour table: black, then
// `paletteOne`) or 24; `rows` given top row first, each row's pixel values
// (0 or 1 for 1 bit, 0xRRGGBB for 24 bits). A negative `height` stores the
// rows top-down.
std::string Bitmap(int bits, const std::vector<std::vector<std::uint32_t>>& rows,
                   bool topDown = false, std::uint32_t paletteOne = 0xFFFFFF) {
    // There must be at least one row, and the others must be as wide as the first.
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    // Each row is padded to a multiple of four bytes: two pixels at 24 bits are 48 bits, which
    // gives (48 + 31) / 32 = 2 units, so 8 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    const std::size_t palette = bits == 1 ? 8 : 0;
    // The two headers take 14 and 40 bytes; the colour table, if there is one, comes between them
    // and the pixels.
    const std::size_t offset = 54 + palette;
    std::string bytes(offset + static_cast<std::size_t>(stride * height), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    Put(bytes, 10, static_cast<std::uint32_t>(offset), 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, static_cast<std::uint32_t>(width), 4);
    Put(bytes, 22, static_cast<std::uint32_t>(topDown ? -height : height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, static_cast<std::uint32_t>(bits), 2);
    // The second table entry is at 54 + 4; the first stays zero, which is black.
    if (bits == 1) Put(bytes, 58, paletteOne, 4);
    for (int y = 0; y < height; ++y) {
        // Without `topDown` the last row is stored first: of two rows, row 0 lands one stride
        // after the offset.
        const std::size_t row =
            offset + static_cast<std::size_t>(stride * (topDown ? y : height - 1 - y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value =
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (bits == 1) {
                // The leftmost pixel is the highest bit of its byte: x = 0 sets 0x80, x = 1 sets
                // 0x40.
                if (value)
                    bytes[row + static_cast<std::size_t>(x / 8)] |=
                        static_cast<char>(0x80 >> (x % 8));
            } else {
                Put(bytes, row + static_cast<std::size_t>(3 * x), value, 3);
            }
        }
    }
    return bytes;
}

// Qt::gray is not the 0x808080 used as a pixel value below, so the background cannot pass for a
// painted pixel.
QImage Painted(const DibImage& image, QSize canvas, QRect area, int* rows = nullptr) {
    QImage target(canvas, QImage::Format_RGB32);
    target.fill(Qt::gray);
    QPainter painter(&target);
    const int drawn = image.Paint(painter, area.x(), area.y(), area.width(), area.height());
    if (rows) *rows = drawn;
    return target;
}

TEST(DibImageTest, BitmapsOfEachDepthPaintAsStored) {
    Application();
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        QColor topLeft;
        QColor bottomRight;
    } cases[] = {
        {"24 bits", Bitmap(24, {{0xFF0000, 0x00FF00}, {0x0000FF, 0x102030}}), QColor(255, 0, 0),
         QColor(16, 32, 48)},
        {"24 bits top-down", Bitmap(24, {{0xFF0000, 0x00FF00}, {0x0000FF, 0x102030}}, true),
         QColor(255, 0, 0), QColor(16, 32, 48)},
        {"1 bit through its colour table", Bitmap(1, {{1, 0}, {0, 1}}, false, 0x00FF00),
         QColor(0, 255, 0), QColor(0, 255, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "a.bmp", c.bytes);
        DibImage image;
        ASSERT_EQ(image.LoadFile(dir / "a.bmp"), 0);
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(image.GetHeight(), 2);
        int rows = 0;
        // The area starts at (1, 1), so the picture covers (1, 1) to (2, 2) and must leave the
        // corner at (0, 0) grey.
        const QImage painted = Painted(image, {4, 4}, {1, 1, 2, 2}, &rows);
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(painted.pixelColor(1, 1), c.topLeft);
        EXPECT_EQ(painted.pixelColor(2, 2), c.bottomRight);
        EXPECT_EQ(painted.pixelColor(0, 0), QColor(Qt::gray));
    }
}

TEST(DibImageTest, ASmallerAreaDrawsTheUpperLeftPartUnscaled) {
    Application();
    DibImage image;
    ASSERT_TRUE(image.SetFileImage(
        Bitmap(24, {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}})));
    int rows = 0;
    const QImage painted = Painted(image, {4, 3}, {0, 0, 2, 1}, &rows);
    // Paint returns the rows drawn, here the area's one and not the picture's two.
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(painted.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(painted.pixelColor(1, 0), QColor(0, 255, 0));
    EXPECT_EQ(painted.pixelColor(2, 0), QColor(Qt::gray));
    EXPECT_EQ(painted.pixelColor(0, 1), QColor(Qt::gray));
}

TEST(DibImageTest, MissingAndBrokenFilesLoadNothing) {
    Application();
    TempDir dir;
    const std::string good = Bitmap(24, {{0xFF0000}});
    std::string hugeOffset = good;
    // Only the field telling where the pixels start is changed; the file keeps its size.
    Put(hugeOffset, 10, 0x7FFFFFFF, 4);
    std::string shortHeader = good;
    Put(shortHeader, 14, 12, 4);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a bitmap", "\x89PNG\r\n\x1a\n and more bytes to pass the header size test......"},
        {"cut short", good.substr(0, 40)},
        {"pixel data beyond the end", hugeOffset},
        {"header too small", shortHeader},
    };
    DibImage image;
    // A file that is not there gives -1, one that is there but cannot be used gives -2.
    EXPECT_EQ(image.LoadFile(dir / "none.bmp"), -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good picture is loaded first, so the width of 0 below shows that a failed load drops
        // it.
        ASSERT_TRUE(image.SetFileImage(good));
        WriteFile(dir / "bad.bmp", c.bytes);
        EXPECT_EQ(image.LoadFile(dir / "bad.bmp"), -2);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(Painted(image, {2, 2}, {0, 0, 2, 2}).pixelColor(0, 0), QColor(Qt::gray));
    }
}

}  // namespace
