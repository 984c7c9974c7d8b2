/*
 * Runs the capability setters against a scripted TWAIN manager and checks both their answers and
 * the exact calls they send. A test usually reopens the connection for a clean log, scripts the
 * capabilities the source should have, calls a setter, and then reads the recorded sets back in
 * order. Scripted capabilities remember accepted values, so the setters' read-back works as with a
 * device; a queued return code instead answers a set without storing it, which imitates a source
 * that claims success and keeps its old value. Items are compared in their packed 32-bit form. The
 * last test stands apart and checks the fixed-point conversion alone.
 */
#include "twainport/capability_setters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/twainport/connection_fixture.h"
#include "twainport/capability_calls.h"
#include "twainport/image_layout.h"
#include "twainport/units_negotiation.h"

namespace {

using twainport::LayoutUnits;
using twainport_testing::FixItem;
using twainport_testing::OpenSourceTest;

// Adds nothing to its base; it gives these tests a suite name of their own.
class CapabilitySettersTest : public OpenSourceTest {};

using Setter = std::function<int(twainport::TwainConnection&)>;

struct NamedSetter {
    const char* name;
    Setter call;
    std::uint32_t unsupportedBit;  // flag word 4 bit that refuses it, 0: none
};

// Wraps setters with different parameters into one signature so that a loop can try them all. The
// numbers must lie inside the ranges that ScriptAnsweringSource offers, or the accepting pass
// would fail for the wrong reason.
std::vector<NamedSetter> Setters() {
    using namespace twainport;
    return {
        {"SetTwainDPI", [](auto& c) { return SetTwainDPI(c, 300); }, 0},
        {"SetTwainBrightness", [](auto& c) { return SetTwainBrightness(c, 10); }, 0x04},
        {"SetTwainContrast", [](auto& c) { return SetTwainContrast(c, 10); }, 0x08},
        {"SetTwainThreshold", [](auto& c) { return SetTwainThreshold(c, 128); }, 0x10},
        {"SetTwainColorType", [](auto& c) { return SetTwainColorType(c, 2); }, 0},
        {"SetTwainADF", [](auto& c) { return SetTwainADF(c, 1, 0); }, 0x40},
        {"SetFilter", [](auto& c) { return SetFilter(c); }, 0},
        {"SetLightSource", [](auto& c) { return SetLightSource(c); }, 0},
        {"SetAutoBright", [](auto& c) { return SetAutoBright(c); }, 0x200},
        {"SetTwainLayout",
         [](auto& c) {
             return SetTwainLayout(c, {0, 0, 2540, 2540});
         },
         0},
    };
}

// Every capability a setter might touch answers, so that only the refusal
// can keep it from sending.
void ScriptAnsweringSource() {
    // Inches are already in force, so the resolution and the layout need no change of units before
    // they are set.
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
    FakeDsmCapOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 0);
    for (const TW_UINT16 cap :
         {ICAP_XRESOLUTION, ICAP_YRESOLUTION, ICAP_BRIGHTNESS, ICAP_CONTRAST, ICAP_THRESHOLD}) {
        // From -1000 to 1000 in steps of 1, wide enough for the values in Setters, such as 300 dpi
        // and a threshold of 128.
        FakeDsmCapRange(cap, TWTY_FIX32, FixItem(-1000), FixItem(1000), FixItem(1), FixItem(0));
    }
}

TEST_F(CapabilitySettersTest, ASetterSendsNothingWhileTheStateNamesAnotherSourceOrRefusesIt) {
    for (const NamedSetter& setter : Setters()) {
        SCOPED_TRACE(setter.name);
        Reopen();
        ScriptAnsweringSource();
        // The control for the two refusals below: with the same script the setter succeeds, so a
        // later 0 comes from the state and not from the source.
        EXPECT_EQ(setter.call(*connection_), 1) << "the open source's own state lets it through";

        Reopen();
        ScriptAnsweringSource();
        // The connection still has its source open; just the name in the state differs. That
        // mismatch alone must stop the setter.
        twainport::SetSourceName(twainport::CurrentTestState(), "Another scanner");
        // Counted after the reopening and scripting, whose own calls must not be mistaken for the
        // setter's.
        const size_t before = FakeDsmCallCount();
        EXPECT_EQ(setter.call(*connection_), 0);
        EXPECT_EQ(FakeDsmCallCount(), before) << "nothing sent for another source's state";

        // Setters without a refusing bit are done after the name check.
        if (setter.unsupportedBit == 0) continue;
        Reopen();
        ScriptAnsweringSource();
        // Replaces the whole flag word, so this one bit is the sole reason for a refusal. For
        // SetTwainADF, for example, it is 0x40.
        twainport::CurrentTestState().flags4 = setter.unsupportedBit;
        const size_t beforeRefused = FakeDsmCallCount();
        EXPECT_EQ(setter.call(*connection_), 0);
        EXPECT_EQ(FakeDsmCallCount(), beforeRefused) << "nothing sent for an unsupported setting";
    }
}

TEST_F(CapabilitySettersTest, WithoutAnOpenSourceTheSettersAnswerZero) {
    twainport::CloseTwain(*connection_);
    // The name is cleared too, so the setters are tried with neither an open source nor a source
    // named in the state.
    twainport::SetSourceName(twainport::CurrentTestState(), "");
    for (const NamedSetter& setter : Setters()) {
        EXPECT_EQ(setter.call(*connection_), 0) << setter.name;
    }
    // Without a source the answer is 0, as for a missing feeder, and not the -1 that stands for a
    // missing paper sensor.
    EXPECT_EQ(twainport::GetOnPaperTwainADF(*connection_), 0);
}

// The function prefers inches (0), then centimetres (1), and keeps pixels (5) where nothing better
// is listed. It sets a unit only if that unit is listed and not yet in force.
TEST_F(CapabilitySettersTest, TheLayoutUnitsAreInchesElseCentimetresElsePixels) {
    struct Case {
        const char* name;
        std::vector<TW_UINT32> listed;  // empty: a one value of `current`
        TW_UINT32 current;
        bool unreadable;
        bool setFails;
        LayoutUnits expected;
        std::vector<TW_UINT32> set;  // the units set, in order
    };
    // In the refused case the list is {0, 1} with 1 in force: inches are tried, so a set of 0 is
    // recorded, the source refuses, and the result is the centimetres still in force. A one value
    // offers no choice, so nothing is set and the current unit is taken or, if it is neither of
    // the three, answered as None.
    const Case cases[] = {
        {"a list with inches gets them", {0, 1, 5}, 1, false, false, LayoutUnits::Inches, {0}},
        {"inches in force need no set", {0, 1}, 0, false, false, LayoutUnits::Inches, {}},
        {"a list without inches gets centimetres",
         {1, 5},
         5,
         false,
         false,
         LayoutUnits::Centimetres,
         {1}},
        {"a list of pixels only", {5}, 5, false, false, LayoutUnits::Pixels, {}},
        {"a refused set falls back to the units in force",
         {0, 1},
         1,
         false,
         true,
         LayoutUnits::Centimetres,
         {0}},
        {"a one value of centimetres", {}, 1, false, false, LayoutUnits::Centimetres, {}},
        {"a one value of pixels", {}, 5, false, false, LayoutUnits::Pixels, {}},
        {"a one value of other units", {}, 2, false, false, LayoutUnits::None, {}},
        {"unreadable units", {}, 0, true, false, LayoutUnits::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        if (c.listed.empty()) {
            FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, c.current);
        } else {
            // The enumeration wants the position of the current value, not the value itself: for
            // {1, 5} with 5 in force it is 1. A case must therefore list its current unit, or the
            // index would point past the end.
            const auto index = std::find(c.listed.begin(), c.listed.end(), c.current);
            FakeDsmCapEnumeration(ICAP_UNITS, TWTY_UINT16, c.listed.data(),
                                  static_cast<TW_UINT32>(c.listed.size()),
                                  static_cast<TW_UINT32>(index - c.listed.begin()));
        }
        // Comes after the scripting above, so the failure applies to a capability that is
        // otherwise complete.
        if (c.unreadable) FakeDsmCapFail(ICAP_UNITS, MSG_GET);
        if (c.setFails) FakeDsmCapFail(ICAP_UNITS, MSG_SET);
        EXPECT_EQ(twainport::NegotiateLayoutUnits(*connection_), c.expected);
        std::vector<TW_UINT32> set;
        // A refused set is recorded as well, which is how the fallback case can show that inches
        // were tried.
        for (const FakeDsmCall& call : SetsOf(ICAP_UNITS)) {
            EXPECT_EQ(call.itemType, TWTY_UINT16);
            set.push_back(call.item);
        }
        EXPECT_EQ(set, c.set);
        for (const FakeDsmCall& call : CallsOf(DAT_CAPABILITY, MSG_GET)) {
            EXPECT_EQ(call.conType, TWON_DONTCARE16) << "the units come in any container";
        }
    }
}

TEST_F(CapabilitySettersTest, TheResolutionIsSetInTheSourcesUnitsAndReadBack) {
    struct Case {
        const char* name;
        int units;  // -1: unreadable
        int dpi;
        // The value expected on the wire, in dots per unit of the source: 400 dpi over 2.54 is
        // 157.48 per centimetre.
        double sent;
        bool unitsSetToInches;
        bool resolutionsListed;  // only 100 and 200 taken
        int expected;
    };
    const Case cases[] = {
        {"inches", TWUN_INCHES, 300, 300, false, false, 1},
        {"centimetres: 400 dpi is 157.48 per cm", TWUN_CENTIMETERS, 400, 400 / 2.54, false, false,
         1},
        {"pixels are turned into inches", TWUN_PIXELS, 300, 300, true, false, 1},
        {"unreadable units take the value as it is", -1, 600, 600, false, false, 1},
        {"a resolution the source refuses", TWUN_INCHES, 300, 300, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        if (c.units >= 0) {
            // The order fixes the index chosen below: 0 for inches, 1 for centimetres, 2 for
            // pixels. All three are listed in each scripted case, yet centimetres in force are
            // kept; just pixels are exchanged for inches.
            const TW_UINT32 units[] = {TWUN_INCHES, TWUN_CENTIMETERS, TWUN_PIXELS};
            FakeDsmCapEnumeration(ICAP_UNITS, TWTY_UINT16, units, 3,
                                  c.units == TWUN_INCHES        ? 0
                                  : c.units == TWUN_CENTIMETERS ? 1
                                                                : 2);
        }
        for (const TW_UINT16 cap : {ICAP_XRESOLUTION, ICAP_YRESOLUTION}) {
            if (c.resolutionsListed) {
                // 300 is not in the list, so the source refuses the horizontal set and the
                // vertical one must not follow.
                const TW_UINT32 listed[] = {FixItem(100), FixItem(200)};
                FakeDsmCapEnumeration(cap, TWTY_FIX32, listed, 2, 0);
            } else {
                // The fine step of 0.01 lets a fraction such as 157.48 through. It starts at 100,
                // a value no case asks for, so a read-back cannot agree by chance.
                FakeDsmCapRange(cap, TWTY_FIX32, FixItem(1), FixItem(1200), FixItem(0.01),
                                FixItem(100));
            }
        }
        EXPECT_EQ(twainport::SetTwainDPI(*connection_, c.dpi), c.expected);
        EXPECT_EQ(SetsOf(ICAP_UNITS).size(), c.unitsSetToInches ? 1u : 0u);
        const auto x = SetsOf(ICAP_XRESOLUTION);
        // One attempt in each case, including the refused one: there is no second try with another
        // value.
        ASSERT_EQ(x.size(), 1u);
        EXPECT_EQ(x[0].itemType, TWTY_FIX32);
        // Compared as packed fixed point, so the expected double is rounded in the same way before
        // the two are compared.
        EXPECT_EQ(x[0].item, FixItem(c.sent));
        EXPECT_EQ(SetsOf(ICAP_YRESOLUTION).size(), c.expected == 1 ? 1u : 0u)
            << "the vertical one follows a confirmed horizontal one";
    }
    // A source that keeps whole dots per centimetre reads 157 for 157.48.
    Reopen();
    FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS);
    for (const TW_UINT16 cap : {ICAP_XRESOLUTION, ICAP_YRESOLUTION}) {
        // The current value is 157, and the queued success below leaves it there. The setter sends
        // 157.48, reads 157 and must still count that as confirmed.
        FakeDsmCapRange(cap, TWTY_FIX32, FixItem(1), FixItem(600), FixItem(1), FixItem(157));
        // Queued once per resolution, as the vertical one is set after the horizontal one has been
        // accepted.
        FakeDsmQueueReturn(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS);
    }
    EXPECT_EQ(twainport::SetTwainDPI(*connection_, 400), 1);
}

// Negative numbers are the delicate ones: the sign lives in the 16-bit whole part, so a wrong
// packing or a truncated read-back would show up as a different value.
TEST_F(CapabilitySettersTest, NegativeBrightnessAndContrastReadBackAsSet) {
    struct Case {
        const char* name;
        std::function<int(twainport::TwainConnection&, int)> set;
        TW_UINT16 cap;
    };
    const Case setters[] = {
        {"brightness", twainport::SetTwainBrightness, ICAP_BRIGHTNESS},
        {"contrast", twainport::SetTwainContrast, ICAP_CONTRAST},
        {"threshold", twainport::SetTwainThreshold, ICAP_THRESHOLD},
    };
    for (const Case& setter : setters) {
        for (const int value : {-1000, -10, -1, 0, 1, 50, 255}) {
            SCOPED_TRACE(std::string(setter.name) + " " + std::to_string(value));
            Reopen();
            // Starts at 0, so the other values are confirmed only if the set really reached the
            // source.
            FakeDsmCapRange(setter.cap, TWTY_FIX32, FixItem(-1000), FixItem(1000), FixItem(1),
                            FixItem(0));
            EXPECT_EQ(setter.set(*connection_, value), 1);
            const auto sets = SetsOf(setter.cap);
            ASSERT_EQ(sets.size(), 1u);
            // The whole part sits in the low 16 bits and the fraction in the high ones. For -10
            // that is 0xFFF6 with a fraction of 0; a borrow into the fraction would set high bits.
            const TW_UINT32 whole = static_cast<TW_UINT32>(value) & 0xFFFF;
            EXPECT_EQ(sets[0].item, whole) << "a whole number has no fraction";
        }
        // A source whose fixed point lies a hair above the negative value.
        SCOPED_TRACE(std::string(setter.name) + " answered as -9.99998");
        Reopen();
        // Whole part -10 and a fraction of 1/65536, which adds upwards: -10 + 0.000015 is about
        // -9.99998. Cutting the decimals off would give -9, so the read-back has to be rounded to
        // match -10.
        const TW_UINT32 hairAbove = (1u << 16) | (static_cast<TW_UINT32>(-10) & 0xFFFF);
        FakeDsmCapRange(setter.cap, TWTY_FIX32, FixItem(-100), FixItem(100), FixItem(1), hairAbove);
        // The queued success answers the set without storing -10, so the value read back stays the
        // one just above it.
        FakeDsmQueueReturn(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS);
        // The threshold setter also sets ICAP_BITDEPTHREDUCTION, so it uses up two answers. With a
        // single one, one of its sets would reach the script instead.
        if (setter.cap == ICAP_THRESHOLD)
            FakeDsmQueueReturn(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS);
        EXPECT_EQ(setter.set(*connection_, -10), 1);
    }
}

TEST_F(CapabilitySettersTest, AReadBackThatDiffersOrASetRefusedAnswersZero) {
    Reopen();
    FakeDsmCapRange(ICAP_BRIGHTNESS, TWTY_FIX32, FixItem(-100), FixItem(100), FixItem(1),
                    FixItem(0));
    // The source says it took the value but keeps the old one.
    FakeDsmQueueReturn(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS);
    // The set reports success, but the read-back is 0 and not 20. The setter trusts the value in
    // force over the return code.
    EXPECT_EQ(twainport::SetTwainBrightness(*connection_, 20), 0);

    FakeDsmCapFail(ICAP_CONTRAST, MSG_SET);
    EXPECT_EQ(twainport::SetTwainContrast(*connection_, 20), 0);

    // A list that holds the value takes it and reads it back.
    const TW_UINT32 listed[] = {FixItem(10), FixItem(20)};
    // The current value is 10, so the 1 for 20 proves a change, and 30 is refused because it is
    // not in the list.
    FakeDsmCapEnumeration(ICAP_THRESHOLD, TWTY_FIX32, listed, 2, 0);
    EXPECT_EQ(twainport::SetTwainThreshold(*connection_, 20), 1);
    EXPECT_EQ(twainport::SetTwainThreshold(*connection_, 30), 0);
    // Both threshold calls switch the reduction to thresholding, including the one whose value was
    // then refused.
    const auto reductions = SetsOf(ICAP_BITDEPTHREDUCTION);
    ASSERT_EQ(reductions.size(), 2u);
    EXPECT_EQ(reductions[0].item, TWBR_THRESHOLD);
}

TEST_F(CapabilitySettersTest, AColourTypeSetsItsPixelTypeAndBitDepth) {
    struct Case {
        // A single bit names a type. 3 combines two of them and 16 is beyond the four known ones,
        // so neither is taken.
        int colorType;
        int pixelType;  // -1: nothing sent
        // The bits of a whole pixel, so 24 for colour and not 8 for each channel.
        TW_UINT32 bitDepth;
    };
    const Case cases[] = {{1, TWPT_BW, 1},   {2, TWPT_GRAY, 8}, {4, TWPT_PALETTE, 8},
                          {8, TWPT_RGB, 24}, {0, -1, 0},        {3, -1, 0},
                          {16, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorType);
        Reopen();
        // The setter's 1 or 0 is compared with the truth of "something was to be sent".
        EXPECT_EQ(twainport::SetTwainColorType(*connection_, c.colorType), c.pixelType >= 0);
        const auto sets = Sets();
        if (c.pixelType < 0) {
            EXPECT_TRUE(sets.empty());
            continue;
        }
        // The pixel type goes first because the depths a source accepts depend on the pixel type
        // in force.
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[0].cap, ICAP_PIXELTYPE);
        EXPECT_EQ(sets[0].item, static_cast<TW_UINT32>(c.pixelType));
        EXPECT_EQ(sets[1].cap, ICAP_BITDEPTH);
        EXPECT_EQ(sets[1].item, c.bitDepth);
    }
    Reopen();
    // The answer follows the pixel type alone: it is 0 here even though the depth that is sent
    // afterwards is not refused.
    FakeDsmCapFail(ICAP_PIXELTYPE, MSG_SET);
    EXPECT_EQ(twainport::SetTwainColorType(*connection_, 8), 0);
    EXPECT_EQ(SetsOf(ICAP_BITDEPTH).size(), 1u) << "the depth is set all the same";
}

TEST_F(CapabilitySettersTest, SetTwainAdfReportsTheFeederStateInForce) {
    // None means that CAP_FEEDERENABLED is not scripted at all, unlike Off, where the source has a
    // feeder that is switched off.
    enum Feeder { None, Off, On };
    struct Case {
        const char* name;
        Feeder feeder;
        int on;
        int mode;
        // These answers are used up by the first sets, whatever the capability, and do not change
        // the stored value. Later sets go to the script.
        std::vector<TW_UINT16> queuedSets;  // answers of the first sets
        bool setsFail;
        int expected;
        std::vector<TW_UINT32> feederSets;
        int autoFeed;  // the value CAP_AUTOFEED is set to, -1: not set
    };
    // Switching on in mode 0 sets the feeder, reads it back, sets it again and then sets the
    // automatic feed. With a queued success and the feeder Off, the read-back is still 0, so it
    // ends after one set. With success then failure and the feeder On, the second refusal skips
    // the automatic feed but the answer stays 1. Switching off clears the automatic feed first, so
    // that set is seen even where the feeder then refuses.
    const Case cases[] = {
        {"no feeder, on", None, 1, 0, {}, false, 0, {}, -1},
        {"no feeder, off: off all the same", None, 0, 0, {}, false, 0, {}, -1},
        {"on, confirmed twice, with the automatic feed", Off, 1, 0, {}, false, 1, {1, 1}, 1},
        {"on in mode 1 stops after the first confirmation", Off, 1, 1, {}, false, 1, {1}, -1},
        {"another mode acts as mode 1", Off, 1, 7, {}, false, 1, {1}, -1},
        {"off", On, 0, 0, {}, false, 0, {0}, 0},
        {"a source that does not take the feeder", Off, 1, 0, {TWRC_SUCCESS}, false, 0, {1}, -1},
        {"a second set refused keeps the feeder on",
         On,
         1,
         0,
         {TWRC_SUCCESS, TWRC_FAILURE},
         false,
         1,
         {1, 1},
         -1},
        {"a feeder that cannot be switched off stays on", On, 0, 0, {}, true, 1, {0}, 0},
        {"a feeder that cannot be switched on stays off", Off, 1, 0, {}, true, 0, {1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        if (c.feeder != None) FakeDsmCapOneValue(CAP_FEEDERENABLED, TWTY_BOOL, c.feeder == On);
        // Fails just the sets: the feeder can still be read, and the answer is that reading, so a
        // failed "off" on a running feeder gives 1.
        if (c.setsFail) FakeDsmCapFail(CAP_FEEDERENABLED, MSG_SET);
        // CAP_AUTOFEED is set first when switching off, so the queue is
        // used only where the feeder is switched on.
        for (const TW_UINT16 rc : c.queuedSets)
            FakeDsmQueueReturn(DG_CONTROL, DAT_CAPABILITY, MSG_SET, rc);
        EXPECT_EQ(twainport::SetTwainADF(*connection_, c.on, c.mode), c.expected);
        // A queued answer leaves the call's item unrecorded.
        std::vector<TW_UINT32> feederSets;
        for (const FakeDsmCall& call : SetsOf(CAP_FEEDERENABLED))
            feederSets.push_back(call.item);
        // With queued answers the number of sets is all that can be compared, because their items
        // are not in the log.
        if (c.queuedSets.empty()) {
            EXPECT_EQ(feederSets, c.feederSets);
        } else {
            EXPECT_EQ(feederSets.size(), c.feederSets.size());
        }
        const auto autoFeed = SetsOf(CAP_AUTOFEED);
        if (c.autoFeed < 0) {
            // No automatic feed may be sent unless the feeder was confirmed twice or is being
            // switched off.
            EXPECT_TRUE(autoFeed.empty());
        } else {
            ASSERT_EQ(autoFeed.size(), 1u);
            EXPECT_EQ(autoFeed[0].item, static_cast<TW_UINT32>(c.autoFeed));
        }
    }
}

TEST_F(CapabilitySettersTest, PaperInTheFeederIsReportedWhereTheSourceCanTell) {
    struct Case {
        const char* name;
        bool feeder;
        bool enableFails;
        // -1 leaves the capability unscripted, so the source does not know it.
        int loaded;  // -1: no sensor, -2: a sensor answering an array
        int expected;
    };
    const Case cases[] = {
        {"paper loaded", true, false, 1, 1},
        {"no paper", true, false, 0, 0},
        {"no paper sensor", true, false, -1, -1},
        {"a sensor answering in an array", true, false, -2, -1},
        {"no feeder", false, false, 1, 0},
        {"a feeder that cannot be enabled", true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        // The paper is asked for whatever source the state names.
        twainport::SetSourceName(twainport::CurrentTestState(), "Another scanner");
        // The feeder starts switched off, so the query has to enable it before it can ask for
        // paper.
        if (c.feeder) FakeDsmCapOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 0);
        if (c.enableFails) FakeDsmCapFail(CAP_FEEDERENABLED, MSG_SET);
        // Scripted even where there is no usable feeder. Those cases must answer 0 although the
        // sensor would say 1, so the feeder is decided on first.
        if (c.loaded >= 0) FakeDsmCapOneValue(CAP_FEEDERLOADED, TWTY_BOOL, c.loaded);
        // The container as 16-bit words: the item type, a count of 1 as a low and a high word, and
        // one item that says "loaded". A reader that took any container would answer 1; the
        // expected -1 shows that an array does not count as an answer.
        const TW_UINT16 array[] = {TWTY_BOOL, 1, 0, 1};
        if (c.loaded == -2) FakeDsmCapRaw(CAP_FEEDERLOADED, TWON_ARRAY, array, sizeof array);
        EXPECT_EQ(twainport::GetOnPaperTwainADF(*connection_), c.expected);
        // Asking for paper has a lasting effect: the feeder was off before and is not switched
        // back.
        if (c.feeder && !c.enableFails) {
            EXPECT_EQ(twainport::GetCurrentCapability(*connection_, CAP_FEEDERENABLED), 1u)
                << "the feeder is left enabled";
        }
    }
}

// These setters take no value from the caller. Their answer is the result of the set itself, so
// nothing is scripted for a read-back.
TEST_F(CapabilitySettersTest, TheFixedSettingsSendTheirValuesAndAnswerTheSet) {
    struct Case {
        const char* name;
        Setter call;
        TW_UINT16 cap;
        TW_UINT16 itemType;
        TW_UINT32 item;
    };
    const Case cases[] = {
        {"filter none", twainport::SetFilter, ICAP_FILTER, TWTY_UINT16, TWFT_NONE},
        {"light source none", twainport::SetLightSource, ICAP_LIGHTSOURCE, TWTY_UINT16, TWLS_NONE},
        {"automatic brightness", twainport::SetAutoBright, ICAP_AUTOBRIGHT, TWTY_BOOL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        EXPECT_EQ(c.call(*connection_), 1);
        const auto sets = SetsOf(c.cap);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].itemType, c.itemType);
        EXPECT_EQ(sets[0].item, c.item);
        // The same connection is kept: the setter that just succeeded must answer 0 as soon as the
        // source refuses, without remembering the earlier success.
        FakeDsmCapFail(c.cap, MSG_SET);
        EXPECT_EQ(c.call(*connection_), 0);
    }
}

TEST_F(CapabilitySettersTest, TheRefusedColourTypesAreKeptForTheNativeTransfer) {
    twainport::SetSourceName(twainport::CurrentTestState(), "Another scanner");
    // The mask is 2 and 8 together. It is stored as given and returned, even though the state
    // names another source, which would stop the setters that talk to the device.
    EXPECT_EQ(twainport::SetBanColorType(*connection_, 0x0A), 0x0A);
    EXPECT_EQ(connection_->refusedTypes, 0x0Au);
    // The mask is kept on the connection; the source itself is told nothing.
    EXPECT_TRUE(Sets().empty());
}

// A number beyond the fixed-point range, such as a resolution of 99999 read
// from a settings file, is held to the range instead of overflowing.
TEST(FixedPointTest, NumbersBeyondTheRangeAreHeldToIt) {
    struct Case {
        const char* name;
        double value;
        // The number is the whole part plus frac / 65536, and the fraction is never negative.
        TW_INT16 whole;
        TW_UINT16 frac;
    };
    // One half is 0x8000 of 0x10000. The largest number is 32767 with a full fraction, but the
    // smallest is -32768 with a fraction of 0, because a fraction would move it up towards zero.
    const Case cases[] = {
        {"whole number", 300, 300, 0},    {"negative", -10, -10, 0},
        {"half", 0.5, 0, 0x8000},         {"too large", 99999, 32767, 0xFFFF},
        {"too small", -99999, -32768, 0},
    };
    for (const Case& c : cases) {
        const TW_FIX32 fix = twainport::ToFix32(c.value);
        EXPECT_EQ(fix.Whole, c.whole) << c.name;
        EXPECT_EQ(fix.Frac, c.frac) << c.name;
    }
}

}  // namespace
