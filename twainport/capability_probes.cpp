/*
 * Reduces capability answers to bit masks of what a source lacks, without talking to the source.
 * ResolutionSupport clears the resolution fields of the state, hands the answer to the helper for
 * its container type, which collects supported bits and fills those fields, and then inverts the
 * bits. Pixel types are inverted the same way, while an adjustment counts as supported when it
 * comes as a range.
 */
#include "twainport/capability_probes.h"

#include <algorithm>
#include <cmath>

namespace twainport {
namespace {

// Index i stands for 100 * (i + 1) dpi both as a bit of the mask and as a slot of
// nearestResolutions, so the two must keep the same order.
constexpr int kStandardResolutions = 8;  // 100, 200, ..., 800

std::int32_t Truncated(const ContainerValues& values, TW_UINT32 item) {
    // Drops the fraction: 118.9 becomes 118, and a step of 0.5 becomes 0, which the range helpers
    // take as continuous.
    return static_cast<std::int32_t>(values.Number(item));
}

TwainRange RangeOf(const ContainerValues& values) {
    // TwainRange is filled by position: maximum, minimum, step.
    return {Truncated(values, values.maximum), Truncated(values, values.minimum),
            Truncated(values, values.step)};
}

// Within a range: whether r is a multiple of the step, and the smallest
// reachable value not below r.
bool RangeHas(const TwainRange& range, int r) {
    if (r < range.minimum || r > range.maximum) return false;
    return range.step <= 0 || r % range.step == 0;
}

std::int32_t RangeNearest(const TwainRange& range, int r) {
    if (range.step <= 0) return r;
    // Rounds the number of steps up: from 75 in steps of 75, r = 100 gives (25 + 74) / 75 = 1
    // step, so 150. It expects r at or above the minimum, which RangeSupport has checked.
    const int steps = (r - range.minimum + range.step - 1) / range.step;
    return range.minimum + range.step * steps;
}

std::uint32_t RangeSupport(TwainRange range, const std::optional<ContainerValues>& x,
                           TwainTestState& state) {
    // The two axes are narrowed to what they share: 50 to 1200 by 1 and 100 to 600 by 25 give 100
    // to 600 by 25. If the horizontal answer is missing or not a range, the vertical one decides
    // alone.
    if (x && x->conType == TWON_RANGE) {
        const TwainRange other = RangeOf(*x);
        range = {std::min(range.maximum, other.maximum), std::max(range.minimum, other.minimum),
                 std::max(range.step, other.step)};
    }
    state.resolution = range;
    std::uint32_t supported = 0;
    for (int i = 0; i < kStandardResolutions; ++i) {
        const int r = 100 * (i + 1);
        // A resolution outside the range keeps the nearest value of 0 set by ResolutionSupport.
        if (r < range.minimum || r > range.maximum) continue;
        if (RangeHas(range, r)) supported |= 1u << i;
        state.nearestResolutions[i] = RangeNearest(range, r);
    }
    // 75 and 150 dpi have a bit each but no slot among the nearest resolutions.
    if (RangeHas(range, 75)) supported |= kResolution75;
    if (RangeHas(range, 150)) supported |= kResolution150;
    return supported;
}

std::uint32_t ListSupport(const ContainerValues& list, TwainTestState& state) {
    std::vector<std::int32_t> listed;
    for (const TW_UINT32 item : list.items)
        listed.push_back(Truncated(list, item));
    const auto has = [&](int r) { return std::ranges::find(listed, r) != listed.end(); };
    std::uint32_t supported = 0;
    if (has(75)) supported |= kResolution75;
    if (has(150)) supported |= kResolution150;
    for (int i = 0; i < kStandardResolutions; ++i) {
        const int r = 100 * (i + 1);
        if (has(r)) {
            supported |= 1u << i;
            state.nearestResolutions[i] = r;
            continue;
        }
        for (const std::int32_t value : listed) {
            const std::int32_t best = state.nearestResolutions[i];
            // Takes the smallest listed value above r and below twice r, in whatever order the
            // list comes; 0 means none found yet. With 240 and 350 listed, 200 gets 240 and 300
            // gets 350, while 100 stays at 0 because 240 is not below 200.
            if (value > r && value < 2 * r && (best == 0 || value < best))
                state.nearestResolutions[i] = value;
        }
    }
    return supported;
}

// A single resolution: the standard ones up to it are reached by it.
std::uint32_t SingleSupport(const ContainerValues& single, TwainTestState& state) {
    const std::int32_t value = Truncated(single, single.current);
    for (int i = 0; i < kStandardResolutions; ++i) {
        // Filled before the comparison, so the matching slot is included: a value of 300 puts 300
        // in the first three slots and returns the bit for 300 alone.
        state.nearestResolutions[i] = value;
        if (value == 100 * (i + 1)) return 1u << i;
    }
    return 0;
}

}  // namespace

std::uint32_t ResolutionSupport(const std::optional<ContainerValues>& y,
                                const std::optional<ContainerValues>& x, TwainTestState& state) {
    // Cleared ahead of the early return, so an unreadable answer does not leave the figures of an
    // earlier probe behind.
    state.resolution = {};
    std::fill(std::begin(state.nearestResolutions), std::end(state.nearestResolutions), 0);
    if (!y) return kResolutionsUnreadable;
    std::uint32_t supported = 0;
    switch (y->conType) {
        case TWON_RANGE:
            supported = RangeSupport(RangeOf(*y), x, state);
            break;
        case TWON_ENUMERATION:
            supported = ListSupport(*y, state);
            break;
        case TWON_ONEVALUE:
            supported = SingleSupport(*y, state);
            break;
        default:
            break;
    }
    // Support for 75, 150, 100, 200 and 300 dpi is 0x3007, which leaves 0x00F8: 400 to 800 dpi are
    // missing.
    return kAllStandardResolutions & ~supported;
}

// Without an answer every colour type counts as unsupported. Types outside kColorTypes are passed
// over: a list of TWPT_BW and TWPT_RGB covers 1 | 8, so 6 is returned.
std::uint32_t UnsupportedPixelTypes(const std::optional<ContainerValues>& pixelTypes) {
    if (!pixelTypes) return kAllPixelTypes;
    std::uint32_t supported = 0;
    for (const TW_UINT32 type : pixelTypes->items) {
        for (const ColorType& colorType : kColorTypes) {
            if (colorType.pixelType == type) supported |= colorType.mask;
        }
    }
    return kAllPixelTypes & ~supported;
}

// A one value or an enumeration counts as unsupported even though the source answered, because it
// gives no limits to record.
std::uint32_t AdjustmentSupport(const std::optional<ContainerValues>& answer, TwainRange& range,
                                std::uint32_t unsupportedBit) {
    if (answer && answer->conType == TWON_RANGE) {
        range = RangeOf(*answer);
        return 0;
    }
    range = {};
    return unsupportedBit;
}

std::optional<std::int32_t> AreaTenths(double length, TW_UINT16 units) {
    if (units != TWUN_INCHES && units != TWUN_CENTIMETERS) return std::nullopt;
    // An inch is 254 tenths of a millimetre and a centimetre 100: 8.5 inches give 2159, and 11.69
    // inches give 2969 after the .26 is dropped.
    return static_cast<std::int32_t>(length * (units == TWUN_INCHES ? 254.0 : 100.0));
}

}  // namespace twainport
