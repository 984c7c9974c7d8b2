/*
 * Works out which settings a scan needs and sends them to the TWAIN source. The panel choice
 * becomes a requested pixel type, which PixelTypeInUse adjusts to what the source supports; that
 * result and the density pair then decide the tone settings. ConditionCalls gathers these with
 * resolution, area and feeder into an ordered list, and ApplyConditions makes the calls in that
 * order. Keeping the plan apart from the calls lets two plans be compared without touching the
 * source.
 */
#include "scanfront/scan_conditions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/prompter.h"
#include "scanfront/scan_texts.h"

namespace scanfront {
namespace {

using twainport::TwainRange;
using twainport::TwainTestState;

constexpr int kDensityLimit = 128;

// The standard resolutions with their bit in word 12 and their entry in the
// state's table of the source's nearest resolutions.
struct StandardResolution {
    std::uint32_t unsupportedBit;
    int index;
    int dpi;
};
constexpr StandardResolution k100{0x1, 0, 100};
constexpr StandardResolution k200{0x2, 1, 200};
constexpr StandardResolution k300{0x4, 2, 300};
constexpr StandardResolution k400{0x8, 3, 400};
constexpr int kHighestPrescanResolution = 600;

// Whether the source's own nearest resolution stands in for the standard.
bool UsesNearest(const TwainTestState& state, const StandardResolution& standard) {
    return (state.unsupportedResolutions & standard.unsupportedBit) != 0;
}

// The standard resolution, or the source's nearest one when the standard is
// unsupported and the source has one.
int ClassResolution(const TwainTestState& state, const StandardResolution& standard) {
    // With 400 unsupported, a nearest value of 360 gives 360, while a nearest value of 0 means
    // none is known and gives 400.
    const int nearest = state.nearestResolutions[standard.index];
    return UsesNearest(state, standard) && nearest != 0 ? nearest : standard.dpi;
}

// Callers calculate in 64 bits and pass the result here, so a value outside the int range stops at
// the limit instead of wrapping.
int Clamped(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The value negated when the state's word 4 has the bit.
int Signed(const TwainTestState& state, std::uint32_t negateBit, int value) {
    // The sign changes before mapping, so a density of 20 lands where -20 otherwise would,
    // mirrored about the middle of the range.
    return (state.flags4 & negateBit) != 0 ? -value : value;
}

bool Has(std::uint32_t word, std::uint32_t bits) {
    return (word & bits) != 0;
}

// Whether the black-and-white pixel type is refused by word 4: the immediate
// scan only when the source has neither threshold nor brightness, the other
// scans when it lacks either.
bool RefusesBlackAndWhite(const TwainTestState& state, ScanKind kind) {
    // An immediate scan gets by with one of the two, since AddBlackAndWhiteTones can put the
    // density on either. For other scans a single missing one leads PixelTypeInUse to choose grey.
    constexpr std::uint32_t bits = twainport::kNoThreshold | twainport::kNoBrightness;
    if (kind == ScanKind::Immediate) return (state.flags4 & bits) == bits;
    return Has(state.flags4, bits);
}

void AddGreyOrColourTones(const TwainTestState& state, DensityPair pair,
                          std::vector<ToneSetting>& out) {
    // Density goes to brightness here. When brightness is missing or has a zero step, the pair's
    // density is dropped and both tones go to their middles.
    if (Has(state.flags4, twainport::kNoBrightness) || state.brightness.step == 0) {
        out.push_back({Tone::Threshold, UpperMiddle(state.threshold)});
        out.push_back({Tone::Brightness, UpperMiddle(state.brightness)});
        return;
    }
    out.push_back({Tone::Brightness,
                   mapped(state.brightness, Signed(state, kNegateBrightness, pair.density))});
    out.push_back({Tone::Threshold, LowerMiddle(state.threshold)});
}

void AddBlackAndWhiteTones(const TwainTestState& state, ScanKind kind, DensityPair pair,
                           std::vector<ToneSetting>& out) {
    // Density goes to the threshold if that is usable, otherwise to brightness, and the other tone
    // is set to a middle. With neither usable, an immediate scan still sets both middles and other
    // kinds add nothing here.
    if (!Has(state.flags4, twainport::kNoThreshold) && state.threshold.step != 0) {
        out.push_back({Tone::Threshold,
                       mapped(state.threshold, Signed(state, kNegateThreshold, pair.density))});
        out.push_back({Tone::Brightness, UpperMiddle(state.brightness)});
    } else if (!Has(state.flags4, twainport::kNoBrightness) && state.brightness.step != 0) {
        out.push_back({Tone::Brightness,
                       mapped(state.brightness, Signed(state, kNegateBrightness, pair.density))});
        // The two middles differ by one when the range's spread is odd, so this choice can change
        // the value sent.
        const bool upper = kind == ScanKind::Immediate || kind == ScanKind::Dialog;
        out.push_back(
            {Tone::Threshold, upper ? UpperMiddle(state.threshold) : LowerMiddle(state.threshold)});
    } else if (kind == ScanKind::Immediate) {
        out.push_back({Tone::Threshold, UpperMiddle(state.threshold)});
        out.push_back({Tone::Brightness, UpperMiddle(state.brightness)});
    }
}

// A grey scan for black and white sets the middles only where the source
// asks for them.
void AddGreyForBlackAndWhiteTones(const TwainTestState& state, ScanKind kind,
                                  std::vector<ToneSetting>& out) {
    // A prescan looks at kGreyMiddles alone; for other kinds a missing threshold is enough to ask
    // for the middles too.
    const std::uint32_t bits =
        kind == ScanKind::Prescan ? kGreyMiddles : kGreyMiddles | twainport::kNoThreshold;
    if (!Has(state.flags4, bits)) return;
    out.push_back({Tone::Threshold, LowerMiddle(state.threshold)});
    out.push_back({Tone::Brightness, LowerMiddle(state.brightness)});
    out.push_back({Tone::Contrast, LowerMiddle(state.contrast)});
}

ConditionCall Call(Setting setting, int value) {
    return ConditionCall{setting, value, {}};
}

// A layout call reads the area and the rest read the value. The result is whatever the source call
// returned.
int Apply(const ConditionCall& call) {
    switch (call.setting) {
        case Setting::Resolution:
            return SetTwainDPI(call.value);
        case Setting::Layout:
            return SetTwainLayout(call.area.left, call.area.top, call.area.right, call.area.bottom);
        case Setting::Feeder:
            return SetTwainADF(call.value, 0);
        case Setting::PixelType:
            return SetTwainColorType(call.value);
        case Setting::Brightness:
            return SetTwainBrightness(call.value);
        case Setting::Threshold:
            return SetTwainThreshold(call.value);
        case Setting::Contrast:
            return SetTwainContrast(call.value);
    }
    return 0;
}

}  // namespace

// Spreads -128..128 over the range and rounds up to a whole step above the minimum. For
// -1000..1000 in steps of 10, a value of 20 gives 148 * 2000 / 256 = 1156, which rounds up to 1160
// and yields 160. Values beyond the limits are clamped first, and a step of 0 counts as 1 to avoid
// dividing by zero.
int mapped(const TwainRange& range, int value) {
    const std::int64_t step = range.step != 0 ? range.step : 1;
    const std::int64_t v = std::clamp(value, -kDensityLimit, kDensityLimit);
    const std::int64_t spread = static_cast<std::int64_t>(range.maximum) - range.minimum;
    return Clamped(range.minimum + step * ((step + ((v + 128) * spread) / 256 - 1) / step));
}

// For 0..255 this gives 128, where LowerMiddle gives 127; for an even spread such as 0..100 both
// give 50.
int UpperMiddle(const TwainRange& range) {
    return Clamped(range.minimum +
                   (static_cast<std::int64_t>(range.maximum) - range.minimum + 1) / 2);
}

int LowerMiddle(const TwainRange& range) {
    return Clamped(range.minimum + (static_cast<std::int64_t>(range.maximum) - range.minimum) / 2);
}

// Grey and colour each have one fixed pair, so the preset matters for black and white alone.
int PairIndex(const PanelChoice& choice) {
    switch (choice.type) {
        case kPanelGrey:
            return kPresetGrey;
        case kPanelColour:
            return kPresetColour;
        case kPanelBlackAndWhite:
            break;
    }
    return choice.preset;
}

PanelChoice ImmediateChoice(int savedPreset, int savedScanType, unsigned scanType) {
    // A saved preset outside 0..kPresetAuto is replaced by kPresetAuto.
    const int preset = savedPreset >= 0 && savedPreset <= kPresetAuto ? savedPreset : kPresetAuto;
    if (savedScanType != 1 && savedScanType != 2) return {kPanelBlackAndWhite, preset};
    // A scan type of 0 overrides a saved grey or colour choice and drops its preset too. A saved
    // black-and-white choice has already returned with its preset, whatever the scan type.
    if (scanType == 0) return {kPanelBlackAndWhite, kPresetAuto};
    return {savedScanType, preset};
}

int RequestedPixelType(const PanelChoice& choice) {
    if (choice.type == kPanelColour) return kPixelRgb;
    // Black and white with kPresetUser or a higher preset is requested as grey, which sends
    // ToneSettings down its grey path for that panel type.
    if (choice.type == kPanelBlackAndWhite && choice.preset >= 0 && choice.preset < kPresetUser)
        return kPixelBlackAndWhite;
    return kPixelGrey;
}

int PixelTypeInUse(const TwainTestState& state, ScanKind kind, int requested) {
    const std::uint32_t unsupported = state.unsupportedPixelTypes;
    // The order of the tests matters: a source without grey gets black and white for any kind or
    // request, so the later branches can fall back on grey. A prescan then ignores the request and
    // prefers colour.
    if (Has(unsupported, kNoGreyPixels)) return kPixelBlackAndWhite;
    if (kind == ScanKind::Prescan) return Has(unsupported, kNoRgbPixels) ? kPixelGrey : kPixelRgb;
    if (requested == kPixelBlackAndWhite && !Has(unsupported, kNoBlackAndWhitePixels) &&
        !RefusesBlackAndWhite(state, kind))
        return kPixelBlackAndWhite;
    if (requested == kPixelRgb && !Has(unsupported, kNoRgbPixels)) return kPixelRgb;
    return kPixelGrey;
}

DensityPair CurrentPair(const TwainTestState& state, int index) {
    // Density and contrast alternate in the table, so pair 3 is entries 6 and 7. The check is on
    // the second entry so that both lie inside; any other index gives an empty pair.
    if (index < 0 || 2 * index + 1 >= twainport::kDensityValues) return {};
    return {state.currentDensities[2 * index], state.currentDensities[2 * index + 1]};
}

std::vector<ToneSetting> ToneSettings(const TwainTestState& state, ScanKind kind, int type,
                                      int pixelType, DensityPair pair) {
    std::vector<ToneSetting> out;
    const bool blackAndWhite = type == kPanelBlackAndWhite;
    // This path returns before the contrast step below because it sets contrast to a middle
    // itself, and a second setting would override that.
    if (blackAndWhite && pixelType == kPixelGrey) {
        AddGreyForBlackAndWhiteTones(state, kind, out);
        return out;
    }
    if (blackAndWhite && pixelType == kPixelBlackAndWhite) {
        AddBlackAndWhiteTones(state, kind, pair, out);
    } else {
        // A grey or colour choice comes here even when the source forces black-and-white pixels.
        AddGreyOrColourTones(state, pair, out);
    }
    if (!Has(state.flags4, twainport::kNoContrast) && state.contrast.step != 0) {
        out.push_back({Tone::Contrast,
                       mapped(state.contrast, Signed(state, kNegateContrast, pair.contrast))});
    }
    return out;
}

int ImmediateResolution(std::optional<int> saved, const TwainTestState& state, unsigned scanType) {
    // A missing, zero or negative saved value falls back to the 400 class. With scan type 0 a
    // saved 200 is then raised to the 300 class, while with other types it stays 200.
    const int dpi = saved && *saved > 0 ? *saved : ClassResolution(state, k400);
    if (scanType == 0 && dpi < k300.dpi) return ClassResolution(state, k300);
    return dpi;
}

int PrescanResolution(const TwainTestState& state) {
    // Takes the lowest usable resolution. If 100 is unsupported with a nearest value of 120 the
    // result is 120; with a nearest value of 0 the search moves on to 200.
    for (const StandardResolution& standard : {k100, k200, k300, k400}) {
        if (!UsesNearest(state, standard)) return standard.dpi;
        if (state.nearestResolutions[standard.index] != 0)
            return state.nearestResolutions[standard.index];
    }
    return kHighestPrescanResolution;
}

TwainPortRect ScaledArea(const TwainPortRect& scanArea, std::optional<PreviewRect> saved,
                         std::optional<PreviewRect> preview) {
    // Empty rectangles are turned away before the divisions by the preview's width and height.
    if (!saved || !preview || saved->IsEmpty() || preview->IsEmpty()) return scanArea;
    const std::int64_t width = static_cast<std::int64_t>(scanArea.right) - scanArea.left;
    const std::int64_t height = static_cast<std::int64_t>(scanArea.bottom) - scanArea.top;
    // Multiplying first keeps precision: for a scan width of 2500 and a preview width of 620, a
    // left edge of 155 gives 625, where dividing first would give 620.
    const auto across = [&](int value) { return Clamped(width * value / preview->width()); };
    const auto down = [&](int value) { return Clamped(height * value / preview->height()); };
    return {across(saved->left), down(saved->top), across(saved->right), down(saved->bottom)};
}

unsigned TransferFlags(const TwainTestState& state, ScanKind kind, int optionFlags,
                       bool hasParent) {
    const unsigned native = Has(state.flags0, twainport::kAlwaysNativeTransfer) ? 0x4 : 0x8;
    const unsigned order = (optionFlags & 0x40) != 0 ? 0x40 : 0x80;
    switch (kind) {
        case ScanKind::Immediate:
            // An immediate scan carries 0x10 whether or not there is a parent. With no option bit
            // and no forced native transfer the result is 0x9a.
            return 0x12 | native | order;
        case ScanKind::Dialog:
        case ScanKind::Interval:
            return 0x2 | native | order | (hasParent ? 0x10 : 0x20);
        case ScanKind::Prescan:
            break;
    }
    // A prescan has 0x40 and 0x20 built in, so the option flags and the parent do not affect it.
    return 0x62 | native;
}

unsigned SourceUiFlags(int optionFlags, bool onePage) {
    // The two bases differ just in 0x40 against 0x80, the same pair that TransferFlags chooses by
    // this option bit. One page without the option gives 0x195.
    return ((optionFlags & 0x40) != 0 ? 0x55u : 0x95u) | (onePage ? 0x100u : 0u);
}

// Compares the part that Apply uses, so a layout's value and another setting's area are ignored.
bool operator==(const ConditionCall& a, const ConditionCall& b) {
    if (a.setting != b.setting) return false;
    if (a.setting != Setting::Layout) return a.value == b.value;
    return a.area.left == b.area.left && a.area.top == b.area.top && a.area.right == b.area.right &&
           a.area.bottom == b.area.bottom;
}

std::vector<ConditionCall> ConditionCalls(const TwainTestState& state,
                                          const Conditions& conditions) {
    const ScanKind kind = conditions.kind;
    // The pixel type is settled once and shared, so the tone settings suit the type that is
    // actually sent.
    const int pixelType = PixelTypeInUse(state, kind, RequestedPixelType(conditions.choice));
    const std::vector<ToneSetting> tones =
        ToneSettings(state, kind, conditions.choice.type, pixelType, conditions.pair);
    // Interval scans and prescans still send a feeder call, with 0, so a feeder left on by an
    // earlier scan is switched off.
    const bool feederOn =
        conditions.feeder && (kind == ScanKind::Immediate || kind == ScanKind::Dialog);

    std::vector<ConditionCall> place;
    place.push_back(Call(Setting::Resolution, conditions.resolution));
    if (kind == ScanKind::Prescan || !Has(state.flags0, kNoAreaNorFeeder)) {
        place.push_back(ConditionCall{Setting::Layout, 0, conditions.area});
        if (!Has(state.flags4, twainport::kNoFeeder))
            place.push_back(Call(Setting::Feeder, feederOn ? 1 : 0));
    }
    std::vector<ConditionCall> tone;
    tone.push_back(Call(Setting::PixelType, pixelType));
    // These scans send the pixel type twice in a row with the same value, which may be grey if
    // black and white was refused.
    if ((kind == ScanKind::Dialog || kind == ScanKind::Interval) &&
        conditions.choice.type == kPanelBlackAndWhite)
        tone.push_back(Call(Setting::PixelType, pixelType));
    for (const ToneSetting& setting : tones) {
        const Setting which = setting.tone == Tone::Brightness  ? Setting::Brightness
                              : setting.tone == Tone::Threshold ? Setting::Threshold
                                                                : Setting::Contrast;
        tone.push_back(Call(which, setting.value));
    }

    // A prescan sends pixel type and tones before resolution and area; the other kinds do the
    // reverse. The two references name different vectors, so the insert never reads from the
    // vector it is growing.
    std::vector<ConditionCall>& first = kind == ScanKind::Prescan ? tone : place;
    std::vector<ConditionCall>& second = kind == ScanKind::Prescan ? place : tone;
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

int ApplyConditions(const std::vector<ConditionCall>& calls) {
    // A result other than the feeder's is dropped and does not stop the later calls. Without a
    // feeder call in the list the answer stays 0.
    int feederInForce = 0;
    for (const ConditionCall& call : calls) {
        const int result = Apply(call);
        if (call.setting == Setting::Feeder) feederInForce = result;
    }
    return feederInForce;
}

bool FeederEmpty() {
    // An answer other than 0, even a negative one, counts as not empty.
    return GetOnPaperTwainADF() == 0;
}

void ShowFeederEmptyMessage() {
    platform::Warn(kNoFeederPaperText, kScanCaption);
}

}  // namespace scanfront
