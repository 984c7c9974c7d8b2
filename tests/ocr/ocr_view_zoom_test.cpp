/*
 * Checks two pure size calculations for showing a page image: how many times to halve it so that
 * its width fits, and how large the view becomes inside a limited area once frame and scroll bars
 * are counted. Both tests run a table of cases and print the case's name on a mismatch.
 */
#include "ocr/ocr_view_zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(OcrViewZoomTest, ChoosesTheFirstHalvingThatFitsTheWidth) {
    struct Case {
        const char* name;
        int imageWidth;
        int zoom;
    };
    // Each zoom step halves the width in whole pixels: 1001 / 2 = 500 fits at step 1, while 1002 /
    // 2 = 501 doesn't and needs step 2. At 20000 even a sixteenth, 1250, is too wide, yet step 4
    // is the limit.
    const int fit = 500;
    const Case cases[] = {
        {"narrower than the fit", 499, 0},
        {"exactly the fit", 500, 0},
        {"one pixel wider halves", 501, 1},
        {"halved width still rounds down into the fit", 1001, 1},
        {"twice plus two needs a quarter", 1002, 2},
        {"four times wider", 2000, 2},
        {"eight times wider", 4000, 3},
        {"sixteen times wider", 8000, 4},
        {"wider than sixteen times stays at the last step", 20000, 4},
        {"no image", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ocr::ChooseOcrZoom(c.imageWidth, fit), c.zoom) << c.name;
}

TEST(OcrViewZoomTest, FitsTheViewIntoItsAreaWithRoomForScrollBars) {
    struct Case {
        const char* name;
        int imageWidth;
        int imageHeight;
        int zoom;
        ocr::OcrViewSize size;
    };
    // An area of 400 x 500, scroll bars 15 wide, a frame of 1.
    const Case cases[] = {
        {"fits: the page and its frame", 300, 400, 0, {302, 402}},
        {"a quarter of a large page", 1200, 1600, 2, {302, 402}},
        {"too high: clipped, a vertical bar beside", 300, 800, 0, {317, 500}},
        {"too high and the bar reaches the width", 390, 800, 0, {400, 500}},
        {"too wide: clipped, a horizontal bar below", 800, 300, 0, {400, 317}},
        {"too wide and too high: the whole area", 800, 800, 0, {400, 500}},
        {"a sixteenth, rounded down", 1615, 2415, 4, {102, 152}},
    };
    // The frame counts on both sides and a bar is added across the clipped direction: 300 x 800
    // needs 302 x 802, is cut to 500 high and gains 15 in width, giving 317. With 390 the sum 392
    // + 15 = 407 is held to the area's 400.
    for (const Case& c : cases) {
        const ocr::OcrViewSize size = ocr::FitOcrView({.imageWidth = c.imageWidth,
                                                       .imageHeight = c.imageHeight,
                                                       .zoom = c.zoom,
                                                       .areaWidth = 400,
                                                       .areaHeight = 500,
                                                       .scrollBarWidth = 15,
                                                       .scrollBarHeight = 15,
                                                       .frame = 1});
        EXPECT_EQ(size, c.size) << c.name << ": " << size.width << " x " << size.height;
    }
}

}  // namespace
