#include "import/draw_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QImage>
#include <filesystem>
#include <random>

#include "tests/import/draw_sample.h"
#include "tests/support/test_environment.h"

namespace {

using import_testing::DrawSample;
using import_testing::RunLengthCode;
using testing_support::TempDir;
using testing_support::WriteFile;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

QImage AsImage(const Bytes& bitmap) {
    return QImage::fromData(bitmap.data(), static_cast<int>(bitmap.size()), "BMP");
}

TEST(DrawFileTest, TheBitmapHeaderOfADrawing) {
    // 100 pixels wide: 14 bytes a decoded row, 16 a bitmap row; 0x00 0x1C
    // stands for the 28 white bytes of both rows.
    const Bytes file = DrawSample(100, 2, 200, Bytes{0x00, 0x1C});
    Bytes bitmap;
    ASSERT_EQ(DecodeDrawFile(file, bitmap), kDrawFileDone);
    ASSERT_EQ(bitmap.size(), 94u);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
    const struct {
        std::size_t at;
        std::uint32_t value;
    } fields[] = {
        {2, 94},
        {6, 0},
        {10, 62},
        {14, 40},
        {18, 100},
        {22, 0xFFFFFFFEu /* -2: top-down */},
        {26, 0x00010001u /* 1 plane, 1 bit */},
        {30, 0},
        {34, 0},
        {38, 7874},
        {42, 7874},
        {46, 2},
        {50, 2},
        {54, 0x00FFFFFF},
        {58, 0},
    };
    for (const auto& f : fields)
        EXPECT_EQ(Le32(bitmap, f.at), f.value) << "offset " << f.at;
    EXPECT_EQ(Bytes(bitmap.begin() + 62, bitmap.end()), Bytes(32, 0));
}

// A picture of random ink, coded as the product codes it, comes back pixel
// for pixel when Qt reads the bitmap.
TEST(DrawFileTest, DrawingsOfEachWidthDecodeToTheirPixels) {
    for (const int width : {1, 15, 16, 17, 31, 32, 33, 100, 641}) {
        const int height = 7;
        const std::size_t stride = (width + 15) / 16 * 2;
        std::mt19937 random(static_cast<unsigned>(width));
        Bytes rows(stride * height);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const unsigned pick = random() % 4;
            rows[i] = pick == 0 ? 0x00 : pick == 1 ? 0xFF : static_cast<std::uint8_t>(random());
        }
        TempDir dir;
        const Bytes file = DrawSample(width, height, 300, RunLengthCode(rows));
        WriteFile(dir / "ink.qdw", std::string(file.begin(), file.end()));
        Bytes bitmap{1, 2, 3};
        std::size_t size = 0;
        ASSERT_EQ(LoadDrawFile(bitmap, size, dir / "ink.qdw"), kDrawFileDone) << width;
        EXPECT_EQ(size, bitmap.size()) << width;
        EXPECT_EQ(size, 62 + (width + 31) / 32 * 4 * height) << width;
        const QImage image = AsImage(bitmap);
        ASSERT_FALSE(image.isNull()) << width;
        ASSERT_EQ(image.width(), width);
        ASSERT_EQ(image.height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool ink = (rows[y * stride + x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(image.pixel(x, y), ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << width << " at " << x << "," << y;
            }
    }
}

TEST(DrawFileTest, StreamsThatEndEarlyOrRunPastTheImage) {
    struct Case {
        const char* name;
        Bytes stream;
        Bytes rows;  // the two 2-byte rows of a 16 x 2 drawing
    };
    const Case cases[] = {
        {"ends early: the rest is white", {0x12}, {0x12, 0, 0, 0}},
        {"a run that crosses the end is cut", {0x34, 0xFF, 0x09}, {0x34, 0xFF, 0xFF, 0xFF}},
        {"what follows the image is ignored", {1, 2, 3, 4, 5, 6, 0xFF, 0x20}, {1, 2, 3, 4}},
        {"a count of 0 stands for nothing", {0xFF, 0x00, 0x56, 0x00}, {0x56, 0, 0, 0}},
        {"a run byte without its count", {0x78, 0xFF}, {0x78, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes bitmap;
        ASSERT_EQ(DecodeDrawFile(DrawSample(16, 2, 200, c.stream), bitmap), kDrawFileDone)
            << c.name;
        // Bitmap rows are 4 bytes: the 2 decoded bytes, then 2 zero bytes.
        const Bytes rows = {bitmap[62], bitmap[63], bitmap[66], bitmap[67]};
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(bitmap[64] | bitmap[65] | bitmap[68] | bitmap[69], 0) << c.name;
    }
}

// Width, height and resolution were taken as stored and sized the blocks;
// a file cut inside its header was read past its end; a 71-byte drawing one
// pixel wide, within the pixel bound, took 671 MB of padded rows.
TEST(DrawFileTest, LyingOrCutHeadersAreRefusedBeforeAnythingIsSized) {
    struct Case {
        const char* name;
        Bytes file;
        int result;
    };
    Bytes noZero = DrawSample(16, 2, 200, {});
    noZero[8] = ' ';
    const Bytes good = DrawSample(16, 2, 200, Bytes{0x00, 0x04});
    const Case cases[] = {
        {"the magic without its zero byte", noZero, kDrawFileNotDrawing},
        {"shorter than the magic", Bytes{'Q', 'l', 'p'}, kDrawFileNotDrawing},
        {"empty", Bytes{}, kDrawFileNotDrawing},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 40), kDrawFileDamaged},
        {"zero width", DrawSample(0, 2, 200, {}), kDrawFileDamaged},
        {"negative height", DrawSample(16, -2, 200, {}), kDrawFileDamaged},
        {"zero resolution", DrawSample(16, 2, 0, {}), kDrawFileDamaged},
        {"negative resolution", DrawSample(16, 2, -200, {}), kDrawFileDamaged},
        {"huge resolution", DrawSample(16, 2, 0x7FFFFFFF, {}), kDrawFileDamaged},
        {"huge width and height", DrawSample(0x7FFFFFFF, 0x7FFFFFFF, 200, {}), kDrawFileDamaged},
        {"more pixels than a page may have", DrawSample(65536, 65536, 200, {}), kDrawFileDamaged},
        // 4 bytes of padded row for each of its 167772163 pixels: 671 MB.
        {"one pixel wide and very high", DrawSample(1, 0x0A000003, 200, {}), kDrawFileDamaged},
        {"the most pixels at a width without padding", DrawSample(16384, 16384, 200, {}),
         kDrawFileDone},
        {"a header and nothing else", Bytes(good.begin(), good.begin() + 68), kDrawFileDone},
    };
    for (const Case& c : cases) {
        Bytes bitmap;
        EXPECT_EQ(DecodeDrawFile(c.file, bitmap), c.result) << c.name;
    }
}

long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The whole file was read into memory before its header was looked at: a
// drawing file of 256 MiB took 256 MiB, also when its header was a lie. The
// header is checked first and the stream read a piece at a time.
TEST(DrawFileTest, ALargeDrawingFileIsNotReadIntoMemoryWhole) {
    struct Case {
        const char* name;
        Bytes head;
        int result;
        std::size_t bitmapSize;
    };
    const Case cases[] = {
        {"a lying header", DrawSample(-16, 2, 200, {}), kDrawFileDamaged, 0},
        {"a header of more pixels than a page may have", DrawSample(65536, 65536, 200, {}),
         kDrawFileDamaged, 0},
        {"a sound header and a long stream", DrawSample(16, 2, 200, Bytes{0x12}), kDrawFileDone,
         70},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir / "large.qdw";
        WriteFile(path, std::string(c.head.begin(), c.head.end()));
        // The rest of the file reads as zero bytes: run codes of count 0.
        std::filesystem::resize_file(path, std::uintmax_t{256} << 20);
        const long before = PeakMemoryKiB();
        Bytes bitmap;
        std::size_t size = 0;
        EXPECT_EQ(LoadDrawFile(bitmap, size, path), c.result) << c.name;
        EXPECT_EQ(size, c.bitmapSize) << c.name;
        EXPECT_LT(PeakMemoryKiB() - before, 32 * 1024) << c.name;
    }
}

TEST(DrawFileTest, AMissingFileIsNotOpened) {
    TempDir dir;
    Bytes bitmap;
    std::size_t size = 7;
    EXPECT_EQ(LoadDrawFile(bitmap, size, dir / "missing.qdw"), kDrawFileNotOpened);
    EXPECT_EQ(LoadDrawFile(bitmap, size, dir.path()), kDrawFileNotOpened);
    EXPECT_EQ(size, 7u);
}

}  // namespace
