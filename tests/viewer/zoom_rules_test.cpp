/*
 * Pins down the integer arithmetic behind showing an image: zoom steps map to per-mille scales,
 * and the other rules turn scales and sizes into fitted steps, placed rectangles, accepted step
 * changes and scroll positions. The tests call these functions with plain numbers and create no
 * window. Fitting, placing and step changes run as parameterised tables, and a row's text is
 * printed when its expectation fails.
 */
#include "viewer/zoom_rules.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

// Scroll bar thickness in pixels; the expected steps and rectangles below are worked out for this
// value.
constexpr int kBar = 16;

TEST(ZoomRules, ZoomTableHasSixteenStepsAndNothingElse) {
    const int expected[] = {63,  100,  125,  200,  250,  333,  500,  666,
                            800, 1000, 1500, 2000, 3000, 4000, 6000, 8000};
    for (int step = 3; step <= 18; ++step)
        EXPECT_EQ(ZoomPerMille(step), expected[step - 3]);
    // Steps outside 3 to 18 give 0, not the nearest scale.
    for (int step : {-1, 0, 2, 19, 32})
        EXPECT_EQ(ZoomPerMille(step), 0) << step;
}

// The expected step is the largest, up to 12 (1000 per mille), whose scaled side fits the client,
// less the bar when the other side overflows. For the A4 page, step 8 gives a width of 825 against
// 1000 - 16 = 984, while step 9 would give 1240.
struct FitCase {
    const char* what;
    QSize client;
    QSize image;
    int widthStep;
    int heightStep;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, Steps) {
    const FitCase c = GetParam();
    EXPECT_EQ(FitWidthStep(c.client, c.image, kBar), c.widthStep) << c.what;
    EXPECT_EQ(FitHeightStep(c.client, c.image, kBar), c.heightStep) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fit,
    ::testing::Values(
        FitCase{"small page never above 100 per cent", {1000, 800}, {500, 400}, 12, 12},
        FitCase{"A4 at 300 dpi", {1000, 800}, {2480, 3508}, 8, 6},
        // At 333 the width (825) fits 830 but not 830 - 16 beside the bar.
        FitCase{"the scroll bar costs a step", {830, 800}, {2480, 3508}, 7, 6},
        // At 200 the height (701) fits 710 but not 710 - 16 under the bar.
        FitCase{"the bar under a wide page", {400, 710}, {2480, 3508}, 5, 5},
        FitCase{"nothing fits: step 3 at once", {1000, 800}, {20000, 100000}, 3, 3},
        FitCase{"from step 4 down to 3", {1005, 800}, {10000, 100000}, 3, 3},
        FitCase{"600 dpi page in a narrow window", {700, 500}, {1200, 1600}, 9, 7}));

struct PlaceCase {
    const char* what;
    QSize scaled;
    QRect placed;
};

class Place : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Place, InAThousandByEightHundredClient) {
    const PlaceCase c = GetParam();
    EXPECT_EQ(PlaceDisplay({1000, 800}, c.scaled, kBar), c.placed) << c.what;
}

// Overflow in one direction adds the bar to the other: a height of 1200 in 800 makes the width 400
// + 16 = 416, centred at (1000 - 416) / 2 = 292.
INSTANTIATE_TEST_SUITE_P(
    Cases, Place,
    ::testing::Values(PlaceCase{"centred", {400, 300}, {300, 250, 400, 300}},
                      PlaceCase{"taller: a scroll bar wider", {400, 1200}, {292, 0, 416, 800}},
                      PlaceCase{"wider: a scroll bar taller", {1200, 300}, {0, 242, 1000, 316}},
                      PlaceCase{"nearly the width", {990, 300}, {5, 250, 990, 300}},
                      PlaceCase{"one pixel too wide", {1001, 300}, {0, 242, 1001, 316}},
                      PlaceCase{"both sides overflow", {2000, 2000}, {0, 0, 1000, 800}}));

struct StepCase {
    const char* what;
    int current;
    int next;
    QSize image;
    bool taken;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, Taken) {
    const StepCase c = GetParam();
    EXPECT_EQ(ZoomStepTaken(c.current, c.next, c.image), c.taken) << c.what;
}

// Shrinking is refused once a side comes down to 32 pixels: 508 * 63 / 1000 gives 32, 524 gives
// 33. Growing is refused at 32768, which 4096 * 8 reaches and 4095 * 8 does not. Step 12 is
// accepted regardless of both limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Steps,
    ::testing::Values(StepCase{"shrinks to 32 pixels", 4, 3, {508, 2000}, false},
                      StepCase{"shrinks to 33 pixels", 4, 3, {524, 2000}, true},
                      StepCase{"a small page may grow", 3, 4, {20, 20}, true},
                      StepCase{"down to 100 per cent, however small", 13, 12, {20, 20}, true},
                      StepCase{"grows to 32768 pixels", 17, 18, {4096, 100}, false},
                      StepCase{"grows to 32760 pixels", 17, 18, {4095, 100}, true},
                      StepCase{"a huge page may shrink", 18, 17, {5000, 5000}, true},
                      StepCase{"up to 100 per cent, however large", 11, 12, {40000, 40000}, true}));

TEST(ZoomRules, AnchorStaysUnderTheCursor) {
    const QPoint at(100, 50);
    // The anchor is the full-size image point under the cursor: (100 + 200) * 1000 / 500 = 600.
    const QPoint anchor = ZoomAnchor(at, QPoint(200, 0), 500);
    EXPECT_EQ(anchor, QPoint(600, 100));
    EXPECT_EQ(ScrollKeeping(anchor, at, 1000), QPoint(500, 50));
    // Fractions are dropped, 600 * 333 / 1000 = 199, and the result is not clamped: 33 - 50 stays
    // -17.
    EXPECT_EQ(ScrollKeeping(anchor, at, 333), QPoint(99, -17));
}

TEST(ZoomRules, GrayThresholdByResolution) {
    // Each limit belongs to the lower range: 1000 dpi gives 333, 1001 gives 250.
    const std::pair<int, int> cases[] = {{1200, 250}, {1001, 250}, {1000, 333}, {801, 333},
                                         {800, 500},  {601, 500},  {600, 666},  {401, 666},
                                         {400, 800},  {201, 800},  {200, 1000}, {0, 1000}};
    for (const auto& [dpi, threshold] : cases)
        EXPECT_EQ(GrayThreshold(dpi), threshold) << dpi;
    EXPECT_TRUE(ShownGray(500, 666, true));
    EXPECT_FALSE(ShownGray(500, 666, false));
    EXPECT_FALSE(ShownGray(666, 666, true));
    EXPECT_FALSE(ShownGray(1000, 666, true));
}

TEST(ZoomRules, WheelKeepsTheImageInTheWindow) {
    struct Case {
        int top, delta, display, client, expected;
    };
    // A notch of 120 moves the top by 30 pixels, held between client - display and 0: -1190 - 30
    // stops at 800 - 2000 = -1200. An image shorter than the client goes to 0.
    const Case cases[] = {{0, 120, 2000, 800, 0},          {0, -120, 2000, 800, -30},
                          {-1190, -120, 2000, 800, -1200}, {-100, -120, 500, 800, 0},
                          {-10, 120, 2000, 800, 0},        {-100, 120, 2000, 800, -70}};
    for (const Case& c : cases)
        EXPECT_EQ(WheelTop(c.top, c.delta, c.display, c.client), c.expected) << c.top;
}

}  // namespace
}  // namespace viewer
