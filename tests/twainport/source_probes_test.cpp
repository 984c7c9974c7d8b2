/*
 * Scripts capabilities into the fake source in every container a probe may meet and checks what
 * the probes make of them. ProbeResolutions, ProbePixelTypes and ProbeAdjustment each ask the open
 * source and answer with a mask of what it does not support, so 0 is the best answer. A capability
 * that cannot be read, or that comes in an unfit container, counts as unsupported and is no error.
 * Each case begins with Reopen, so that capabilities scripted for one case do not reach the next.
 */
#include "twainport/source_probes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "tests/twainport/connection_fixture.h"
#include "twainport/capability_probes.h"

namespace {

using twainport_testing::FixItem;
using twainport_testing::OpenSourceTest;

class SourceProbesTest : public OpenSourceTest {};

using Nearest = std::array<std::int32_t, 8>;

// An enumeration of fixed-point resolutions that claims more items than
// its bytes hold.
std::vector<std::uint8_t> OverlongEnumeration() {
    TW_ENUMERATION head{TWTY_FIX32, 1000, 0, 0, {}};
    // Room for the header and two items, while the header claims 1000. The size is counted from
    // the offset of ItemList because the structure itself declares only a token item there.
    std::vector<std::uint8_t> bytes(offsetof(TW_ENUMERATION, ItemList) + 2 * 4);
    std::memcpy(bytes.data(), &head, offsetof(TW_ENUMERATION, ItemList));
    const TW_UINT32 items[] = {FixItem(300), FixItem(600)};
    std::memcpy(bytes.data() + offsetof(TW_ENUMERATION, ItemList), items, sizeof items);
    return bytes;
}

TEST_F(SourceProbesTest, TheResolutionProbeFindsTheStandardResolutionsTheSourceReaches) {
    enum Kind { Range, List, Single, Unreadable, Overlong, Array };
    struct Case {
        const char* name;
        Kind kind;
        std::vector<double> y;  // range: minimum, maximum, step; list or single: the values
        std::vector<double> x;  // a horizontal range narrowing the vertical one
        // Bits 0 to 7 stand for 100 to 800 dpi and are set where the source cannot reach that
        // value. In steps of 75 from 75 only 300 and 600 are met, so bits 2 and 5 are clear and
        // the mask is 0xDB. The narrowed case also carries 0x1000 and the single values 0x3000.
        std::uint32_t unsupported;
        // Held as maximum, minimum, step, unlike y, which starts with the minimum. When both axes
        // are ranges it is their common part: 50 to 1200 and 100 to 600 give 100 to 600, here with
        // the coarser step of 2. Lists and single values leave it at zero.
        twainport::TwainRange range;
        // For each standard value, the lowest resolution of the source that is not below it: in
        // steps of 75, 100 becomes 150 and 400 becomes 450. Above the maximum it is 0. A single
        // value that is no standard one, such as 250, fills all eight places instead.
        Nearest nearest;
    };
    const Case cases[] = {
        {"a range of every dot",
         Range,
         {50, 1200, 1},
         {},
         0,
         {1200, 50, 1},
         {100, 200, 300, 400, 500, 600, 700, 800}},
        {"a range in steps of 75",
         Range,
         {75, 600, 75},
         {},
         0xDB,
         {600, 75, 75},
         {150, 225, 300, 450, 525, 600, 0, 0}},
        {"a step of 0 is continuous",
         Range,
         {60, 720, 0},
         {},
         0x80,
         {720, 60, 0},
         {100, 200, 300, 400, 500, 600, 700, 0}},
        {"the horizontal range narrows it",
         Range,
         {50, 1200, 1},
         {100, 600, 2},
         0x1000 | 0xC0,
         {600, 100, 2},
         {100, 200, 300, 400, 500, 600, 0, 0}},
        {"a list",
         List,
         {75, 150, 300, 600, 1200},
         {},
         0xFF & ~0x24,
         {0, 0, 0},
         {150, 300, 300, 600, 600, 600, 1200, 1200}},
        {"a single resolution reached on the way",
         Single,
         {300},
         {},
         0x30FF & ~0x04,
         {0, 0, 0},
         {300, 300, 300, 0, 0, 0, 0, 0}},
        {"a single resolution reached nowhere",
         Single,
         {250},
         {},
         0x30FF,
         {0, 0, 0},
         {250, 250, 250, 250, 250, 250, 250, 250}},
        {"unreadable", Unreadable, {}, {}, 0xFF, {0, 0, 0}, {}},
        {"a list claiming more items than it holds", Overlong, {}, {}, 0xFF, {0, 0, 0}, {}},
        {"a container of the wrong kind", Array, {}, {}, 0xFF, {0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        std::vector<TW_UINT32> items;
        for (const double value : c.y)
            items.push_back(FixItem(value));
        switch (c.kind) {
            case Range:
                FakeDsmCapRange(ICAP_YRESOLUTION, TWTY_FIX32, items[0], items[1], items[2],
                                items[0]);
                break;
            case List:
                FakeDsmCapEnumeration(ICAP_YRESOLUTION, TWTY_FIX32, items.data(),
                                      static_cast<TW_UINT32>(items.size()), 0);
                break;
            case Single:
                FakeDsmCapOneValue(ICAP_YRESOLUTION, TWTY_FIX32, items[0]);
                break;
            // Nothing is scripted, so the source has no such capability to answer with.
            case Unreadable:
                break;
            case Overlong: {
                const auto bytes = OverlongEnumeration();
                FakeDsmCapRaw(ICAP_YRESOLUTION, TWON_ENUMERATION, bytes.data(), bytes.size());
                break;
            }
            case Array: {
                const TW_UINT32 bytes[] = {0x00070000, 0, 0};
                FakeDsmCapRaw(ICAP_YRESOLUTION, TWON_ARRAY, bytes, sizeof bytes);
                break;
            }
        }
        // In the other cases the horizontal resolution stays unscripted, and the vertical one
        // alone decides.
        if (!c.x.empty()) {
            FakeDsmCapRange(ICAP_XRESOLUTION, TWTY_FIX32, FixItem(c.x[0]), FixItem(c.x[1]),
                            FixItem(c.x[2]), FixItem(c.x[0]));
        }
        twainport::TwainTestState state{};
        // A mark behind the eight results: the probe must clear this place too and not leave an
        // old value standing.
        state.nearestResolutions[9] = 99;
        EXPECT_EQ(twainport::ProbeResolutions(*connection_, state), c.unsupported);
        EXPECT_EQ(state.resolution.maximum, c.range.maximum);
        EXPECT_EQ(state.resolution.minimum, c.range.minimum);
        EXPECT_EQ(state.resolution.step, c.range.step);
        Nearest nearest;
        std::copy_n(state.nearestResolutions, 8, nearest.begin());
        EXPECT_EQ(nearest, c.nearest);
        EXPECT_EQ(state.nearestResolutions[9], 0);
        // Each request leaves the choice of container to the source, so a range, a list and a
        // single value can all be answered to the same question.
        for (const FakeDsmCall& call : CallsOf(DAT_CAPABILITY, MSG_GET)) {
            EXPECT_EQ(call.conType, TWON_DONTCARE16) << "a probe takes any container";
        }
    }
}

TEST_F(SourceProbesTest, ThePixelTypeProbeAnswersTheColourTypesNotListed) {
    struct Case {
        const char* name;
        std::vector<TW_UINT32> listed;  // empty: unreadable
        bool single;
        // The mask starts at 0xF and each listed type clears its bit: grey alone leaves 0xD, so
        // grey is 0x2, and black and white, grey and RGB together leave 0x4 for the palette. The
        // bits do not follow the TWPT numbers, where the palette is 3. A type outside the four,
        // such as 9, clears nothing.
        std::uint32_t unsupported;
    };
    const Case cases[] = {
        {"black and white, grey and colour", {TWPT_BW, TWPT_GRAY, TWPT_RGB}, false, 0x4},
        {"every type", {TWPT_RGB, TWPT_PALETTE, TWPT_GRAY, TWPT_BW}, false, 0},
        {"unknown types add nothing", {TWPT_GRAY, 9}, false, 0xD},
        {"one value of grey", {TWPT_GRAY}, true, 0xD},
        {"unreadable", {}, false, 0xF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        if (c.single) {
            FakeDsmCapOneValue(ICAP_PIXELTYPE, TWTY_UINT16, c.listed[0]);
        } else if (!c.listed.empty()) {
            FakeDsmCapEnumeration(ICAP_PIXELTYPE, TWTY_UINT16, c.listed.data(),
                                  static_cast<TW_UINT32>(c.listed.size()), 0);
        }
        EXPECT_EQ(twainport::ProbePixelTypes(*connection_), c.unsupported);
    }
    Reopen();
    // Read as numbers, 0 to 2 would take in three of the types, yet a range is not accepted as a
    // list of them.
    FakeDsmCapRange(ICAP_PIXELTYPE, TWTY_UINT16, 0, 2, 1, 0);
    EXPECT_EQ(twainport::ProbePixelTypes(*connection_), 0xFu) << "a range lists nothing";
}

TEST_F(SourceProbesTest, OnlyARangeMakesAnAdjustmentSupported) {
    struct Case {
        const char* name;
        int kind;  // 0 range, 1 list, 2 one value, 3 unreadable
        // The probe hands back the bit it was given, here 0x04, when the adjustment is
        // unsupported, and 0 when it is supported. A caller can thus join the answers of several
        // probes into one mask.
        std::uint32_t answer;
        twainport::TwainRange range;
    };
    const Case cases[] = {
        {"a range", 0, 0, {100, -100, 2}},
        {"a list", 1, 0x04, {0, 0, 0}},
        {"a one value", 2, 0x04, {0, 0, 0}},
        {"unreadable", 3, 0x04, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        const TW_UINT32 listed[] = {FixItem(-50), FixItem(50)};
        if (c.kind == 0) {
            // The range is kept in whole numbers: a step of 2.5 comes out as 2, and the negative
            // minimum keeps its sign.
            FakeDsmCapRange(ICAP_BRIGHTNESS, TWTY_FIX32, FixItem(-100), FixItem(100), FixItem(2.5),
                            FixItem(0));
        }
        if (c.kind == 1) FakeDsmCapEnumeration(ICAP_BRIGHTNESS, TWTY_FIX32, listed, 2, 0);
        if (c.kind == 2) FakeDsmCapOneValue(ICAP_BRIGHTNESS, TWTY_FIX32, FixItem(7));
        // Starts with values no case expects, so that the zeros below prove the probe clears the
        // range even when it fails.
        twainport::TwainRange range{1, 2, 3};
        EXPECT_EQ(twainport::ProbeAdjustment(*connection_, ICAP_BRIGHTNESS, range, 0x04), c.answer);
        EXPECT_EQ(range.maximum, c.range.maximum);
        EXPECT_EQ(range.minimum, c.range.minimum);
        EXPECT_EQ(range.step, c.range.step);
    }
}

}  // namespace
