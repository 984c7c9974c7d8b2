/*
 * Checks the reduction of 1-bit pages to 8-bit gray. Certain ratios have fast kernels, which are
 * compared with slow formulas that count inked pixels one at a time; other ratios take a general
 * path that is checked against its own sampling and averaging rules. Page supplies a source in
 * memory the test owns, and Target holds the result that ScaleToGray allocates. Refused calls are
 * checked as well, since they must leave the target as it was.
 */
#include "viewer/scale_to_gray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A 1-bit source whose rows live in the test; bits beyond the width are set
// on purpose, so that a kernel reading them shows up.
struct Page {
    // Each row gets three bytes more than its pixels need unless the test names a length, so a
    // kernel that assumes tightly packed rows reads the wrong ones.
    Page(int width, int height, int bytesPerRow = 0)
        : bytes(static_cast<std::size_t>(bytesPerRow ? bytesPerRow : (width + 7) / 8 + 3) *
                    static_cast<std::size_t>(height),
                0) {
        InitCPictInfo(&record);
        record.width = width;
        record.height = height;
        record.bytesPerRow = bytesPerRow ? bytesPerRow : (width + 7) / 8 + 3;
        record.bitsPerPixel = 1;
        record.resolution = 600;
        record.resolutionTag = 2;
        // The record only borrows the vector's memory. A copied Page would still point into the
        // first one's bytes, so pages are not to be copied.
        record.rows = bytes.data();
        for (int y = 0; y < height; ++y)
            for (int x = width; x < record.bytesPerRow * 8; ++x)
                Set(x, y, true);
    }

    void Set(int x, int y, bool inked) {
        std::uint8_t& b = bytes[static_cast<std::size_t>(y * record.bytesPerRow + x / 8)];
        // The leftmost pixel is the highest bit of its byte: x = 10 is bit 0x20 of byte 1.
        const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        b = inked ? (b | bit) : (b & ~bit);
    }
    // Outside the page counts as blank, so the reference formulas can let their blocks hang over
    // any edge, even above row 0.
    bool Inked(int x, int y) const {
        if (x < 0 || y < 0 || x >= record.width || y >= record.height) return false;
        return (bytes[static_cast<std::size_t>(y * record.bytesPerRow + x / 8)] >> (7 - x % 8)) & 1;
    }
    // Only pixels within the width are drawn anew, about a third of them inked, so the set bits
    // behind each row stay. The fixed seed makes a failure repeatable.
    void Randomise(std::uint32_t seed) {
        std::mt19937 random(seed);
        for (int y = 0; y < record.height; ++y)
            for (int x = 0; x < record.width; ++x)
                Set(x, y, random() % 3 == 0);
    }

    std::vector<std::uint8_t> bytes;
    CPictInfo record;
};

// The destructor clears the record also when a failed ASSERT leaves the test early.
struct Target {
    Target() { InitCPictInfo(&record); }
    ~Target() { ClearCPictInfo(&record); }
    int At(int x, int y) const { return record.rows[y * record.bytesPerRow + x]; }
    CPictInfo record;
};

// The block formula as the reduction describes it, pixel by pixel.
int RowValue(double ratio, int c) {
    // The values of a block's rows are added up, so they are chosen to fit a byte: a full row at
    // one half gives 127 and two of them 254, and three full rows of 85 give 255.
    if (ratio == 0.5) return c == 2 ? 127 : 63 * c;
    if (ratio == 0.333) return c == 3 ? 85 : 28 * c;
    if (ratio == 0.25) return c == 0 ? 0 : 16 * c - 1;
    if (ratio == 0.2) return c == 5 ? 51 : 10 * c;
    if (ratio == 0.125) return c == 8 ? 31 : 4 * c;
    if (ratio == 0.1) return static_cast<int>(2.5 * c);
    return c == 8 ? 7 : c;  // one byte of the 16-pixel kernel
}

// Gives the value expected for target pixel x, y from a block of k by k source pixels.
int ReferenceBlock(const Page& page, double ratio, int k, int x, int y, int targetHeight) {
    const int sh = page.record.height;
    // Rounding can give one target row more than the whole blocks in the source. That row takes
    // the last k source rows and overlaps the one before: with 101 rows and k = 3 there are 34
    // target rows, and row 33 reads from 98 instead of 99. On a page lower than k the start is
    // negative, and the rows above the page count as blank.
    const int firstRow = (k * targetHeight <= sh || y < sh / k) ? k * y : sh - k;
    int value = 0;
    for (int r = firstRow; r < firstRow + k; ++r) {
        if (k == 16) {
            // The two bytes of a 16-pixel row are valued apart, and a full byte counts 7 instead
            // of 8. A full block is then 16 * 14 = 224, where plain counting would reach 256 and
            // no longer fit a byte.
            for (int half = 0; half < 2; ++half) {
                int c = 0;
                for (int i = 0; i < 8; ++i)
                    c += page.Inked(16 * x + 8 * half + i, r);
                value += RowValue(ratio, c);
            }
        } else {
            int c = 0;
            for (int i = 0; i < k; ++i)
                c += page.Inked(k * x + i, r);
            value += RowValue(ratio, c);
        }
    }
    return value;
}

// Three source pixels make two target pixels in each direction. Each target pixel covers 2 x 2
// source pixels, and the two of a pair share the middle one: they take 0-1 and 1-2.
int ReferenceTwoThirds(const Page& page, int x, int y, int targetHeight) {
    const int pairs = targetHeight / 2;
    // An odd last row has no partner and starts one row earlier than the pattern gives. With 41
    // source rows there are 27 target rows, and the last reads rows 38 and 39. A page of one row
    // starts at -1, which counts as blank.
    const int row =
        (targetHeight % 2 == 1 && y == targetHeight - 1) ? 3 * pairs - 1 : 3 * (y / 2) + y % 2;
    const int column = 3 * (x / 2) + x % 2;
    int value = 0;
    for (int r = row; r < row + 2; ++r) {
        const int c = page.Inked(column, r) + page.Inked(column + 1, r);
        value += c == 2 ? 127 : 63 * c;
    }
    return value;
}

// The size factor is separate from the ratio because the target's size is worked out with a finer
// value: 0.333 chooses the kernel, but 0.3333 gives the size.
struct KernelCase {
    double ratio;
    int side;  // 0: the 2/3 kernel
    double sizeFactor;
};

class FastKernels : public ::testing::TestWithParam<KernelCase> {};

TEST_P(FastKernels, EqualThePlainBlockFormulaOnRandomPagesOfOddSizes) {
    const KernelCase kernel = GetParam();
    // Most sides are no multiple of a block, so partly covered edges occur. The smallest page
    // vanishes at most ratios and so covers the refusal too.
    const int sizes[][2] = {{1, 1}, {7, 3}, {37, 41}, {101, 99}, {257, 131}, {333, 17}};
    std::uint32_t seed = 1;
    for (const auto& size : sizes) {
        Page page(size[0], size[1]);
        page.Randomise(seed++);
        Target target;
        const ScaleToGrayResult result = ScaleToGray(&page.record, &target.record, kernel.ratio);
        const int tw = static_cast<int>(size[0] * kernel.sizeFactor + 0.5);
        const int th = static_cast<int>(size[1] * kernel.sizeFactor + 0.5);
        if (tw == 0 || th == 0) {
            EXPECT_EQ(result, ScaleToGrayResult::kRefused);
            continue;
        }
        ASSERT_EQ(result, ScaleToGrayResult::kDone) << size[0] << "x" << size[1];
        ASSERT_EQ(target.record.width, tw);
        ASSERT_EQ(target.record.height, th);
        ASSERT_EQ(target.record.bytesPerRow, (tw + 3) / 4 * 4);
        // The loop runs over the padding bytes as well. At one quarter a page 101 wide gives 25
        // target pixels in rows of 28 bytes, and byte 25 is expected to hold the block that starts
        // at column 100, not zero.
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < target.record.bytesPerRow; ++x) {
                const int expected =
                    kernel.side == 0 ? ReferenceTwoThirds(page, x, y, th)
                                     : ReferenceBlock(page, kernel.ratio, kernel.side, x, y, th);
                ASSERT_EQ(target.At(x, y), expected)
                    << size[0] << "x" << size[1] << " at " << x << "," << y;
            }
    }
}

// The zoom steps' per-mille values times 0.001 are the ratios the kernels
// are chosen by.
INSTANTIATE_TEST_SUITE_P(
    ZoomSteps, FastKernels,
    ::testing::Values(KernelCase{500 * 0.001, 2, 0.5}, KernelCase{333 * 0.001, 3, 0.3333},
                      KernelCase{250 * 0.001, 4, 0.25}, KernelCase{200 * 0.001, 5, 0.2},
                      KernelCase{125 * 0.001, 8, 0.125}, KernelCase{100 * 0.001, 10, 0.1},
                      KernelCase{63 * 0.001, 16, 0.0625}, KernelCase{666 * 0.001, 0, 0.6666}));

struct RefusalCase {
    const char* what;
    int width, height, bytesPerRow, bits;
    bool rows;
    double ratio;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, LeaveTheTargetUntouched) {
    const RefusalCase c = GetParam();
    // The page is sound at first, with 8 rows of 4 bytes; the case then overwrites the fields of
    // its record.
    Page page(8, 8);
    page.record.width = c.width;
    page.record.height = c.height;
    page.record.bytesPerRow = c.bytesPerRow;
    page.record.bitsPerPixel = static_cast<std::int16_t>(c.bits);
    if (!c.rows) page.record.rows = nullptr;
    std::uint8_t held[4] = {1, 2, 3, 4};
    // A plain record is used instead of Target because its rows point at an array on the stack,
    // which must not be released.
    CPictInfo target;
    InitCPictInfo(&target);
    target.rows = held;
    target.width = 2;
    target.height = 2;
    target.bytesPerRow = 2;
    target.bitsPerPixel = 8;
    target.resolution = 77;
    EXPECT_EQ(ScaleToGray(&page.record, &target, c.ratio), ScaleToGrayResult::kRefused) << c.what;
    EXPECT_EQ(target.rows, held);
    EXPECT_EQ(target.width, 2);
    EXPECT_EQ(target.resolution, 77);
    EXPECT_EQ(held[3], 4);
}

// Each case departs from a valid call in one respect. A width of 40 needs 5 bytes per row but has
// 4, and one pixel at a quarter comes to 0.25 + 0.5, which truncates to a width of 0.
INSTANTIATE_TEST_SUITE_P(
    BadInput, Refusals,
    ::testing::Values(RefusalCase{"ratio 0", 8, 8, 4, 1, true, 0.0},
                      RefusalCase{"ratio 1", 8, 8, 4, 1, true, 1.0},
                      RefusalCase{"negative ratio", 8, 8, 4, 1, true, -0.5},
                      RefusalCase{"zero width", 0, 8, 4, 1, true, 0.5},
                      RefusalCase{"zero height", 8, 0, 4, 1, true, 0.5},
                      RefusalCase{"zero bytes per row", 8, 8, 0, 1, true, 0.5},
                      RefusalCase{"8 bits per pixel", 8, 8, 8, 8, true, 0.5},
                      RefusalCase{"no rows", 8, 8, 4, 1, false, 0.5},
                      RefusalCase{"rows shorter than the width", 40, 8, 4, 1, true, 0.5},
                      RefusalCase{"nothing left at the ratio", 1, 1, 4, 1, true, 0.25}));

TEST(ScaleToGray, RefusesWithoutASource) {
    Target target;
    EXPECT_EQ(ScaleToGray(nullptr, &target.record, 0.5), ScaleToGrayResult::kRefused);
    EXPECT_EQ(target.record.rows, nullptr);
}

TEST(ScaleToGray, AThirdOf100By101Is33By34AndTheLastRowTakesTheLastThreeRows) {
    Page page(100, 101);
    page.Set(0, 98, true);   // last row of the last block from the top, and of the last one
    page.Set(1, 99, true);   // only in the last block
    page.Set(2, 100, true);  // only in the last block
    Target target;
    ASSERT_EQ(ScaleToGray(&page.record, &target.record, 0.333), ScaleToGrayResult::kDone);
    EXPECT_EQ(target.record.width, 33);
    EXPECT_EQ(target.record.height, 34);
    EXPECT_EQ(target.record.bytesPerRow, 36);
    EXPECT_EQ(target.record.bitsPerPixel, 8);
    EXPECT_EQ(target.record.colorCount, 0);
    EXPECT_EQ(target.At(0, 32), 28);      // rows 96-98
    EXPECT_EQ(target.At(0, 33), 3 * 28);  // rows 98-100
}

struct BlockValueCase {
    double ratio;
    int side;
    std::vector<std::pair<int, int>> inked;
    int value;
};

// The page is four blocks wide and high, so pixel 3, 3 lies clear of the inked first block and has
// to stay 0.
class BlockValues : public ::testing::TestWithParam<BlockValueCase> {};

TEST_P(BlockValues, OfOneBlock) {
    const BlockValueCase c = GetParam();
    Page page(4 * c.side, 4 * c.side);
    for (const auto& [x, y] : c.inked)
        page.Set(x, y, true);
    Target target;
    ASSERT_EQ(ScaleToGray(&page.record, &target.record, c.ratio), ScaleToGrayResult::kDone);
    EXPECT_EQ(target.At(0, 0), c.value);
    EXPECT_EQ(target.At(3, 3), 0);
}

std::vector<std::pair<int, int>> Full(int side) {
    std::vector<std::pair<int, int>> all;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            all.emplace_back(x, y);
    return all;
}

// The first two cases ink two pixels each but differ by one: in separate rows they give 63 + 63,
// in the same row 127. The 0.666 case inks only 2 x 2 pixels, since that is all the first target
// pixel covers.
INSTANTIATE_TEST_SUITE_P(Values, BlockValues,
                         ::testing::Values(BlockValueCase{0.5, 2, {{0, 0}, {1, 1}}, 126},
                                           BlockValueCase{0.5, 2, {{0, 0}, {1, 0}}, 127},
                                           BlockValueCase{0.5, 2, Full(2), 254},
                                           BlockValueCase{0.333, 3, Full(3), 255},
                                           BlockValueCase{0.25, 4, Full(4), 252},
                                           BlockValueCase{0.2, 5, Full(5), 255},
                                           BlockValueCase{0.125, 8, Full(8), 248},
                                           BlockValueCase{0.1, 10, Full(10), 250},
                                           BlockValueCase{0.063, 16, Full(16), 224},
                                           BlockValueCase{0.666, 3, Full(2), 254}));

TEST(ScaleToGray, TheGeneralPathAtFourFifthsSamplesTheNearestPixel) {
    Page page(41, 23);
    page.Randomise(99);
    Target target;
    ASSERT_EQ(ScaleToGray(&page.record, &target.record, 0.8), ScaleToGrayResult::kDone);
    ASSERT_EQ(target.record.width, 33);
    ASSERT_EQ(target.record.height, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < target.record.bytesPerRow; ++x) {
            int cx = static_cast<int>(x / 0.8 + 0.5);
            // Samples from column 39 on are pulled back to 38, the third from last. Target pixel
            // 32 would sample column 40 and takes 38 instead.
            if (cx >= 41 - 2) cx = 41 - 3;
            const int cy = std::min(static_cast<int>(y / 0.8 + 0.5), 23 - 1);
            // Unlike the fast kernels, the general path is expected to leave the padding bytes at
            // 0.
            const int expected = x < 33 ? (page.Inked(cx, cy) ? 255 : 0) : 0;
            ASSERT_EQ(target.At(x, y), expected) << x << "," << y;
        }
}

TEST(ScaleToGray, TheGeneralPathAveragesAnNByNBlock) {
    Page page(60, 60);
    for (const auto& [x, y] : Full(3))
        page.Set(x, y, true);
    page.Set(0, 0, false);
    Target target;
    ASSERT_EQ(ScaleToGray(&page.record, &target.record, 0.3), ScaleToGrayResult::kDone);
    // Eight of the nine pixels are inked, and 2040 / 9 is truncated to 226.
    EXPECT_EQ(target.At(0, 0), 255 * 8 / 9);  // N = 3
}

TEST(ScaleToGray, ABlockLargerThanThePageCountsOnlyThePixelsInsideIt) {
    Page page(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            page.Set(x, y, true);
    Target target;
    ASSERT_EQ(ScaleToGray(&page.record, &target.record, 0.003), ScaleToGrayResult::kDone);
    ASSERT_EQ(target.record.width, 1);
    // N = 333: the block starts at column -35 and row -33, so 298 x 300 of
    // its pixels lie inside the page.
    EXPECT_EQ(target.At(0, 0), 255 * 298 * 300 / (333 * 333));
}

TEST(ScaleToGray, TheResolutionIsCopiedUnscaledAndTheOldRowsReleased) {
    Page page(64, 64);
    Target target;
    ASSERT_EQ(ScaleToGray(&page.record, &target.record, 0.5), ScaleToGrayResult::kDone);
    // The second call gets a target that still holds the rows of the first and has to replace
    // them.
    ASSERT_EQ(ScaleToGray(&page.record, &target.record, 0.25), ScaleToGrayResult::kDone);
    EXPECT_EQ(target.record.resolution, 600);
    EXPECT_EQ(target.record.resolutionTag, 2);
    EXPECT_EQ(target.record.width, 16);
}

}  // namespace
