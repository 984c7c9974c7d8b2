/*
 * Checks how saved scan choices and the tested abilities of a source become the ordered settings
 * sent to that source. Density mapping, panel choice, pixel type, tones, resolution, area and
 * transfer flags are tested as plain functions, then the ordered list of calls, and last the calls
 * as a fake TWAIN manager receives them. State() builds a source that supports everything unless
 * bits say otherwise, and the Text() overloads turn results into short strings, so one comparison
 * covers values, order and omissions. Tests on the fake manager must reset and script it before
 * they open the source.
 */
#include "scanfront/scan_conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scanfront/fake_source_fixture.h"

namespace {

using scanfront::ConditionCall;
using scanfront::Conditions;
using scanfront::DensityPair;
using scanfront::PanelChoice;
using scanfront::ScanKind;
using scanfront::Setting;
using scanfront::Tone;
using scanfront::ToneSetting;
using twainport::TwainRange;
using twainport::TwainTestState;

constexpr int kBw = scanfront::kPanelBlackAndWhite;
constexpr int kGrey = scanfront::kPanelGrey;
constexpr int kColour = scanfront::kPanelColour;

// Ranges are written maximum, minimum, step. The expected values follow from shifting the density
// by 128, taking that many 256ths of the spread and dropping the fraction: -122 on 0..255 gives 6
// * 255 / 256 = 5.97, so 5, and 0 gives 127.5, so 127. On -100..100 the minimum is added
// afterwards.
TEST(MappedTest, MapsDensitiesOntoTheRangeInWholeSteps) {
    struct Case {
        const char* name;
        TwainRange range;
        int value;
        int expected;
    };
    const Case cases[] = {
        {"lowest density gives the minimum", {255, 0, 1}, -128, 0},
        {"middle density", {255, 0, 1}, 0, 127},
        {"highest density gives the maximum", {255, 0, 1}, 128, 255},
        {"worked example", {255, 0, 1}, -122, 5},
        {"raised to a whole step", {100, 0, 10}, 0, 50},
        {"step 10 raised to a whole step", {100, 0, 10}, -100, 10},
        {"negative range", {100, -100, 1}, -128, -100},
        {"negative range top", {100, -100, 1}, 128, 100},
        {"junk density is held to the range", {255, 0, 1}, 99999, 255},
        {"step 0 reads as 1", {255, 0, 0}, 0, 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanfront::mapped(c.range, c.value), c.expected) << c.name;
}

// An odd spread has two middles and an even one has one: 0..255 has its centre at 127.5, giving
// 128 and 127, while -100..100 gives 0 for both. The tone tests below rely on this difference of
// one to tell which middle was chosen. The all-zero range shows that a step and spread of 0 still
// give an answer.
TEST(MappedTest, MiddlesOfEvenAndOddSpreads) {
    EXPECT_EQ(scanfront::UpperMiddle({255, 0, 1}), 128);
    EXPECT_EQ(scanfront::LowerMiddle({255, 0, 1}), 127);
    EXPECT_EQ(scanfront::UpperMiddle({100, -100, 1}), 0);
    EXPECT_EQ(scanfront::LowerMiddle({100, -100, 1}), 0);
    EXPECT_EQ(scanfront::UpperMiddle({0, 0, 0}), 0);
}

// Follows one saved choice through three steps: ImmediateChoice settles type and preset, PairIndex
// picks the density pair, and RequestedPixelType gives the pixel type to ask for. Black and white
// uses its preset as the pair index, 0 to 6, while grey and colour have the fixed pairs 7 and 8.
TEST(PanelChoiceTest, ImmediateChoiceAndItsPixelRequest) {
    struct Case {
        const char* name;
        int savedPreset;
        int savedType;
        // In these cases 2 means that pages are delivered as scanned and 0 that they are
        // binarised. Binarising turns a saved grey or colour type into black and white with preset
        // 6, which is then requested as grey (2), so that there are tones left to binarise.
        unsigned scanType;
        int type;
        int pair;
        // The requested values are 1 for black and white, 2 for grey and 8 for colour. These are
        // the library's own numbers, not the ones the TWAIN manager sees; the fake source test
        // further down shows the translation.
        int requested;
    };
    const Case cases[] = {
        {"black and white newspaper", 0, 0, 0, kBw, 0, 1},
        {"black and white laser", 4, 0, 2, kBw, 4, 1},
        {"user preset scans grey", 5, 0, 0, kBw, 5, 2},
        {"automatic scans grey", 6, 0, 0, kBw, 6, 2},
        {"grey kept when delivered as scanned", 2, 1, 2, kGrey, 7, 2},
        {"colour kept when delivered as scanned", 2, 2, 2, kColour, 8, 8},
        {"grey binarised is automatic black and white", 2, 1, 0, kBw, 6, 2},
        {"colour binarised is automatic black and white", 0, 2, 0, kBw, 6, 2},
        {"junk preset reads as automatic", 99, 0, 0, kBw, 6, 2},
        {"negative preset reads as automatic", -3, 0, 0, kBw, 6, 2},
        {"junk scan type reads as black and white", 1, 7, 2, kBw, 1, 1},
    };
    for (const Case& c : cases) {
        const PanelChoice choice =
            scanfront::ImmediateChoice(c.savedPreset, c.savedType, c.scanType);
        EXPECT_EQ(choice.type, c.type) << c.name;
        EXPECT_EQ(scanfront::PairIndex(choice), c.pair) << c.name;
        EXPECT_EQ(scanfront::RequestedPixelType(choice), c.requested) << c.name;
    }
}

// A source that supports everything: each bit that is set takes an ability away or changes how a
// tone is set, so zero flags are the plain case. The ranges must be filled in here because a
// zeroed range has step 0, which ToneSettings treats as a tone that can't be mapped.
TwainTestState State(std::uint32_t flags4 = 0, std::uint32_t pixelTypes = 0) {
    TwainTestState state{};
    state.flags4 = flags4;
    // The bits have the same values as the pixel types: 0x1 is black and white, 0x2 grey and 0x8
    // colour.
    state.unsupportedPixelTypes = pixelTypes;
    state.brightness = {255, 0, 1};
    state.threshold = {255, 0, 1};
    state.contrast = {100, -100, 1};
    return state;
}

// The requested type is only a wish. A source without grey forces black and white even when colour
// is asked for, and otherwise grey stands in for a type that can't be used. A prescan ignores the
// request and tries colour, then grey, then black and white, which is why a request of 1 gives 8.
TEST(PixelTypeTest, WhatTheSourceAllowsDecides) {
    struct Case {
        const char* name;
        ScanKind kind;
        // Here 0x4 means that brightness is unsupported and 0x10 that threshold is. An immediate
        // scan keeps black and white while one of the two is left and gives it up only at 0x14;
        // the dialog and interval cases give it up when one is missing.
        std::uint32_t flags4;
        std::uint32_t pixelTypes;
        int requested;
        int expected;
    };
    const Case cases[] = {
        {"black and white", ScanKind::Immediate, 0, 0, 1, 1},
        {"grey", ScanKind::Immediate, 0, 0, 2, 2},
        {"colour", ScanKind::Immediate, 0, 0, 8, 8},
        {"grey unsupported forces black and white", ScanKind::Immediate, 0, 0x2, 8, 1},
        {"black and white unsupported scans grey", ScanKind::Immediate, 0, 0x1, 1, 2},
        {"colour unsupported scans grey", ScanKind::Dialog, 0, 0x8, 8, 2},
        {"immediate keeps black and white without threshold", ScanKind::Immediate, 0x10, 0, 1, 1},
        {"immediate keeps black and white without brightness", ScanKind::Immediate, 0x4, 0, 1, 1},
        {"immediate refuses it without both", ScanKind::Immediate, 0x14, 0, 1, 2},
        {"dialog refuses it without threshold", ScanKind::Dialog, 0x10, 0, 1, 2},
        {"interval refuses it without brightness", ScanKind::Interval, 0x4, 0, 1, 2},
        {"prescan scans colour", ScanKind::Prescan, 0, 0, 1, 8},
        {"prescan without colour scans grey", ScanKind::Prescan, 0, 0x8, 8, 2},
        {"prescan without grey scans black and white", ScanKind::Prescan, 0, 0xA, 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanfront::PixelTypeInUse(State(c.flags4, c.pixelTypes), c.kind, c.requested),
                  c.expected)
            << c.name;
    }
}

// Writes the settings in the order they are returned, such as "B63 T127 C50". A tone that is left
// out has no letter at all, so a missing setting can't be mistaken for one with the value 0.
std::string Text(const std::vector<ToneSetting>& settings) {
    std::string text;
    for (const ToneSetting& setting : settings) {
        if (!text.empty()) text += ' ';
        text += setting.tone == Tone::Brightness  ? "B"
                : setting.tone == Tone::Threshold ? "T"
                                                  : "C";
        text += std::to_string(setting.value);
    }
    return text;
}

// Grey and colour put the first density on brightness, black and white puts it on threshold, and
// the other of the two tones gets a middle value. The second density goes to contrast.
TEST(ToneSettingsTest, BrightnessThresholdAndContrastPerKind) {
    // Brightness and threshold 0..255 (middles 128 and 127), contrast
    // -100..100 (middles 0); density -64 maps to 63, contrast 64 to 50.
    const DensityPair pair{-64, 64};
    struct Case {
        const char* name;
        ScanKind kind;
        int type;
        // Type is what the user chose and pixelType what the source will scan, and both matter.
        // Black and white scanned as grey (kBw with 2) yields no tone settings unless the source
        // asks for middles with 0x400 or, outside the prescan, lacks threshold (0x10); then it
        // gets T127 B127 C0 whatever the densities are.
        int pixelType;
        std::uint32_t flags4;
        std::string expected;
    };
    const Case cases[] = {
        {"grey maps brightness", ScanKind::Immediate, kGrey, 2, 0, "B63 T127 C50"},
        {"colour maps brightness in the prescan", ScanKind::Prescan, kColour, 8, 0, "B63 T127 C50"},
        {"grey without brightness takes the middles", ScanKind::Dialog, kGrey, 2, 0x4,
         "T128 B128 C50"},
        {"grey without contrast", ScanKind::Interval, kGrey, 2, 0x8, "B63 T127"},
        {"brightness negated", ScanKind::Immediate, kGrey, 2, 0x10000, "B191 T127 C50"},
        {"contrast negated", ScanKind::Immediate, kColour, 8, 0x20000, "B63 T127 C-50"},
        {"black and white maps threshold", ScanKind::Immediate, kBw, 1, 0, "T63 B128 C50"},
        {"threshold negated", ScanKind::Dialog, kBw, 1, 0x40000, "T191 B128 C50"},
        {"immediate without threshold maps brightness", ScanKind::Immediate, kBw, 1, 0x10,
         "B63 T128 C50"},
        {"dialog without threshold maps brightness", ScanKind::Dialog, kBw, 1, 0x10,
         "B63 T128 C50"},
        {"interval without threshold: lower middle", ScanKind::Interval, kBw, 1, 0x10,
         "B63 T127 C50"},
        {"prescan without threshold: lower middle", ScanKind::Prescan, kBw, 1, 0x10,
         "B63 T127 C50"},
        {"immediate without either takes the middles", ScanKind::Immediate, kBw, 1, 0x14,
         "T128 B128 C50"},
        {"dialog without either sets only contrast", ScanKind::Dialog, kBw, 1, 0x14, "C50"},
        {"automatic scans grey and leaves the source alone", ScanKind::Immediate, kBw, 2, 0, ""},
        {"grey for black and white with middles asked", ScanKind::Immediate, kBw, 2, 0x400,
         "T127 B127 C0"},
        {"grey for black and white without threshold", ScanKind::Dialog, kBw, 2, 0x10,
         "T127 B127 C0"},
        {"prescan counts only the middles bit", ScanKind::Prescan, kBw, 2, 0x10, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(scanfront::ToneSettings(State(c.flags4), c.kind, c.type, c.pixelType, pair)),
                  c.expected)
            << c.name;
    }
}

// ToneSettings treats a step of 0 as if the tone were unsupported, although mapped() itself reads
// step 0 as 1. The results therefore match the 0x14 cases above with contrast removed as well: an
// immediate scan still sends the upper middles, and the dialog sends nothing for black and white.
TEST(ToneSettingsTest, StepZeroRangesAreNeverMapped) {
    TwainTestState state = State();
    state.brightness.step = 0;
    state.threshold.step = 0;
    state.contrast.step = 0;
    EXPECT_EQ(Text(scanfront::ToneSettings(state, ScanKind::Immediate, kBw, 1, {10, 10})),
              "T128 B128");
    EXPECT_EQ(Text(scanfront::ToneSettings(state, ScanKind::Dialog, kBw, 1, {10, 10})), "");
    EXPECT_EQ(Text(scanfront::ToneSettings(state, ScanKind::Immediate, kGrey, 2, {10, 10})),
              "T128 B128");
}

// A missing or zero resolution is replaced by 400 first, and only then are binarised pages raised
// to at least 300. That order explains why a saved 0 gives 400 and not 300 when binarised. There
// is no upper limit here, so 99999 passes unchanged.
TEST(ResolutionTest, ImmediateAndPrescanResolutions) {
    TwainTestState nearest{};
    // Bit n of the unsupported mask belongs to entry n of the nearest values: bit 0x1 with entry 0
    // for 100, 0x4 with entry 2 for 300 and 0x8 with entry 3 for 400. The replacement is used only
    // when the bit is set.
    nearest.unsupportedResolutions = 0x1 | 0x4 | 0x8;
    nearest.nearestResolutions[0] = 150;
    nearest.nearestResolutions[2] = 320;
    nearest.nearestResolutions[3] = 480;
    const TwainTestState plain{};
    struct Case {
        const char* name;
        std::optional<int> saved;
        // A reference, so the state objects must be declared before the table and outlive it.
        const TwainTestState& state;
        unsigned scanType;
        int expected;
    };
    const Case cases[] = {
        {"saved resolution", 200, plain, 2, 200},
        {"missing reads 400", std::nullopt, plain, 2, 400},
        {"missing reads the source's 400-class value", std::nullopt, nearest, 2, 480},
        {"binarised pages need 300", 200, plain, 0, 300},
        {"binarised pages take the source's 300-class value", 150, nearest, 0, 320},
        {"0 counts as missing", 0, plain, 0, 400},
        {"huge value passes to the source", 99999, plain, 0, 99999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanfront::ImmediateResolution(c.saved, c.state, c.scanType), c.expected)
            << c.name;

    EXPECT_EQ(scanfront::PrescanResolution(plain), 100);
    EXPECT_EQ(scanfront::PrescanResolution(nearest), 150);
    // With no nearest values recorded, zero can't serve as a replacement and the prescan moves on
    // to a higher resolution: all four bits lead to 600, while the first two alone stop at 300.
    TwainTestState none{};
    none.unsupportedResolutions = 0x1 | 0x2 | 0x4 | 0x8;
    EXPECT_EQ(scanfront::PrescanResolution(none), 600);
    none.unsupportedResolutions = 0x1 | 0x2;
    EXPECT_EQ(scanfront::PrescanResolution(none), 300);
}

// Compares field by field, so that a failing case can print the rectangle it got.
bool Same(const TwainPortRect& a, const TwainPortRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each edge is multiplied by the scan area's size and divided by the preview's size, and fractions
// are dropped. In the first case the right edge is 100 * 2090 / 200 = 1045 and the bottom edge 150
// * 2950 / 300 = 1475. A missing or empty rectangle on either side gives the whole area, which
// also avoids dividing by zero.
TEST(ScaledAreaTest, SavedRectangleScaledOntoTheScanArea) {
    using scanfront::PreviewRect;
    const TwainPortRect area{0, 0, 2090, 2950};
    struct Case {
        const char* name;
        // PreviewRect lists both horizontal edges first, unlike TwainPortRect, so the numbers in a
        // row can't be copied from one column to the other. In the second case left is 50 * 2090 /
        // 200 = 522.5, so 522; taking off the preview's left edge of 10 first would give 418.
        std::optional<PreviewRect> saved;  // left, right, top, bottom
        std::optional<PreviewRect> preview;
        TwainPortRect expected;  // left, top, right, bottom
    };
    const Case cases[] = {
        {"half of the preview",
         PreviewRect{0, 100, 0, 150},
         PreviewRect{0, 200, 0, 300},
         {0, 0, 1045, 1475}},
        {"not offset by the preview's own corner",
         PreviewRect{50, 150, 30, 90},
         PreviewRect{10, 210, 10, 310},
         {522, 295, 1567, 885}},
        {"no saved rectangle", std::nullopt, PreviewRect{0, 200, 0, 300}, area},
        {"no preview", PreviewRect{0, 100, 0, 150}, std::nullopt, area},
        {"empty saved rectangle", PreviewRect{10, 10, 10, 50}, PreviewRect{0, 200, 0, 300}, area},
        {"preview of zero width", PreviewRect{0, 100, 0, 150}, PreviewRect{5, 5, 0, 300}, area},
        {"preview of zero height", PreviewRect{0, 100, 0, 150}, PreviewRect{0, 200, 7, 7}, area},
        {"huge values are held to the integers",
         PreviewRect{0, 2000000000, 0, 2000000000},
         PreviewRect{0, 1, 0, 1},
         {0, 0, 2147483647, 2147483647}},
    };
    for (const Case& c : cases) {
        // The product must be formed in a type wider than int: 2000000000 * 2090 is far beyond its
        // limit, and the last case expects the result to stop at 2147483647 instead of wrapping
        // round.
        const TwainPortRect got = scanfront::ScaledArea(area, c.saved, c.preview);
        EXPECT_TRUE(Same(got, c.expected)) << c.name << ": " << got.left << "," << got.top << ","
                                           << got.right << "," << got.bottom;
    }
}

// The flags are built from pairs of which one bit is set. A native source has 0x4 in place of 0x8,
// option 0x40 puts 0x40 in place of 0x80, and a dialog without a parent has 0x20 in place of 0x10.
// So a plain dialog with a parent gives 0x80 + 0x10 + 0x8 + 0x2 = 0x9A.
TEST(TransferFlagsTest, FlagsPerKind) {
    TwainTestState native{};
    native.flags0 = 0x10;
    const TwainTestState plain{};
    struct Case {
        const char* name;
        const TwainTestState& state;
        ScanKind kind;
        int options;
        // The prescan rows pass true here and still expect 0x20, and their 0x40 stays set whatever
        // the options are: neither argument reaches the result.
        bool parent;
        unsigned expected;
    };
    const Case cases[] = {
        {"immediate", plain, ScanKind::Immediate, 0, true, 0x9A},
        {"immediate native bottom-up", native, ScanKind::Immediate, 0x40, true, 0x56},
        {"dialog with a parent", plain, ScanKind::Dialog, 0, true, 0x9A},
        {"dialog without a parent", plain, ScanKind::Dialog, 0x40, false, 0x6A},
        {"interval native", native, ScanKind::Interval, 0, false, 0xA6},
        {"prescan ignores the options", plain, ScanKind::Prescan, 0x40, true, 0x6A},
        {"prescan native", native, ScanKind::Prescan, 0, true, 0x66},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanfront::TransferFlags(c.state, c.kind, c.options, c.parent), c.expected)
            << c.name;
    // The source's own interface follows the same 0x80 or 0x40 choice from the options, and the
    // second argument adds 0x100 to either result.
    EXPECT_EQ(scanfront::SourceUiFlags(0, false), 0x95u);
    EXPECT_EQ(scanfront::SourceUiFlags(0x40, false), 0x55u);
    EXPECT_EQ(scanfront::SourceUiFlags(0, true), 0x195u);
    EXPECT_EQ(scanfront::SourceUiFlags(0x40, true), 0x155u);
}

// One word for each call, in call order, because the order is what the next test is about. Only
// the right and bottom edges of the area are written, so a wrong left or top edge would go
// unnoticed here.
std::string Text(const std::vector<ConditionCall>& calls) {
    std::string text;
    for (const ConditionCall& call : calls) {
        if (!text.empty()) text += ' ';
        // There is no default branch: a new Setting needs its own case, or it leaves nothing but a
        // stray space in the text.
        switch (call.setting) {
            case Setting::Resolution:
                text += "dpi" + std::to_string(call.value);
                break;
            case Setting::Layout:
                text += "area" + std::to_string(call.area.right) + "x" +
                        std::to_string(call.area.bottom);
                break;
            case Setting::Feeder:
                text += "adf" + std::to_string(call.value);
                break;
            case Setting::PixelType:
                text += "px" + std::to_string(call.value);
                break;
            case Setting::Brightness:
                text += "B" + std::to_string(call.value);
                break;
            case Setting::Threshold:
                text += "T" + std::to_string(call.value);
                break;
            case Setting::Contrast:
                text += "C" + std::to_string(call.value);
                break;
        }
    }
    return text;
}

// The usual order is resolution, area, feeder, pixel type, tones; a prescan sends pixel type and
// tones first. The dialog and interval cases send black and white twice in a row, which is
// expected and not a duplicate to remove.
TEST(ConditionCallsTest, OrderPerKind) {
    // The shared starting point, of which each case replaces only kind and type. The last field
    // asks for the feeder; the interval and prescan cases still expect adf0, so those kinds
    // override it.
    const Conditions base{ScanKind::Immediate, {kBw, 0}, {-64, 64}, 300, {0, 0, 2000, 3000}, true};
    struct Case {
        const char* name;
        ScanKind kind;
        int type;
        // Bit 0x10000 drops area and feeder from an immediate scan, but the prescan row sets it
        // too and still expects both. Bit 0x40 of flags4 drops the feeder alone.
        std::uint32_t flags0;
        std::uint32_t flags4;
        std::string expected;
    };
    const Case cases[] = {
        {"immediate", ScanKind::Immediate, kBw, 0, 0, "dpi300 area2000x3000 adf1 px1 T63 B128 C50"},
        {"immediate without feeder", ScanKind::Immediate, kBw, 0, 0x40,
         "dpi300 area2000x3000 px1 T63 B128 C50"},
        {"immediate without area and feeder", ScanKind::Immediate, kGrey, 0x10000, 0,
         "dpi300 px2 B63 T127 C50"},
        {"dialog sets black and white twice", ScanKind::Dialog, kBw, 0, 0,
         "dpi300 area2000x3000 adf1 px1 px1 T63 B128 C50"},
        {"dialog sets grey once", ScanKind::Dialog, kGrey, 0, 0,
         "dpi300 area2000x3000 adf1 px2 B63 T127 C50"},
        {"interval never feeds", ScanKind::Interval, kBw, 0, 0,
         "dpi300 area2000x3000 adf0 px1 px1 T63 B128 C50"},
        {"prescan sets the tones first", ScanKind::Prescan, kBw, 0x10000, 0,
         "px8 B63 T127 C50 dpi300 area2000x3000 adf0"},
    };
    for (const Case& c : cases) {
        TwainTestState state = State(c.flags4);
        state.flags0 = c.flags0;
        Conditions conditions = base;
        conditions.kind = c.kind;
        conditions.choice.type = c.type;
        EXPECT_EQ(Text(scanfront::ConditionCalls(state, conditions)), c.expected) << c.name;
    }
}

class ConditionsOnTheSourceTest : public scanfront_testing::FakeSourceTest {
protected:
    // A fresh manager with the source of that state open and its state the
    // library's current one.
    void OpenSource(const TwainTestState& state, bool paper) {
        // The reset comes first because it would wipe everything scripted after it. Opening and
        // testing need the source already added, and the test is what makes its state the
        // library's current one, on which the settings made later depend.
        FakeDsmReset();
        FakeDsmCapOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
        ScriptFeeder(paper);
        AddSource(state);
        TwainTestState current{};
        // A failed assertion leaves only this helper, not the test that called it, so the later
        // checks of that case still run and may fail as well.
        ASSERT_EQ(OpenTwain(owner(), state.sourceName), 1);
        ASSERT_EQ(TestTwain(nullptr, state.sourceName, &current, 2), 1);
    }
};

// The manager sees the immediate scan's settings in their order, as far as
// the library passes them on.
TEST_F(ConditionsOnTheSourceTest, ImmediateScanSetsTheConditionsInOrder) {
    struct Case {
        const char* name;
        std::uint32_t flags4;
        std::uint32_t pixelTypes;
        PanelChoice choice;
        std::string expected;
    };
    const Case cases[] = {
        {"black and white", 0, 0, {kBw, 0}, "dpi300 area adf1 px0 T63 B128 C50"},
        {"grey", 0, 0, {kGrey, 2}, "dpi300 area adf1 px1 B63 T127 C50"},
        {"colour", 0, 0, {kColour, 2}, "dpi300 area adf1 px2 B63 T127 C50"},
        {"automatic leaves the tones alone", 0, 0, {kBw, 6}, "dpi300 area adf1 px1"},
        {"colour scans black and white without grey",
         0,
         0x2,
         {kColour, 2},
         "dpi300 area adf1 px0 B63 T127 C50"},
        {"without feeder", 0x40, 0, {kBw, 0}, "dpi300 area px0 T63 B128 C50"},
        {"without threshold and brightness", 0x14, 0, {kBw, 0}, "dpi300 area adf1 px1 C0"},
    };
    // Numbers the source names, so that no case can pick up a state the library kept from the case
    // before.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwainTestState state =
            scanfront_testing::PlainState("Flatbed " + std::to_string(++index), c.flags4);
        state.unsupportedPixelTypes = c.pixelTypes;
        OpenSource(state, true);
        const Conditions conditions{ScanKind::Immediate, c.choice, {-64, 64}, 300,
                                    {0, 0, 2000, 3000},  true};
        // The return value reports the feeder: 1 after it was switched on, 0 when the list holds
        // no feeder call.
        const int feeder = scanfront::ApplyConditions(scanfront::ConditionCalls(state, conditions));
        EXPECT_EQ(SourceSettings(), c.expected);
        EXPECT_EQ(feeder, (c.flags4 & 0x40) != 0 ? 0 : 1);
        CloseTwain();
    }
}

// Only a feeder that reports no paper stops the scan; one that cannot tell
// is taken at its word.
TEST_F(ConditionsOnTheSourceTest, OnlyAFeederThatReportsNoPaperIsEmpty) {
    struct Case {
        const char* name;
        std::optional<bool> paper;
        bool empty;
    };
    const Case cases[] = {
        {"paper loaded", true, false},
        {"no paper", false, true},
        {"no paper sensor", std::nullopt, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSource(scanfront_testing::PlainState("Feeder " + std::to_string(++index)),
                   c.paper.value_or(false));
        // This must follow OpenSource, whose reset would remove the scripted failure. The feeder
        // was scripted as empty for this case, so a false result can come only from the failed
        // query and not from a paper reading.
        if (!c.paper) FakeDsmCapFail(CAP_FEEDERLOADED, MSG_GET);
        EXPECT_EQ(scanfront::FeederEmpty(), c.empty);
        CloseTwain();
    }
}

}  // namespace
