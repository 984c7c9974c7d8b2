// Damaged, truncated and hostile files: every one is refused with a failure
// status, never read past its end (the tests also run clean under
// AddressSanitizer).
#include <gtest/gtest.h>

#include "platform/imaging/gif_codec.h"
#include "platform/imaging/imaging_control.h"
#include "platform/imaging/tiff_codec.h"
#include "tests/platform/imaging/fixtures.h"
#include "tests/support/test_environment.h"

namespace {

using imaging::ImagingControl;
using imaging::Status;
using imaging_testing::BmpFields;
using imaging_testing::Bytes;

BmpFields ValidEightBit() {
    BmpFields f;
    f.width = 3;
    f.height = 2;
    f.palette.assign(256, 0x808080);
    f.rows.assign(8, 1);
    return f;
}

struct BrokenBmp {
    const char* label;
    BmpFields fields;
    bool headerBroken;  // else only the pixel data is
};

std::vector<BrokenBmp> BrokenBmps() {
    std::vector<BrokenBmp> cases;
    const auto add = [&](const char* label, auto change, bool headerBroken = true) {
        BmpFields f = ValidEightBit();
        change(f);
        cases.push_back({label, f, headerBroken});
    };
    add("rows cut short", [](BmpFields& f) { f.rows.resize(7); });
    add("no rows at all", [](BmpFields& f) { f.rows.clear(); });
    add("palette cut short", [](BmpFields& f) {
        f.palette.resize(100);
        f.rows.clear();
    });
    add("more colours used than the depth allows", [](BmpFields& f) { f.colorsUsed = 257; });
    add("width huge", [](BmpFields& f) { f.width = 0x7FFFFFFF; });
    add("width zero", [](BmpFields& f) { f.width = 0; });
    add("width negative", [](BmpFields& f) { f.width = -3; });
    add("height most negative", [](BmpFields& f) { f.height = INT32_MIN; });
    add("height zero", [](BmpFields& f) { f.height = 0; });
    add("rows offset beyond the end", [](BmpFields& f) { f.bitsOffset = 1 << 20; });
    add("rows offset inside the header", [](BmpFields& f) { f.bitsOffset = 20; });
    add("rows offset before the DIB", [](BmpFields& f) { f.bitsOffset = 3; });
    add("header size larger than the file", [](BmpFields& f) { f.headerSize = 4000; });
    add("header size between known ones", [](BmpFields& f) { f.headerSize = 20; });
    add("two planes", [](BmpFields& f) { f.planes = 2; });
    add("depth 7", [](BmpFields& f) { f.bitCount = 7; });
    add("unknown compression", [](BmpFields& f) { f.compression = 9; });
    add("run-length coding of a 24-bit image", [](BmpFields& f) {
        f.bitCount = 24;
        f.compression = 1;
        f.palette.clear();
    });
    add(
        "run-length data without an end",
        [](BmpFields& f) {
            f.compression = 1;
            f.rows = {3, 1, 0, 0, 3, 1};
        },
        false);
    add(
        "run-length absolute run past the end",
        [](BmpFields& f) {
            f.compression = 1;
            f.rows = {0, 200, 1, 2, 3};
        },
        false);
    add(
        "run-length delta cut short",
        [](BmpFields& f) {
            f.compression = 1;
            f.rows = {0, 2, 1};
        },
        false);
    add("bit fields missing", [](BmpFields& f) {
        f.bitCount = 16;
        f.compression = 3;
        f.palette.clear();
        f.rows.assign(16, 0);
    });
    add("bit fields not one run of bits", [](BmpFields& f) {
        f.bitCount = 16;
        f.compression = 3;
        f.palette.clear();
        f.masks = {0x05, 0, 0, 0, 0xE0, 0x03, 0, 0, 0x1F, 0, 0, 0};
        f.rows.assign(16, 0);
    });
    return cases;
}

TEST(HostileFilesTest, BrokenBmpHeadersAreRefused) {
    testing_support::TempDir dir;
    for (const BrokenBmp& c : BrokenBmps()) {
        const Bytes bytes = c.fields.ToFile();
        ImagingControl control;
        EXPECT_NE(control.LoadMemory(bytes, 0, 1, 1), 0) << c.label;
        EXPECT_TRUE(control.image().isNull()) << c.label;
        testing_support::WriteFile(dir / "page.bmp", imaging_testing::ToString(bytes));
        if (c.headerBroken) {
            EXPECT_NE(control.GetFileInfo(dir / "page.bmp", 1, 0), 0) << c.label;
        }
    }
}

TEST(HostileFilesTest, TheValidFixtureItselfLoads) {
    ImagingControl control;
    ASSERT_EQ(control.LoadMemory(ValidEightBit().ToFile(), 0, 1, 1), 0);
    EXPECT_EQ(control.GetBitmapWidth(), 3.0f);
}

// A valid file of each format made by the control, cut at several places.
TEST(HostileFilesTest, TruncatedFilesOfEveryFormatAreRefused) {
    ImagingControl source;
    source.SetBitmap(std::make_shared<imaging::Image>(imaging_testing::PaintedPage(24, 60, 40)));
    const struct {
        int format;
        int bits;
    } formats[] = {{3, 24}, {29, 1},  {17, 8}, {11, 24}, {6, 24},
                   {6, 4},  {10, 24}, {2, 8},  {75, 24}};
    for (const auto& f : formats) {
        std::vector<std::uint8_t> whole;
        ASSERT_EQ(
            source.SaveMemory(whole, static_cast<short>(f.format), static_cast<short>(f.bits), 2),
            0);
        for (const double share : {0.0, 0.1, 0.5, 0.9}) {
            const std::vector<std::uint8_t> cut(
                whole.begin(), whole.begin() + static_cast<long>(whole.size() * share));
            ImagingControl control;
            EXPECT_NE(control.LoadMemory(cut, 0, 1, 1), 0)
                << "format " << f.format << " cut at " << share;
        }
        ImagingControl control;
        EXPECT_EQ(control.LoadMemory(whole, 0, 1, 1), 0) << "format " << f.format << " whole";
    }
}

TEST(HostileFilesTest, TiffDirectoriesPointingOutsideTheFileAreRefused) {
    ImagingControl source;
    source.SetBitmap(std::make_shared<imaging::Image>(imaging_testing::PaintedPage(1)));
    std::vector<std::uint8_t> tiff;
    ASSERT_EQ(source.SaveMemory(tiff, 29, 1, 0), 0);
    const auto patched = [&](std::size_t offset, std::uint32_t value) {
        std::vector<std::uint8_t> copy = tiff;
        for (int i = 0; i < 4; ++i)
            copy[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return copy;
    };
    const std::uint32_t ifd = tiff[4] | (tiff[5] << 8) | (tiff[6] << 16) | (tiff[7] << 24);
    const std::uint16_t entries = static_cast<std::uint16_t>(tiff[ifd] | (tiff[ifd + 1] << 8));
    std::vector<std::vector<std::uint8_t>> hostile = {
        patched(4, 0xFFFFFF00u),  // first directory far beyond the end
        patched(4, static_cast<std::uint32_t>(tiff.size() - 1)),  // directory cut off by the end
        patched(ifd + 2 + 12 * entries, ifd),  // the next directory is this one again
    };
    // Every directory entry's value turned into a huge number, one at a time.
    for (std::uint16_t e = 0; e < entries; ++e)
        hostile.push_back(patched(ifd + 2 + 12 * e + 8, 0x7FFFFFF0u));
    // The directory cases are refused; an entry's bad value may still make a
    // (wrong) image, but nothing is read outside the file.
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        ImagingControl control;
        const Status status = control.LoadMemory(hostile[i], 0, 1, 1);
        if (i < 3) {
            EXPECT_NE(status, 0) << "directory case " << i;
        }
    }
}

// A directory claiming 65535 bits in each of 65281 samples made the page's
// bits per pixel overflow; a depth beyond any real page is refused.
TEST(HostileFilesTest, TiffPagesOfImpossibleDepthAreRefused) {
    ImagingControl source;
    source.SetBitmap(std::make_shared<imaging::Image>(imaging_testing::PaintedPage(1)));
    std::vector<std::uint8_t> tiff;
    ASSERT_EQ(source.SaveMemory(tiff, 29, 1, 0), 0);
    ASSERT_TRUE(imaging::ProbeTiff(tiff, 1));
    const std::uint32_t ifd = tiff[4] | (tiff[5] << 8) | (tiff[6] << 16) | (tiff[7] << 24);
    const std::uint16_t entries = static_cast<std::uint16_t>(tiff[ifd] | (tiff[ifd + 1] << 8));
    const auto setShort = [&](std::vector<std::uint8_t>& bytes, std::uint16_t tag,
                              std::uint16_t value) {
        for (std::uint16_t e = 0; e < entries; ++e) {
            const std::size_t entry = ifd + 2 + 12 * e;
            if ((bytes[entry] | (bytes[entry + 1] << 8)) != tag) continue;
            bytes[entry + 8] = static_cast<std::uint8_t>(value);
            bytes[entry + 9] = static_cast<std::uint8_t>(value >> 8);
            return true;
        }
        return false;
    };
    constexpr std::uint16_t kBitsPerSample = 258;
    constexpr std::uint16_t kSamplesPerPixel = 277;
    std::vector<std::uint8_t> deep = tiff;
    ASSERT_TRUE(setShort(deep, kBitsPerSample, 65535));
    EXPECT_FALSE(imaging::ProbeTiff(deep, 1)) << "65535 bits a sample";
    std::vector<std::uint8_t> wide = tiff;
    if (setShort(wide, kSamplesPerPixel, 65281)) {
        EXPECT_FALSE(imaging::ProbeTiff(wide, 1)) << "65281 samples";
        setShort(wide, kBitsPerSample, 65535);
        EXPECT_FALSE(imaging::ProbeTiff(wide, 1)) << "both";
    }
}

// giflib sizes each image's pixels from the image's own descriptor: a 56-byte
// file on an 11 x 7 screen whose image claimed 65291 x 24575 pixels had
// 1.6 GB reserved before its end was noticed. An image wider or taller than
// the screen is refused before any pixels are sized; one that fits, placed
// anywhere, is read as before.
TEST(HostileFilesTest, GifImagesLargerThanTheirScreenAreRefused) {
    const Bytes huge = {0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x0b, 0x00, 0x07, 0x00, 0x80, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00,
                        0x0b, 0xff, 0xff, 0x5f, 0x70, 0x00, 0x00, 0xc0, 0x0b, 0x00, 0x07, 0x00,
                        0x00, 0x02, 0x0f, 0x84, 0x1d, 0x87, 0x0a, 0xa9, 0x7e, 0x12, 0x84, 0x33,
                        0xa6, 0xe9, 0x86, 0xad, 0x2f, 0x00, 0x00, 0x3b};
    // A 12 x 8 image with two colours: the screen is at 6, the image's
    // descriptor (left, top, width, height) at 13 + 6 + 1.
    const std::optional<Bytes> gif = imaging::EncodeGif(imaging_testing::PaintedPage(1, 12, 8), 1);
    ASSERT_TRUE(gif);
    const auto patched = [&](std::size_t at, std::uint16_t value) {
        Bytes copy = *gif;
        copy[at] = static_cast<std::uint8_t>(value);
        copy[at + 1] = static_cast<std::uint8_t>(value >> 8);
        return copy;
    };
    const struct {
        const char* name;
        Bytes file;
        bool read;
    } cases[] = {
        {"an image of 65291 x 24575 on an 11 x 7 screen", huge, false},
        {"an image wider than the screen", patched(6, 11), false},
        {"an image taller than the screen", patched(8, 7), false},
        {"an image as large as the screen", *gif, true},
        {"an image that fits, placed partly off the screen", patched(20, 5), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imaging::ProbeGif(c.file, 1).has_value(), c.read) << c.name;
        EXPECT_EQ(imaging::DecodeGif(c.file, 1).has_value(), c.read) << c.name;
    }
}

}  // namespace
