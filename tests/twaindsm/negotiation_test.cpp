// Capabilities and layout of a source over SANE's test backend, whose own
// defaults (50 dpi, 80 x 100 mm) the manager must not keep.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/global_block.h"
#include "tests/twaindsm/sane_manager.h"
#include "twainport/capability_containers.h"

namespace {

using twaindsm_test::SaneManager;
using twainport::FromFix32;

const std::string kSource = "Noname frontend-tester";
// The test backend's bed is 200 mm square, about 7.874 inches a side.
constexpr double kBedInches = 200 / 25.4;

// Reads the frame as left, top, right, bottom, in whatever ICAP_UNITS is set to at the time; msg
// picks the current frame or the default one. The check inside doesn't end the test, since a
// function that returns a value can't use ASSERT.
std::vector<double> Frame(SaneManager& manager, TW_UINT16 msg) {
    TW_IMAGELAYOUT layout{};
    EXPECT_EQ(manager.Source(DG_IMAGE, DAT_IMAGELAYOUT, msg, &layout), TWRC_SUCCESS);
    const TW_FRAME& f = layout.Frame;
    return {FromFix32(f.Left), FromFix32(f.Top), FromFix32(f.Right), FromFix32(f.Bottom)};
}

// The sizes are asserted first because the loop indexes both vectors by the length of the first.
// The 0.01 is in the unit of the values compared, be it inches, centimetres or pixels.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.01) << i;
}

TEST(NegotiationTest, OpenSetsTheManagersOwnDefaultsNotTheBackends) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);
    EXPECT_DOUBLE_EQ(manager.GetCapability(ICAP_XRESOLUTION, MSG_GETCURRENT).Value(), 300);
    EXPECT_DOUBLE_EQ(manager.GetCapability(ICAP_YRESOLUTION, MSG_GETCURRENT).Value(), 300);
    EXPECT_EQ(manager.GetCapability(ICAP_PIXELTYPE, MSG_GETCURRENT).Value(), TWPT_GRAY);
    EXPECT_EQ(manager.GetCapability(CAP_FEEDERENABLED, MSG_GETCURRENT).Value(), 0);
    // In TWAIN a transfer count of -1 stands for as many pages as there are.
    EXPECT_EQ(manager.GetCapability(CAP_XFERCOUNT, MSG_GETCURRENT).Value(), -1);
    ExpectNear(Frame(manager, MSG_GET), {0, 0, kBedInches, kBedInches});
}

TEST(NegotiationTest, CapabilitiesAnswerFromTheBackendsOptions) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);

    const auto resolution = manager.GetCapability(ICAP_XRESOLUTION, MSG_GET);
    ASSERT_EQ(resolution.conType, TWON_RANGE);
    const TW_RANGE range = resolution.Range();
    EXPECT_EQ(range.ItemType, TWTY_FIX32);
    // The range holds its numbers as raw 32-bit items, which mean nothing without their type;
    // FromItem turns them into numbers, here as 16.16 fixed point.
    EXPECT_EQ(twainport::FromItem(TWTY_FIX32, range.MinValue), 1);
    EXPECT_EQ(twainport::FromItem(TWTY_FIX32, range.MaxValue), 1200);
    EXPECT_EQ(twainport::FromItem(TWTY_FIX32, range.StepSize), 1);
    EXPECT_EQ(twainport::FromItem(TWTY_FIX32, range.CurrentValue), 300);

    const auto types = manager.GetCapability(ICAP_PIXELTYPE, MSG_GET);
    ASSERT_EQ(types.conType, TWON_ENUMERATION);
    EXPECT_EQ(types.Items(), (std::vector<double>{TWPT_BW, TWPT_GRAY, TWPT_RGB}));
    const auto units = manager.GetCapability(ICAP_UNITS, MSG_GET);
    EXPECT_EQ(units.Items(), (std::vector<double>{TWUN_INCHES, TWUN_CENTIMETERS, TWUN_PIXELS}));
    EXPECT_NEAR(manager.GetCapability(ICAP_PHYSICALWIDTH, MSG_GET).Value(), kBedInches, 0.001);
    EXPECT_EQ(manager.GetCapability(CAP_INDICATORS, MSG_GET).Value(), 1);

    // The test backend has no brightness, contrast, threshold or paper sensor.
    for (const TW_UINT16 absent :
         {ICAP_BRIGHTNESS, ICAP_CONTRAST, ICAP_THRESHOLD, CAP_FEEDERLOADED, ICAP_FILTER}) {
        SCOPED_TRACE(absent);
        const auto answer = manager.GetCapability(absent, MSG_GET);
        // An unsupported capability must fail without handing back a container, and the condition
        // code must say why. GetCapability leaves bytes empty when the source gave no block.
        EXPECT_EQ(answer.returnCode, TWRC_FAILURE);
        EXPECT_TRUE(answer.bytes.empty());
        EXPECT_EQ(manager.Condition(), TWCC_BADCAP);
    }
}

TEST(NegotiationTest, SetValuesAreReadBackAsTheSourceTookThem) {
    struct Case {
        const char* name;
        TW_UINT16 cap;
        TW_UINT16 itemType;
        double value;
        TW_UINT16 result;
        TW_UINT16 readCap;
        double read;
    };
    // The capability read back is often not the one set, to show what else the set changed.
    // Setting ICAP_XRESOLUTION to 5000 succeeds, is cut to the maximum of 1200, and is read
    // through ICAP_YRESOLUTION, so both axes share one resolution. Where the set is refused, the
    // value read is the default, which shows that a failed set changes nothing.
    const std::vector<Case> cases = {
        {"black and white is grey at depth 1", ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW, TWRC_SUCCESS,
         ICAP_BITDEPTH, 1},
        {"colour", ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB, TWRC_SUCCESS, ICAP_BITDEPTH, 24},
        {"a palette is not offered", ICAP_PIXELTYPE, TWTY_UINT16, TWPT_PALETTE, TWRC_FAILURE,
         ICAP_PIXELTYPE, TWPT_GRAY},
        {"black and white is vanilla", ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW, TWRC_SUCCESS,
         ICAP_PIXELFLAVOR, TWPF_VANILLA},
        {"the feeder", CAP_FEEDERENABLED, TWTY_BOOL, 1, TWRC_SUCCESS, CAP_FEEDERENABLED, 1},
        {"a resolution beyond the range", ICAP_XRESOLUTION, TWTY_FIX32, 5000, TWRC_SUCCESS,
         ICAP_YRESOLUTION, 1200},
        {"one page", CAP_XFERCOUNT, TWTY_INT16, 1, TWRC_SUCCESS, CAP_XFERCOUNT, 1},
        {"no pages", CAP_XFERCOUNT, TWTY_INT16, 0, TWRC_FAILURE, CAP_XFERCOUNT, -1},
        {"indicators off", CAP_INDICATORS, TWTY_BOOL, 0, TWRC_SUCCESS, CAP_INDICATORS, 0},
        {"unknown units", ICAP_UNITS, TWTY_UINT16, 3, TWRC_FAILURE, ICAP_UNITS, TWUN_INCHES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager and source for each case, so that no setting carries over and the refused
        // cases can expect the defaults.
        SaneManager manager;
        manager.OpenManagerAndSource(kSource);
        EXPECT_EQ(manager.SetCapability(c.cap, c.itemType, c.value), c.result);
        EXPECT_DOUBLE_EQ(manager.GetCapability(c.readCap, MSG_GETCURRENT).Value(), c.read);
    }
}

TEST(NegotiationTest, ResolutionAndLayoutFollowTheUnitsInForce) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);
    ASSERT_EQ(manager.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS), TWRC_SUCCESS);
    // With centimetres in force a resolution is in dots per centimetre: 157.48 * 2.54 = 399.9992,
    // which reads as 400 dpi within the tolerance once the units are inches again. The stored
    // resolution survives the change of units; only the number that expresses it differs.
    ASSERT_EQ(manager.SetCapability(ICAP_XRESOLUTION, TWTY_FIX32, 157.48), TWRC_SUCCESS);
    EXPECT_NEAR(manager.GetCapability(ICAP_XRESOLUTION, MSG_GETCURRENT).Value(), 157.48, 0.001);
    ASSERT_EQ(manager.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES), TWRC_SUCCESS);
    EXPECT_NEAR(manager.GetCapability(ICAP_XRESOLUTION, MSG_GETCURRENT).Value(), 400, 0.001);

    ASSERT_EQ(manager.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS), TWRC_SUCCESS);
    TW_IMAGELAYOUT layout{};
    // In centimetres these edges are 20, 30, 100 and 120 mm, whole millimetres that the backend
    // can keep without rounding.
    layout.Frame = {twainport::ToFix32(2), twainport::ToFix32(3), twainport::ToFix32(10),
                    twainport::ToFix32(12)};
    ASSERT_EQ(manager.Source(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_SUCCESS);
    ExpectNear(Frame(manager, MSG_GET), {2, 3, 10, 12});
    // The default frame is still the whole bed, 20 cm a side, although the current frame was just
    // made smaller; it too is given in the units in force.
    ExpectNear(Frame(manager, MSG_GETDEFAULT), {0, 0, 20, 20});

    // In pixels at 400 dpi, a frame beyond the bed is cut to it (the backend
    // keeps whole millimetres, so the bottom is 50 mm).
    ASSERT_EQ(manager.SetCapability(ICAP_UNITS, TWTY_UINT16, TWUN_PIXELS), TWRC_SUCCESS);
    // The 400 dpi come from the resolution set above. The right edge of 8000 pixels would be 20
    // inches, or 508 mm, and is cut to the bed's 200 mm, about 3149.6 pixels; the bottom of about
    // 787.4 pixels is within the bed and stays.
    layout.Frame = {twainport::ToFix32(0), twainport::ToFix32(0), twainport::ToFix32(8000),
                    twainport::ToFix32(50 / 25.4 * 400)};
    ASSERT_EQ(manager.Source(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_SUCCESS);
    ExpectNear(Frame(manager, MSG_GET), {0, 0, 200 / 25.4 * 400, 50 / 25.4 * 400});
}

TEST(NegotiationTest, ASetThatCarriesNoOneValueIsRefused) {
    SaneManager manager;
    manager.OpenManagerAndSource(kSource);
    // Three bytes can't hold a one-value container, which needs a 16-bit type and a 32-bit item.
    // Both blocks belong to this scope and outlive the loop; the cases only borrow their handles.
    platform::UniqueGlobalBlock shortBlock(GlobalBlockAlloc(3));
    // Its single item, TWPT_BW, would be accepted in a one-value container, so the kind of
    // container alone is the reason for the refusal.
    platform::UniqueGlobalBlock enumeration(
        twainport::EnumerationBlock(TWTY_UINT16, {TWPT_BW}, 0, 0));
    struct Case {
        const char* name;
        TW_UINT16 conType;
        void* block;
    };
    for (const Case& c : {Case{"no container", TWON_ONEVALUE, nullptr},
                          Case{"a block too short", TWON_ONEVALUE, shortBlock.get()},
                          Case{"an enumeration", TWON_ENUMERATION, enumeration.get()}}) {
        SCOPED_TRACE(c.name);
        TW_CAPABILITY capability{ICAP_PIXELTYPE, c.conType, c.block};
        EXPECT_EQ(manager.Source(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability), TWRC_FAILURE);
        EXPECT_EQ(manager.Condition(), TWCC_BADVALUE);
    }
}

TEST(NegotiationTest, NegativeFixedPointValuesRoundToNearest) {
    struct Case {
        double value;
        TW_INT16 whole;
        TW_UINT16 frac;
    };
    for (const Case& c : {Case{-10, -10, 0}, Case{-9.5, -10, 32768}, Case{-0.00001, -1, 65535},
                          Case{300, 300, 0}, Case{157.48, 157, 31457}}) {
        SCOPED_TRACE(c.value);
        const TW_FIX32 fix = twainport::ToFix32(c.value);
        EXPECT_EQ(fix.Whole, c.whole);
        EXPECT_EQ(fix.Frac, c.frac);
        // Rounding to the nearest unit is off by half a unit at most, so one whole unit is a
        // sufficient margin.
        EXPECT_NEAR(FromFix32(fix), c.value, 1.0 / 65536);
    }
}

}  // namespace
