// The crop of the first feeder page: the rectangle for both row orders, the
// cut of 24-bit and 1-bit pages (a colour table of biClrUsed 0), and the
// hook that replaces the page only when the cut succeeds, once per run.
#include "scanfront/page_crop.h"

#include <gtest/gtest.h>

#include "platform/global_block.h"
#include "scanfront/device_workarounds.h"
#include "tests/twainport/dib_fixtures.h"

namespace {

using twainport_testing::DibBlock;
using twainport_testing::DibSpec;
using twainport_testing::Field;

// Lookup by argument type does not see an unnamed namespace, so EXPECT_EQ would not find this
// operator; the test compares inside EXPECT_TRUE instead.
bool operator==(const KvtRect& a, const KvtRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PageCropTest, RectangleForBothRowOrders) {
    struct Case {
        const char* name;
        TwainPortRect whole;
        bool bottomUpRows;
        KvtRect expected;
    };
    // The whole area of 2000 x 3000 falls on a page of 200 x 300 pixels, so each edge is divided
    // by ten: 100 becomes 10 and 1500 becomes 150.
    const TwainPortRect requested{100, 200, 1000, 1500};
    // With rows from the last, top and bottom are mirrored in the page height and change places:
    // 300 - 150 = 150 and 300 - 20 = 280. An empty whole area leaves nothing to scale by and gives
    // the zero rectangle.
    const Case cases[] = {
        {"rows as requested", {0, 0, 2000, 3000}, true, {10, 20, 100, 150}},
        {"rows from the last", {0, 0, 2000, 3000}, false, {10, 150, 100, 280}},
        {"empty area", {0, 0, 0, 0}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(scanfront::CropRectangle(requested, c.whole, 200, 300, c.bottomUpRows) ==
                    c.expected);
    }
}

TEST(PageCropTest, CutsColourAndOneBitPages) {
    struct Case {
        const char* name;
        DibSpec spec;
        // Entries the cut page's colour table must have room for, whatever its header says.
        std::uint32_t colours;
    };
    const Case cases[] = {
        {"24-bit", {.width = 40, .height = 30, .bits = 24}, 0},
        {"1-bit, biClrUsed 0",
         {.width = 40, .height = 30, .bits = 1, .colours = {0x000000, 0xFFFFFF}, .clrUsed = 0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::UniqueGlobalBlock page(DibBlock(c.spec));
        platform::UniqueGlobalBlock part(scanfront::CroppedPage(page.get(), {10, 5, 30, 25}));
        ASSERT_NE(part, nullptr);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(scanfront::PageSize(part.get(), width, height));
        EXPECT_EQ(width, 20);
        EXPECT_EQ(height, 20);
        // Offset 14 is biBitCount and offset 32 is biClrUsed of the bitmap header.
        EXPECT_EQ(Field<std::uint16_t>(part.get(), 14), c.spec.bits);
        const std::uint32_t used = Field<std::uint32_t>(part.get(), 32);
        // For a 1-bit page a biClrUsed of 0 means the full table of two, so 0 and 2 both pass; a
        // 24-bit page has to say 0.
        EXPECT_EQ(used == 0 && c.colours == 2 ? 2u : used, c.colours);
        // Rows are padded to four bytes: 20 pixels take 60 bytes at 24 bits, giving 40 + 60 * 20 =
        // 1240, and 4 bytes at 1 bit, giving 40 + 8 + 4 * 20 = 128.
        EXPECT_EQ(GlobalBlockSize(part.get()),
                  40 + 4 * c.colours + twainport_testing::StrideOf(20, c.spec.bits) * 20);
    }
}

// The hook keeps the scanned page when the cut fails, cuts only the first
// feeder page of a run, and only for its sources' whole names.
TEST(PageCropTest, TheHookReplacesOnlyTheFirstPageItCouldCut) {
    struct Case {
        const char* name;
        const char* source;
        bool junk;
        bool cropped;
    };
    const Case cases[] = {
        {"cut", "EPSON ES-2000", false, true},
        {"cut fails", "EPSON GT-9600", true, false},
        {"longer name", "EPSON ES-20000", false, false},
        {"shorter name", "EPSON ES-200", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scanfront::ScanState state;
        state.sourceName = c.source;
        // The area is ten times the page's 40 x 30 pixels, so the requested 200 x 200 comes out as
        // 20 x 20 pixels.
        state.scanArea = {0, 0, 400, 300};
        const DibSpec spec{.width = 40, .height = 30, .bits = 24};
        // The junk page cannot be cut, yet its header is still readable: PageSize has to report 40
        // x 30 for it afterwards.
        void* page =
            DibBlock(c.junk ? DibSpec{.width = 40, .height = 30, .bits = 24, .shortBy = 9} : spec);
        void* const scanned = page;
        scanfront::DeviceWorkarounds plain;
        // The call holds the address of `page`, so the hook can put another block there, and the
        // second call below sees the block the first one left.
        const scanfront::CropCall call{.feederInUse = true,
                                       .phase = 1,
                                       .result = 1,
                                       .requested = {100, 50, 300, 250},
                                       .page = &page,
                                       .flags = 0x40};
        plain.CropFirstFeederPage(state, call);
        EXPECT_EQ(page != scanned, c.cropped);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(scanfront::PageSize(page, width, height));
        EXPECT_EQ(width, c.cropped ? 20 : 40);
        void* const first = page;
        plain.CropFirstFeederPage(state, call);
        EXPECT_EQ(page, first) << "a second page is not cut";
        // Whichever block `page` points to by now belongs to the test.
        GlobalBlockFree(page);
    }
}

}  // namespace
