/*
 * Checks the conversion between rectangles in tenths of a millimetre and the units a TWAIN source
 * counts in, in both directions: SetTwainLayout sends a frame to the source and
 * MeasurePhysicalSize works out the size of its scan area. The table tests reopen the source for
 * each case, script its capabilities in the fake manager, make one call and compare the outcome
 * with literal numbers. The scripting has to stand between Reopen and that call, because the call
 * reads the capabilities. An inch is 254 of the library's units and a centimetre 100.
 */
#include "twainport/image_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/twainport/connection_fixture.h"

namespace {

using twainport::LayoutRect;
using twainport_testing::FixItem;
using twainport_testing::OpenSourceTest;

class ImageLayoutTest : public OpenSourceTest {
protected:
    // The source counts in one kind of units only (-1: none readable).
    static void Units(int units) {
        if (units >= 0) FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, static_cast<TW_UINT32>(units));
    }
};

TEST_F(ImageLayoutTest, TheFrameIsSentInTheUnitsTheSourceTakes) {
    struct Case {
        const char* name;
        int units;
        int xDpi;  // 0: unreadable
        int yDpi;
        LayoutRect rect;
        double expected[4];
    };
    // For pixels each axis uses its own resolution: 254 tenths are one inch, so 300 across and 200
    // down, and a bottom of 1270 is 5 inches or 1000 pixels. With one resolution unreadable the
    // other serves both axes. With neither units nor resolution a frame of zeros is still sent and
    // the call still returns 1.
    const Case cases[] = {
        {"inches", TWUN_INCHES, 0, 0, {254, 508, 2540, 2794}, {1, 2, 10, 11}},
        {"centimetres", TWUN_CENTIMETERS, 0, 0, {100, 50, 2100, 2970}, {1, 0.5, 21, 29.7}},
        {"pixels at 300 by 200 dpi",
         TWUN_PIXELS,
         300,
         200,
         {254, 254, 2540, 1270},
         {300, 200, 3000, 1000}},
        {"pixels with one resolution unreadable",
         TWUN_PIXELS,
         0,
         200,
         {254, 254, 508, 508},
         {200, 200, 400, 400}},
        {"no units and no resolution", 7, 0, 0, {254, 254, 508, 508}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        Units(c.units);
        if (c.xDpi != 0) FakeDsmCapOneValue(ICAP_XRESOLUTION, TWTY_FIX32, FixItem(c.xDpi));
        if (c.yDpi != 0) FakeDsmCapOneValue(ICAP_YRESOLUTION, TWTY_FIX32, FixItem(c.yDpi));
        EXPECT_EQ(twainport::SetTwainLayout(*connection_, c.rect), 1);
        const auto sets = CallsOf(DAT_IMAGELAYOUT, MSG_SET);
        // One call per case holds only if the calls recorded for the case before are gone after
        // Reopen.
        ASSERT_EQ(sets.size(), 1u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(static_cast<TW_UINT32>(sets[0].detail[i]), FixItem(c.expected[i]))
                << "side " << i;
        }
        // The connection remembers the rectangle as it was given, in tenths of a millimetre, not
        // the converted frame.
        EXPECT_EQ(connection_->rememberedLayout.right, c.rect.right);
        EXPECT_EQ(connection_->rememberedLayout.bottom, c.rect.bottom);
    }
}

TEST_F(ImageLayoutTest, ARefusedFrameEmptiesTheRememberedOne) {
    Units(TWUN_INCHES);
    // This success fills the remembered rectangle first; without it the zeros expected below would
    // prove nothing.
    ASSERT_EQ(twainport::SetTwainLayout(*connection_, {0, 0, 2540, 2540}), 1);
    FakeDsmQueueReturn(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, TWRC_FAILURE);
    EXPECT_EQ(twainport::SetTwainLayout(*connection_, {0, 0, 1000, 1000}), 0);
    EXPECT_EQ(connection_->rememberedLayout.right, 0);
    EXPECT_EQ(connection_->rememberedLayout.bottom, 0);
}

TEST_F(ImageLayoutTest, ThePhysicalSizeIsMeasuredInTenthsOfAMillimetre) {
    struct Case {
        const char* name;
        int units;
        double width;  // < 0: unreadable
        double height;
        const TW_FRAME* defaults;
        LayoutRect area;
        twainport::PhysicalSize expected;
    };
    // Both sides differ by 0.005 from the 8.5 by 11.69 inches of the cases, which is inside the
    // tolerance of 0.01.
    const TW_FRAME nearly{{0, 0}, {0, 0}, twainport::ToFix32(8.505), twainport::ToFix32(11.695)};
    const TW_FRAME apart{{0, 0}, {0, 0}, twainport::ToFix32(8), twainport::ToFix32(11)};
    // Fractions are cut off, not rounded: 11.69 inches are 2969.26 and give 2969, and the default
    // frame's 11.695 are 2970.53 and give 2970. The probed area counts by its extent, so 100 to
    // 2200 is 2100 wide.
    const Case cases[] = {
        {"inches", TWUN_INCHES, 8.5, 11.69, nullptr, {}, {1, 2159, 2969}},
        {"centimetres", TWUN_CENTIMETERS, 21.6, 29.75, nullptr, {}, {1, 2160, 2975}},
        {"a default frame within 0.01 wins", TWUN_INCHES, 8.5, 11.69, &nearly, {}, {1, 2160, 2970}},
        {"a default frame further away does not",
         TWUN_INCHES,
         8.5,
         11.69,
         &apart,
         {},
         {1, 2159, 2969}},
        {"pixels: the raw values, not known",
         TWUN_PIXELS,
         2550,
         3508,
         nullptr,
         {},
         {0, 2550, 3508}},
        {"no units", 9, 8.5, 11.69, nullptr, {}, {0, 0, 0}},
        {"no height", TWUN_INCHES, 8.5, -1, nullptr, {}, {0, 0, 0}},
        {"a long feeder takes the probed area",
         TWUN_INCHES,
         8.5,
         100,
         nullptr,
         {100, 50, 2200, 3050},
         {1, 2100, 3000}},
        {"without a probed area the length stays",
         TWUN_INCHES,
         8.5,
         100,
         nullptr,
         {},
         {1, 2159, 25400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        Units(c.units);
        FakeDsmCapOneValue(ICAP_PHYSICALWIDTH, TWTY_FIX32, FixItem(c.width));
        if (c.height >= 0) FakeDsmCapOneValue(ICAP_PHYSICALHEIGHT, TWTY_FIX32, FixItem(c.height));
        if (c.defaults != nullptr) FakeDsmSetDefaultLayout(c.defaults);
        twainport::TwainTestState& state = twainport::CurrentTestState();
        // Written in every case, zeros included, so that the area of one case can't reach the
        // next.
        state.areaLeft = c.area.left;
        state.areaTop = c.area.top;
        state.areaRight = c.area.right;
        state.areaBottom = c.area.bottom;
        const twainport::PhysicalSize size = twainport::MeasurePhysicalSize(*connection_);
        EXPECT_EQ(size.result, c.expected.result);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

TEST_F(ImageLayoutTest, PhysicalSizeNeverDividesByAZeroWidth) {
    Units(TWUN_INCHES);
    FakeDsmCapOneValue(ICAP_PHYSICALWIDTH, TWTY_FIX32, FixItem(0));
    FakeDsmCapOneValue(ICAP_PHYSICALHEIGHT, TWTY_FIX32, FixItem(11));
    twainport::TwainTestState& state = twainport::CurrentTestState();
    // A usable probed area is on offer, yet the height has to stay 11 * 254 = 2794 and not become
    // 2970.
    state.areaRight = 2100;
    state.areaBottom = 2970;
    const twainport::PhysicalSize size = twainport::MeasurePhysicalSize(*connection_);
    EXPECT_EQ(size.result, 1);
    EXPECT_EQ(size.width, 0) << "a zero width says nothing of the length";
    EXPECT_EQ(size.height, 2794);
}

}  // namespace
