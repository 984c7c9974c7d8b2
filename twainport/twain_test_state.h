// The capability and workaround record of one TWAIN source, as the library
// hands it to its callers and caches it per source in "TwainPort.kvr" under
// the key TESTTWAINSTATE; and the process's current record, which the
// setters and the transfers consult.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace twainport {

// Flag word 0.
inline constexpr std::uint32_t kAlwaysNativeTransfer = 0x10;
inline constexpr std::uint32_t kRequestIndicators = 0x40;
inline constexpr std::uint32_t kAlwaysSourceUi = 0x80;
inline constexpr std::uint32_t kReenableParentWithIndicators = 0x200;
// Flag word 4.
inline constexpr std::uint32_t kResolutionUnsupported = 0x02;
inline constexpr std::uint32_t kNoBrightness = 0x04;
inline constexpr std::uint32_t kNoContrast = 0x08;
inline constexpr std::uint32_t kNoThreshold = 0x10;
inline constexpr std::uint32_t kPixelTypeUnsupported = 0x20;
inline constexpr std::uint32_t kNoFeeder = 0x40;
inline constexpr std::uint32_t kIndicatorsWithoutAsking = 0x80;
inline constexpr std::uint32_t kNoAutoBrightness = 0x200;
inline constexpr std::uint32_t kNoLibraryProgress = 0x400000;
inline constexpr std::uint32_t kReopenBeforeEnabling = 0x800000;
// Polarity.
inline constexpr std::uint32_t kBlackAndWhiteInverted = 0x01;
inline constexpr std::uint32_t kGreyInverted = 0x20;

// The density presets, DEFNOUDO and CURNOUDO: ten (density, contrast)
// pairs.
inline constexpr int kDensityValues = 20;
using Densities = std::array<std::int32_t, kDensityValues>;

struct TwainRange {
    std::int32_t maximum;
    std::int32_t minimum;
    std::int32_t step;
};

struct TwainTestState {
    std::uint32_t flags0;
    std::uint32_t flags4;
    std::uint32_t polarity;
    std::uint32_t unsupportedResolutions;
    std::uint32_t unsupportedPixelTypes;
    std::int32_t areaLeft;
    std::int32_t areaTop;
    std::int32_t areaRight;
    std::int32_t areaBottom;
    TwainRange resolution;
    TwainRange brightness;
    TwainRange threshold;
    TwainRange contrast;
    char sourceName[52];
    std::int32_t nearestResolutions[10];
    Densities defaultDensities;
    Densities currentDensities;
};

// The record crosses the library boundary byte for byte.
static_assert(sizeof(TwainTestState) == 336);
static_assert(offsetof(TwainTestState, flags4) == 4);
static_assert(offsetof(TwainTestState, polarity) == 8);
static_assert(offsetof(TwainTestState, unsupportedResolutions) == 12);
static_assert(offsetof(TwainTestState, unsupportedPixelTypes) == 16);
static_assert(offsetof(TwainTestState, areaLeft) == 20);
static_assert(offsetof(TwainTestState, areaBottom) == 32);
static_assert(offsetof(TwainTestState, resolution) == 36);
static_assert(offsetof(TwainTestState, brightness) == 48);
static_assert(offsetof(TwainTestState, threshold) == 60);
static_assert(offsetof(TwainTestState, contrast) == 72);
static_assert(offsetof(TwainTestState, sourceName) == 84);
static_assert(offsetof(TwainTestState, nearestResolutions) == 136);
static_assert(offsetof(TwainTestState, defaultDensities) == 176);
static_assert(offsetof(TwainTestState, currentDensities) == 256);

// The TESTTWAINSTATE text: the five flag words in hexadecimal, then the
// area as left, right, top, bottom and the resolution, brightness,
// threshold and contrast ranges (maximum, minimum, step) in decimal, 21
// numbers separated by commas. The name and the tables are not part of it.
std::string TestStateText(const TwainTestState& state);

// Reads a TESTTWAINSTATE text into the fields it covers, in order, up to the
// first number that cannot be read; the fields after it keep their values.
// The count of numbers read.
int ReadTestStateText(std::string_view text, TwainTestState& state);

// The text of density presets, 20 decimals separated by commas.
std::string DensityText(const Densities& densities);
// Reads a density text into the values it covers, in order, up to the first
// number that cannot be read; the count read.
int ReadDensityText(std::string_view text, Densities& densities);

// The state's source name as a string (at most the field's bytes).
std::string SourceNameOf(const TwainTestState& state);

// Sets the source name, cut on a character boundary so that its terminator
// fits.
void SetSourceName(TwainTestState& state, std::string_view name);

// The process's current state, zero until one is made current.
TwainTestState& CurrentTestState();

}  // namespace twainport
