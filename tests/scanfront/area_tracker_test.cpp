// The area tracker over the preview: the hit kind of every place around the
// rectangle, its cursor, a drag from each kind, and the rectangle's start,
// clipping and emptying.
#include <gtest/gtest.h>

#include <vector>

#include "scanfront/area_tracker.h"

namespace {

using scanfront::CAreaTracker;
using scanfront::PreviewRect;
using scanfront::TrackerCursor;
using scanfront::TrackerHit;
using scanfront::TrackerPoint;

// The order is left, right, top, bottom: the bounds are 200 wide and 300 tall, the starting
// rectangle 100 wide and 200 tall.
constexpr PreviewRect kBounds{0, 200, 0, 300};
constexpr PreviewRect kStart{50, 150, 60, 260};

// Gives a fresh tracker at kStart, so no drag in one case carries over into the next.
CAreaTracker Tracker() {
    CAreaTracker tracker;
    tracker.Attach(kBounds, kStart);
    return tracker;
}

struct HitCase {
    const char* name;
    TrackerPoint point;
    TrackerHit hit;
    TrackerCursor cursor;
};

TEST(AreaTrackerTest, HitTestAndCursorOfEveryPlace) {
    using enum TrackerCursor;
    // Edges catch the mouse up to 4 pixels away: x = 54 still belongs to the left edge at 50, x =
    // 55 does not. Where two edges are both in reach the corner wins, as at (54, 64). An edge
    // reaches only along the rectangle, so (50, 20), 40 pixels above it, is elsewhere. The right
    // bound itself is already outside: x = 200 misses bounds of 0 to 200.
    const HitCase cases[] = {
        {"right of the bounds", {200, 10}, scanfront::kHitOutside, Arrow},
        {"above the bounds", {10, -1}, scanfront::kHitOutside, Arrow},
        {"in the bounds away from the band", {10, 10}, scanfront::kHitElsewhere, Cross},
        {"beside the left edge above the band", {50, 20}, scanfront::kHitElsewhere, Cross},
        {"top left corner", {50, 60}, scanfront::kHitTopLeft, SizeNwSe},
        {"top left, 4 pixels off", {54, 64}, scanfront::kHitTopLeft, SizeNwSe},
        {"bottom left corner", {46, 256}, scanfront::kHitBottomLeft, SizeNeSw},
        {"top right corner", {150, 60}, scanfront::kHitTopRight, SizeNeSw},
        {"bottom right corner", {154, 264}, scanfront::kHitBottomRight, SizeNwSe},
        {"left edge", {50, 150}, scanfront::kHitLeft, SizeWe},
        {"right edge", {147, 150}, scanfront::kHitRight, SizeWe},
        {"5 pixels right of the left edge is the top edge", {55, 60}, scanfront::kHitTop, SizeNs},
        {"bottom edge", {100, 262}, scanfront::kHitBottom, SizeNs},
        {"inside", {100, 150}, scanfront::kHitInside, SizeAll},
        {"5 pixels inside the left edge", {55, 150}, scanfront::kHitInside, SizeAll},
    };
    // One tracker serves all the cases, since neither the hit test nor the hover moves the
    // rectangle.
    CAreaTracker tracker = Tracker();
    for (const HitCase& c : cases) {
        EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.name;
        EXPECT_EQ(tracker.Hover(c.point), c.cursor) << c.name;
    }
}

// Several moves in one case show that the result depends on the press and the last move, not on
// the steps between.
struct DragCase {
    const char* name;
    TrackerPoint press;
    std::vector<TrackerPoint> moves;
    PreviewRect result;
};

TEST(AreaTrackerTest, DragFromEachHitKind) {
    // An edge follows one coordinate only: dragging the left edge to (20, 100) changes left to 20
    // and ignores the 100. A move shifts all sides by the distance from the press, here 20 and 20.
    // At the bounds the shift is cut and the size kept: 90 and 149 become 50 and 40, giving {100,
    // 200, 100, 300}. The corner dragged to (500, -20) is held at (200, 0); its bottom is then
    // above the top of 60, so the two swap to 0 and 60.
    const DragCase cases[] = {
        {"elsewhere starts a new band", {10, 10}, {{20, 20}, {30, 40}}, {10, 30, 10, 40}},
        {"a new band drawn up and left is normalised",
         {100, 290},
         {{20, 270}},
         {20, 100, 270, 290}},
        {"top left", {50, 60}, {{40, 30}}, {40, 150, 30, 260}},
        {"bottom left", {50, 260}, {{30, 280}}, {30, 150, 60, 280}},
        {"top right", {150, 60}, {{180, 20}}, {50, 180, 20, 260}},
        {"bottom right", {150, 260}, {{190, 290}}, {50, 190, 60, 290}},
        {"left", {50, 150}, {{20, 100}}, {20, 150, 60, 260}},
        {"right", {150, 150}, {{170, 100}}, {50, 170, 60, 260}},
        {"top", {100, 60}, {{80, 10}}, {50, 150, 10, 260}},
        {"bottom", {100, 260}, {{80, 290}}, {50, 150, 60, 290}},
        {"inside moves the band", {100, 150}, {{110, 160}, {120, 170}}, {70, 170, 80, 280}},
        {"inside stops at the bounds", {100, 150}, {{190, 299}}, {100, 200, 100, 300}},
        {"a corner dragged out of the bounds stops at them",
         {150, 260},
         {{500, -20}},
         {50, 200, 0, 60}},
        {"a press outside the bounds drags nothing", {250, 10}, {{30, 40}}, kStart},
    };
    for (const DragCase& c : cases) {
        CAreaTracker tracker = Tracker();
        tracker.Press(c.press);
        for (TrackerPoint move : c.moves)
            tracker.Drag(move);
        tracker.Release();
        EXPECT_EQ(tracker.Rect(), c.result) << c.name;
    }
}

TEST(AreaTrackerTest, ClickWithoutDragLeavesAnEmptyRectangle) {
    CAreaTracker tracker = Tracker();
    tracker.Press({10, 10});
    tracker.Release();
    // A click gives the default rectangle, not one of no size at (10, 10).
    EXPECT_EQ(tracker.Rect(), PreviewRect{});
    EXPECT_TRUE(tracker.Rect().IsEmpty());

    CAreaTracker line = Tracker();
    line.Press({10, 10});
    // Only the vertical coordinate changes, so the width is 0 and the height 30; one side with
    // length is enough to keep the rectangle.
    line.Drag({10, 40});
    line.Release();
    EXPECT_EQ(line.Rect(), (PreviewRect{10, 10, 10, 40})) << "a line keeps its length";
}

TEST(AreaTrackerTest, NothingMovesWhileTrackingIsOff) {
    CAreaTracker tracker = Tracker();
    // Switched off after Attach, so the rectangle is there but neither the drag nor the cursor
    // reacts. (100, 150) is inside it and would otherwise show SizeAll.
    tracker.SetTracking(false);
    tracker.Press({10, 10});
    tracker.Drag({30, 40});
    tracker.Release();
    EXPECT_EQ(tracker.Rect(), kStart);
    EXPECT_EQ(tracker.Hover({100, 150}), TrackerCursor::Arrow);
}

TEST(AreaTrackerTest, StartsFourPixelsInsideWithoutASavedRectangle) {
    CAreaTracker tracker;
    tracker.Attach(kBounds, std::nullopt);
    EXPECT_EQ(tracker.Rect(), (PreviewRect{4, 196, 4, 296}));
    // Attaching again replaces the rectangle, and a saved one is taken as given, without the inset
    // of 4, even when it is 1 pixel wide.
    tracker.Attach(kBounds, PreviewRect{1, 2, 3, 4});
    EXPECT_EQ(tracker.Rect(), (PreviewRect{1, 2, 3, 4}));
}

TEST(AreaTrackerTest, SettingARectangleNormalisesAndClipsIt) {
    CAreaTracker tracker = Tracker();
    // Both pairs are the wrong way round or out of range: 250 and -10 swap to -10 and 250 and are
    // then clipped to 0 and 200; 40 and 20 swap to 20 and 40. The frame must show the same result.
    tracker.SetRect({250, -10, 40, 20});
    EXPECT_EQ(tracker.Rect(), (PreviewRect{0, 200, 20, 40}));
    EXPECT_EQ(tracker.frame(), (PreviewRect{0, 200, 20, 40}));
}

}  // namespace
