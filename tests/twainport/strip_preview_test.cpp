#include "twainport/strip_preview.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using twainport::PreviewBand;
using twainport::PreviewRect;
using twainport::StripPreview;

// The page fits the window whole, by its height or, when it is too wide for
// that, by its width.
TEST(StripPreviewTest, TheScaledPageFitsTheWindow) {
    struct Case {
        const char* name;
        std::int64_t clientWidth, clientHeight, imageWidth, imageHeight;
        PreviewRect expected;
    };
    const Case cases[] = {
        {"a tall page by its height", 200, 100, 400, 800, {0, 0, 50, 100}},
        {"a wide page by its width", 100, 300, 400, 200, {0, 0, 100, 50}},
        {"a small page is scaled up", 300, 300, 100, 50, {0, 0, 300, 150}},
        {"a page of the window's shape", 210, 297, 2100, 2970, {0, 0, 210, 297}},
        {"a window without height", 200, 0, 400, 800, {}},
        {"a page without height", 200, 100, 400, 0, {}},
        {"a page without width", 200, 100, 0, 800, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripPreview preview;
        preview.Start(c.clientWidth, c.clientHeight, c.imageWidth, c.imageHeight, false);
        EXPECT_EQ(preview.destination(), c.expected);
        if (c.expected.height == 0) {
            EXPECT_TRUE(preview.Place(0, 10).empty());
        }
    }
}

struct Strip {
    std::uint64_t rowsBefore;
    std::uint64_t rows;
    std::vector<PreviewBand> bands;
};

void ExpectBands(StripPreview& preview, const std::vector<Strip>& strips) {
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.rowsBefore);
        EXPECT_EQ(preview.Place(strip.rowsBefore, strip.rows), strip.bands);
    }
}

// Each strip fills its share of the window's rows below those drawn; the
// fraction left over is carried to the next strip, and the page's last row
// reaches the window's last.
TEST(StripPreviewTest, ScaledStripsCarryTheirFractionOfARow) {
    struct Case {
        const char* name;
        std::int64_t imageHeight;
        std::vector<Strip> strips;
    };
    const Case cases[] = {
        {"three rows to one, four rows a strip",
         300,
         {{0, 4, {{0, 4, {0, 0, 100, 1}}}},
          {4, 4, {{4, 4, {0, 1, 100, 1}}}},
          {8, 4, {{8, 4, {0, 2, 100, 2}}}}}},
        {"strips smaller than a window row",
         300,
         {{0, 1, {}}, {1, 1, {}}, {2, 1, {{2, 1, {0, 0, 100, 1}}}}}},
        {"the last strip cut at the page's end",
         250,
         {{0, 200, {{0, 200, {0, 0, 100, 80}}}},
          {200, 100, {{200, 50, {0, 80, 100, 20}}}},
          {300, 10, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripPreview preview;
        // A square page in a square window: 100 window rows.
        preview.Start(100, 100, c.imageHeight, c.imageHeight, false);
        ExpectBands(preview, c.strips);
    }
}

// Row-exact strips lie unscaled where their rows belong, wrapping at the
// window's height (the window limited to the page's size).
TEST(StripPreviewTest, RowExactStripsWrapAtTheWindowHeight) {
    StripPreview preview;
    preview.Start(50, 4, 80, 10, true);
    EXPECT_EQ(preview.destination(), (PreviewRect{0, 0, 50, 4}));
    ExpectBands(preview, {{0, 3, {{0, 3, {0, 0, 50, 3}}}},
                          {3, 3, {{3, 1, {0, 3, 50, 1}}, {4, 2, {0, 0, 50, 2}}}},
                          {6, 3, {{6, 2, {0, 2, 50, 2}}, {8, 1, {0, 0, 50, 1}}}},
                          {9, 3, {{9, 1, {0, 1, 50, 1}}}},
                          {10, 3, {}}});
    preview.Start(500, 400, 80, 10, true);
    EXPECT_EQ(preview.destination(), (PreviewRect{0, 0, 80, 10})) << "limited to the page";
    preview.Start(50, 4, 80, 10, true);
    EXPECT_EQ(preview.Place(0, 10),
              (std::vector<PreviewBand>{{6, 2, {0, 2, 50, 2}}, {8, 2, {0, 0, 50, 2}}}))
        << "a strip taller than the window shows its last rows";
}

}  // namespace
