// The document rectangle of a prescan: a page on the dark lid, a page
// without a border, and the images it does not take.
#include "twainport/image_edge.h"

#include <gtest/gtest.h>

#include "tests/twainport/dib_fixtures.h"

namespace {

using namespace twainport_testing;
using twainport::LayoutRect;

struct Box {
    int left, top, right, bottom;  // exclusive right and bottom, from the top
};

// A 1-bit prescan, white first: black where the box covers it, and a dark
// border of `border` pixels around the page.
void* Prescan(Blocks& blocks, int width, int height, int border, const Box& content) {
    void* dib =
        blocks(DibBlock({.width = width, .height = height, .bits = 1, .colours = {0xFFFFFF, 0}}));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = RowFromTop(dib, 48, width, 1, height, y);
        for (int x = 0; x < width; ++x) {
            const bool inBorder =
                x < border || y < border || x >= width - border || y >= height - border;
            const bool inContent =
                x >= content.left && x < content.right && y >= content.top && y < content.bottom;
            if (inBorder || inContent) row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
    }
    return dib;
}

TEST(ImageEdgeTest, APageOverADarkBorderIsFoundByItsContent) {
    Blocks blocks;
    const Box content{60, 80, 140, 220};
    for (const int border : {0, 20}) {
        SCOPED_TRACE(border);
        LayoutRect found{};
        ASSERT_EQ(twainport::MakeImageEdge(Prescan(blocks, 200, 300, border, content), &found), 1);
        // The content widened by the margin of 9 pixels, within a pixel or two.
        EXPECT_NEAR(found.left, content.left - 10, 2);
        EXPECT_NEAR(found.top, content.top - 10, 2);
        EXPECT_NEAR(found.right, content.right + 8, 2);
        EXPECT_NEAR(found.bottom, content.bottom + 8, 2);
    }
}

// Without a border or content the search covers the whole image less 10
// pixels at each side, and the rectangle is that area widened by 9.
TEST(ImageEdgeTest, ABlankPageWithoutABorderGivesTheWholeImageLessTheMargins) {
    Blocks blocks;
    LayoutRect found{};
    ASSERT_EQ(twainport::MakeImageEdge(Prescan(blocks, 200, 300, 0, {}), &found), 1);
    EXPECT_EQ(found.left, 1);
    EXPECT_EQ(found.top, 1);
    EXPECT_EQ(found.right, 198);
    EXPECT_EQ(found.bottom, 298);
}

// A black-first page takes its clear bits as black: the same page with its
// bits and colours swapped gives the same rectangle.
TEST(ImageEdgeTest, ABlackFirstPageCountsItsClearBitsAsBlack) {
    Blocks blocks;
    const Box content{60, 80, 140, 220};
    void* page = Prescan(blocks, 200, 300, 20, content);
    LayoutRect expected{};
    ASSERT_EQ(twainport::MakeImageEdge(page, &expected), 1);
    std::uint8_t* bytes = Bytes(page);
    std::swap_ranges(bytes + 40, bytes + 44, bytes + 44);
    for (size_t i = 48; i < GlobalBlockSize(page); ++i)
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    LayoutRect found{};
    ASSERT_EQ(twainport::MakeImageEdge(page, &found), 1);
    EXPECT_EQ(found.left, expected.left);
    EXPECT_EQ(found.right, expected.right);
}

TEST(ImageEdgeTest, ImagesWithoutBlackAndWhiteOrGreyPixelsGiveNoRectangle) {
    Blocks blocks;
    LayoutRect found{};
    EXPECT_EQ(
        twainport::MakeImageEdge(blocks(DibBlock({.width = 64, .height = 64, .bits = 24})), &found),
        0);
    EXPECT_EQ(
        twainport::MakeImageEdge(
            blocks(DibBlock(
                {.width = 64, .height = 64, .bits = 1, .colours = {0xFFFFFF, 0}, .shortBy = 4})),
            &found),
        0);
    EXPECT_EQ(twainport::MakeImageEdge(nullptr, &found), 0);
    void* grey = blocks(DibBlock({.width = 64, .height = 64, .colours = GreyColours(true)}));
    EXPECT_EQ(twainport::MakeImageEdge(grey, &found), 1) << "an 8-bit page through its edge map";
}

}  // namespace
