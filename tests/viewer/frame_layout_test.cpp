/*
 * Checks how the viewer's container is divided into image, text and registration data frames, and
 * where the bars between them can be grabbed. Bar positions are stored in thousandths of the
 * container's size; LayoutFrames turns them into pixels, clamps them, places the frames and hands
 * back the positions that result. The drag zones and trackers are worked out around the same bars,
 * so their edges have to agree with each other.
 */
#include "viewer/frame_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace viewer {
namespace {

using Rect = std::optional<FrameRect>;

// A frame without a value is one the mode does not show. barsAfter holds the positions after
// clamping, again in thousandths, and equals bars where nothing had to be clamped.
struct LayoutCase {
    std::string name;
    int width;
    int height;
    int mode;
    BarPositions bars;
    int lineHeight;
    Rect image;
    Rect text;
    Rect info;
    BarPositions barsAfter;
};

TEST(FrameLayoutTest, PlacesTheFramesOfEachMode) {
    // Frames keep 8 pixels from the container's edge and 4 from a bar. With the bar at pixel 500
    // of 1000 the image runs from 8 to 496, and the text from 504 to 992. The lower bound of the y
    // bar depends on the line height: 950 of 600 pixels is 570, but six lines of 16 need 96, so
    // the bar moves up to 592 - 96 - 4 = 492, which is stored as 820.
    const std::vector<LayoutCase> cases = {
        {"image only",
         800,
         600,
         kFrameModeImage,
         {500, 500},
         16,
         FrameRect{8, 8, 784, 584},
         std::nullopt,
         std::nullopt,
         {500, 500}},
        {"text only",
         800,
         600,
         kFrameModeText,
         {500, 500},
         16,
         std::nullopt,
         FrameRect{8, 8, 784, 584},
         std::nullopt,
         {500, 500}},
        {"registration data only",
         800,
         600,
         kFrameModeInfo,
         {500, 500},
         16,
         std::nullopt,
         std::nullopt,
         FrameRect{8, 8, 784, 584},
         {500, 500}},
        {"tile at the middle",
         1000,
         600,
         kFrameModeTile,
         {500, 500},
         16,
         FrameRect{8, 8, 488, 584},
         FrameRect{504, 8, 488, 288},
         FrameRect{504, 304, 488, 288},
         {500, 500}},
        {"bar y 950 leaves six lines below",
         1000,
         600,
         kFrameModeTile,
         {500, 950},
         16,
         FrameRect{8, 8, 488, 584},
         FrameRect{504, 8, 488, 480},
         FrameRect{504, 496, 488, 96},
         {500, 820}},
        {"bar y above 100 pixels",
         1000,
         600,
         kFrameModeTile,
         {500, 100},
         16,
         FrameRect{8, 8, 488, 584},
         FrameRect{504, 8, 488, 88},
         FrameRect{504, 104, 488, 488},
         {500, 166}},
        {"bar x left of 188 pixels",
         1000,
         600,
         kFrameModeTile,
         {100, 500},
         16,
         FrameRect{8, 8, 176, 584},
         FrameRect{192, 8, 800, 288},
         FrameRect{192, 304, 800, 288},
         {188, 500}},
        {"bar x right of width - 188",
         1000,
         600,
         kFrameModeTile,
         {900, 500},
         16,
         FrameRect{8, 8, 800, 584},
         FrameRect{816, 8, 176, 288},
         FrameRect{816, 304, 176, 288},
         {812, 500}},
        {"300 pixels wide: the left bound wins",
         300,
         600,
         kFrameModeTile,
         {500, 500},
         16,
         FrameRect{8, 8, 176, 584},
         FrameRect{192, 8, 100, 288},
         FrameRect{192, 304, 100, 288},
         {626, 500}},
        {"a stored bar far out of range",
         1000,
         600,
         kFrameModeTile,
         {INT_MAX, INT_MIN},
         16,
         FrameRect{8, 8, 800, 584},
         FrameRect{816, 8, 176, 88},
         FrameRect{816, 104, 176, 488},
         {812, 166}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = LayoutFrames(c.width, c.height, c.mode, c.bars, c.lineHeight);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->image, c.image);
        EXPECT_EQ(layout->text, c.text);
        EXPECT_EQ(layout->info, c.info);
        EXPECT_EQ(layout->bars, c.barsAfter);
    }
}

// No value is returned when either side is zero, so a caller has to check before it reads frames
// or bars.
TEST(FrameLayoutTest, AZeroSizedContainerLeavesTheTileUntouched) {
    EXPECT_FALSE(LayoutFrames(0, 600, kFrameModeTile, {}, 16).has_value());
    EXPECT_FALSE(LayoutFrames(800, 0, kFrameModeTile, {}, 16).has_value());
    EXPECT_FALSE(LayoutFrames(0, 0, kFrameModeTile, {}, 16).has_value());
}

// The fixed margins and bar bounds exceed these containers, so a plain subtraction would go below
// zero: an image-only frame in 10 x 10 pixels would be 10 - 16 = -6 wide.
TEST(FrameLayoutTest, ATileTooNarrowOrTooShortGivesNoFrameANegativeSize) {
    const struct {
        const char* name;
        int width;
        int height;
        int mode;
    } cases[] = {
        {"150 wide", 150, 600, kFrameModeTile}, {"60 high", 1000, 60, kFrameModeTile},
        {"10 x 10", 10, 10, kFrameModeTile},    {"10 x 10, image only", 10, 10, kFrameModeImage},
        {"1 x 1", 1, 1, kFrameModeTile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = LayoutFrames(c.width, c.height, c.mode, {500, 500}, 16);
        ASSERT_TRUE(layout.has_value());
        for (const auto& frame : {layout->image, layout->text, layout->info}) {
            if (!frame) continue;
            EXPECT_GE(frame->width, 0);
            EXPECT_GE(frame->height, 0);
        }
    }
    // The bars keep their clamp order: the left and top bounds win.
    const auto narrow = LayoutFrames(150, 600, kFrameModeTile, {500, 500}, 16);
    // The left bound puts the bar at 188 although the container is 150 wide. The text would then
    // run from 192 to 142, so its width is held at 0.
    EXPECT_EQ(narrow->text, (FrameRect{192, 8, 0, 288}));
    EXPECT_EQ(narrow->image, (FrameRect{8, 8, 176, 584}));
    // A clamped bar can be stored above 1000: 188 * 1000 / 150 is 1253.
    EXPECT_EQ(narrow->bars.x, 1253);
    const auto flat = LayoutFrames(1000, 60, kFrameModeTile, {500, 500}, 16);
    // The upper bound of 100 pixels holds the y bar below the container's end, so the data frame
    // starts at 104 with no height left, and the bar is stored as 100 * 1000 / 60 = 1666.
    EXPECT_EQ(flat->info, (FrameRect{504, 104, 488, 0}));
    EXPECT_EQ(flat->text, (FrameRect{504, 8, 488, 88}));
    EXPECT_EQ(flat->bars.y, 1666);
}

TEST(FrameLayoutTest, DragZonesLieAroundTheBars) {
    // Bars at x 500 and y 300 in a 1000 x 600 container.
    const struct {
        int x;
        int y;
        DragZone zone;
    } cases[] = {
        {500, 300, DragZone::Crossing},   {497, 297, DragZone::Crossing},
        {503, 303, DragZone::Crossing},   {496, 300, DragZone::None},
        {504, 300, DragZone::None},       {500, 50, DragZone::Vertical},
        {497, 9, DragZone::Vertical},     {500, 8, DragZone::None},
        {503, 591, DragZone::Vertical},   {500, 592, DragZone::None},
        {505, 300, DragZone::Horizontal}, {991, 297, DragZone::Horizontal},
        {992, 300, DragZone::None},       {700, 296, DragZone::None},
        {700, 304, DragZone::None},       {300, 300, DragZone::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(DragZoneAt(1000, 600, {500, 500}, c.x, c.y), c.zone);
    }
}

TEST(FrameLayoutTest, TrackersSpanTheirBar) {
    // The trackers follow the drag zones: 9 to 591 gives a height of 582, and 505 to 991 a width
    // of 486.
    EXPECT_EQ(VerticalTracker(600, 500), (FrameRect{497, 9, 6, 582}));
    EXPECT_EQ(HorizontalTracker(1000, 500, 300), (FrameRect{505, 297, 486, 6}));
    EXPECT_EQ(CrossingTracker(1000, 450, 300), (FrameRect{453, 297, 538, 6}));
    // With the bar at 188 in a container of 100 the tracker would start right of its end, so the
    // width stops at 0.
    EXPECT_EQ(CrossingTracker(100, 188, 300).width, 0);
}

TEST(FrameLayoutTest, PerMilleIsTruncated) {
    // 250 * 1000 / 700 is 357.14, and the fraction is dropped.
    EXPECT_EQ(PerMille(250, 700), 357);
    EXPECT_EQ(PerMille(492, 600), 820);
    // A container without size gives 0 instead of a division by zero.
    EXPECT_EQ(PerMille(10, 0), 0);
    EXPECT_EQ(BarPixel(600, 950), 570);
}

}  // namespace
}  // namespace viewer
