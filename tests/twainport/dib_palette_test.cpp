// The display palette of a DIB: its own colours (at most 256, never read
// past the block), the fixed palette, and the most frequent colours.
#include "twainport/dib_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/twainport/dib_fixtures.h"

namespace {

using namespace twainport_testing;
using twainport::PaletteEntry;

// Takes over the palette block: the entries are copied out and the block is freed, so the handle
// is dead on return. The count comes from the block's size alone.
std::vector<PaletteEntry> Entries(void* palette) {
    const auto* first = static_cast<const PaletteEntry*>(GlobalBlockData(palette));
    std::vector<PaletteEntry> entries(first,
                                      first + GlobalBlockSize(palette) / sizeof(PaletteEntry));
    GlobalBlockFree(palette);
    return entries;
}

bool Same(const PaletteEntry& e, int red, int green, int blue) {
    return e.red == red && e.green == green && e.blue == blue;
}

TEST(DibPaletteTest, AOneColourPageGivesOneEntry) {
    Blocks blocks;
    void* page = blocks(DibBlock({.width = 7, .height = 3, .bits = 24}));
    // Seven pixels take 21 bytes of a 24-byte row. The three bytes left over stay zero, so a
    // palette that counted them as pixels would show a second colour.
    for (std::int32_t y = 0; y < 3; ++y) {
        std::uint8_t* row = RowFromTop(page, 40, 7, 24, 3, y);
        for (int x = 0; x < 7; ++x) {
            row[3 * x] = 0x12;      // blue
            row[3 * x + 1] = 0x80;  // green
            row[3 * x + 2] = 0xF0;  // red
        }
    }
    const std::vector<PaletteEntry> entries = Entries(twainport::MakeDibToPalette(page));
    ASSERT_EQ(entries.size(), 1u);
    // The entry is not the painted colour itself: each channel comes back with its low four bits
    // set, 0x12 as 0x1F, 0x80 as 0x8F and 0xF0 as 0xFF.
    EXPECT_TRUE(Same(entries[0], 0xFF, 0x8F, 0x1F));
}

TEST(DibPaletteTest, TheMostFrequentColoursComeFirst) {
    Blocks blocks;
    void* page = blocks(DibBlock({.width = 4, .height = 1, .bits = 24}));
    // Four pixels in B, G, R order: black, white, white, red. White is counted twice and the
    // others once, so only the first place is certain and only it is checked.
    const std::uint8_t bgr[] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0xF0};
    std::memcpy(RowFromTop(page, 40, 4, 24, 1, 0), bgr, sizeof bgr);
    const std::vector<PaletteEntry> entries = Entries(twainport::MakeDibToPalette(page));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(Same(entries[0], 255, 255, 255));
}

// biClrUsed of 300 is taken as 256 colours, read only where the block
// holds them.
TEST(DibPaletteTest, AColourCountAbove256IsClampedAndNeverReadPastTheBlock) {
    Blocks blocks;
    std::vector<std::uint32_t> colours(300);
    for (std::uint32_t i = 0; i < colours.size(); ++i)
        colours[i] = i;
    void* whole = blocks(DibBlock({.width = 2, .height = 2, .bits = 24, .colours = colours}));
    const std::vector<PaletteEntry> entries = Entries(twainport::MakeDibToPalette(whole));
    ASSERT_EQ(entries.size(), 256u);
    // Colour i is the number i, so entry 255 is pure blue of 255. The DIB's own colours come back
    // exactly, without the rounding of the counted ones.
    EXPECT_TRUE(Same(entries[255], 0, 0, 255));
    // The header claims 300 colours, but the block has 40 + 4 * 10 + 16 = 96 bytes. Even the
    // clamped 256 colours would need 40 + 1024, so no palette is made.
    void* cut = blocks(DibBlock({.width = 2,
                                 .height = 2,
                                 .bits = 24,
                                 .colours = std::vector<std::uint32_t>(10),
                                 .clrUsed = 300}));
    EXPECT_EQ(twainport::MakeDibToPalette(cut), nullptr);
}

TEST(DibPaletteTest, AGreyPageKeepsItsOwnColours) {
    Blocks blocks;
    void* page = blocks(DibBlock({.width = 2, .height = 2, .colours = GreyColours(true)}));
    const std::vector<PaletteEntry> entries = Entries(twainport::MakeDibToPalette(page));
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_TRUE(Same(entries[0], 255, 255, 255));
    // With white first, entry i is 255 - i, here 255 - 200 = 55. A palette sorted or built anew
    // would not keep this order.
    EXPECT_TRUE(Same(entries[200], 55, 55, 55));
}

// A 24-bit page stored with another compression gets the fixed palette:
// 216 colours, 27 greys, the six mixes, then black.
TEST(DibPaletteTest, ACompressedColourPageGetsTheFixedPalette) {
    Blocks blocks;
    void* page = blocks(DibBlock({.width = 2, .height = 2, .bits = 24, .compression = 3}));
    const std::vector<PaletteEntry> entries = Entries(twainport::MakeDibToPalette(page));
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_TRUE(Same(entries[0], 0, 0, 0));
    EXPECT_TRUE(Same(entries[215], 255, 255, 255));
    // The greys fill 216 to 242 and the mixes 243 to 248, which leaves seven black entries from
    // 249 on.
    EXPECT_TRUE(Same(entries[216], 8, 8, 8));
    EXPECT_TRUE(Same(entries[243], 32, 96, 160));
    EXPECT_TRUE(Same(entries[248], 160, 96, 32));
    EXPECT_TRUE(std::all_of(entries.begin() + 249, entries.end(),
                            [](const PaletteEntry& e) { return Same(e, 0, 0, 0); }));
}

}  // namespace
