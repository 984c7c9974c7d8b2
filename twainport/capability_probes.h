// What a source's capability answers tell of it, as the source test state
// records it: the resolutions, pixel types and adjustment ranges it supports.
// Pure functions of the containers, so that the library's probes of an open
// source and a manager describing its own devices reach the same state.
#pragma once

#include <cstdint>
#include <optional>

#include "twainport/capability_container.h"
#include "twainport/twain_test_state.h"

namespace twainport {

// Bits of the unsupported resolutions: 100 to 800 dpi, 75 and 150 dpi.
inline constexpr std::uint32_t kResolution75 = 0x1000;
inline constexpr std::uint32_t kResolution150 = 0x2000;
inline constexpr std::uint32_t kAllStandardResolutions = 0x30FF;
// The answer when the resolutions cannot be read.
inline constexpr std::uint32_t kResolutionsUnreadable = 0xFF;
// The colour types of the colour type mask, each with its pixel type and
// bit depth.
struct ColorType {
    std::uint32_t mask;
    TW_UINT16 pixelType;
    TW_UINT16 bitDepth;
};
inline constexpr ColorType kColorTypes[] = {
    {1, TWPT_BW, 1}, {2, TWPT_GRAY, 8}, {4, TWPT_PALETTE, 8}, {8, TWPT_RGB, 24}};
inline constexpr std::uint32_t kAllPixelTypes = 0xF;

// The unsupported standard resolutions of the vertical (`y`) and, for a range,
// horizontal (`x`) answers; fills the state's resolution range and nearest
// resolutions. A range's step of 0 counts as continuous.
std::uint32_t ResolutionSupport(const std::optional<ContainerValues>& y,
                                const std::optional<ContainerValues>& x, TwainTestState& state);

// The colour types that the pixel types listed do not cover.
std::uint32_t UnsupportedPixelTypes(const std::optional<ContainerValues>& pixelTypes);

// A range fills `range` and answers 0; anything else zeroes it and answers
// `unsupportedBit`.
std::uint32_t AdjustmentSupport(const std::optional<ContainerValues>& answer, TwainRange& range,
                                std::uint32_t unsupportedBit);

// A physical length of the source as the maximum area holds it: tenths of a
// millimetre, truncated, of a length in inches or centimetres (`units`);
// nothing in other units.
std::optional<std::int32_t> AreaTenths(double length, TW_UINT16 units);

}  // namespace twainport
