// The scan conditions set on a TWAIN source before the first transfer of a
// scan that does not show the source's own user interface: resolution, area,
// feeder, pixel type, brightness, threshold and contrast, worked out from the
// conditions and the source's test state as pure functions for each scan
// kind, and the calls that set them through the TWAIN library.
#pragma once

#include <optional>
#include <vector>

#include "scanfront/page_delivery.h"
#include "scanfront/scanner_settings.h"
#include "twainport/twain_port.h"
#include "twainport/twain_test_state.h"

namespace scanfront {

enum class ScanKind { Immediate, Dialog, Interval, Prescan };

// Pixel types as the TWAIN library's colour-type mask.
inline constexpr int kPixelBlackAndWhite = 1;
inline constexpr int kPixelGrey = 2;
inline constexpr int kPixelRgb = 8;

// Density presets: 0 to 4 black and white, 5 the user's slider value, 6
// automatic, 7 grey scan, 8 colour scan.
inline constexpr int kPresetUser = 5;
inline constexpr int kPresetAuto = 6;
inline constexpr int kPresetGrey = 7;
inline constexpr int kPresetColour = 8;

// Test state flag bits read here (word 0, word 4, word 12, word 16).
inline constexpr std::uint32_t kNoAreaNorFeeder = 0x10000;
inline constexpr std::uint32_t kGreyMiddles = 0x400;
inline constexpr std::uint32_t kNegateBrightness = 0x10000;
inline constexpr std::uint32_t kNegateContrast = 0x20000;
inline constexpr std::uint32_t kNegateThreshold = 0x40000;
inline constexpr std::uint32_t kNoBlackAndWhitePixels = 0x1;
inline constexpr std::uint32_t kNoGreyPixels = 0x2;
inline constexpr std::uint32_t kNoRgbPixels = 0x8;

// The range value for a density between -128 and 128: -128 gives the
// minimum, 128 the maximum, raised to a whole step. The range's step must not
// be 0.
int mapped(const twainport::TwainRange& range, int value);
int UpperMiddle(const twainport::TwainRange& range);
int LowerMiddle(const twainport::TwainRange& range);

// The scan type (kPanelBlackAndWhite, kPanelGrey, kPanelColour) with its
// density preset.
struct PanelChoice {
    int type = kPanelBlackAndWhite;
    int preset = kPresetAuto;
};

// The density pair a choice uses: the preset for black and white, 7 for
// grey, 8 for colour.
int PairIndex(const PanelChoice& choice);

// The immediate scan's choice from the saved preset and scan type, for the
// library's scan type (0: pages binarised, so a saved grey or colour scan is
// black and white with the automatic preset). Values out of range read as
// their defaults (preset 6, black and white).
PanelChoice ImmediateChoice(int savedPreset, int savedScanType, unsigned scanType);

// The pixel type a choice asks for: 1 for black and white with presets 0 to
// 4, 8 for colour, else 2.
int RequestedPixelType(const PanelChoice& choice);

// The pixel type set on the source for the request, as the source's test
// state allows; the prescan ignores the request and scans in colour when it
// can.
int PixelTypeInUse(const twainport::TwainTestState& state, ScanKind kind, int requested);

struct DensityPair {
    int density = 0;
    int contrast = 0;
};

// The pair at `index` of the state's current density pairs; (0, 0) out of
// range.
DensityPair CurrentPair(const twainport::TwainTestState& state, int index);

enum class Tone { Brightness, Threshold, Contrast };

struct ToneSetting {
    Tone tone;
    int value;
    friend bool operator==(const ToneSetting&, const ToneSetting&) = default;
};

// Brightness, threshold and contrast to set, in the order they are set. A
// black-and-white scan type on a colour pixel type (the prescan) counts as
// colour.
std::vector<ToneSetting> ToneSettings(const twainport::TwainTestState& state, ScanKind kind,
                                      int type, int pixelType, DensityPair pair);

// The immediate scan's resolution: the saved one (missing or not above 0:
// the source's 400-class value, else 400), raised for binarised pages (scan
// type 0) below 300 dpi to the source's 300-class value, else 300.
int ImmediateResolution(std::optional<int> saved, const twainport::TwainTestState& state,
                        unsigned scanType);

// The prescan's resolution: the lowest the source offers.
int PrescanResolution(const twainport::TwainTestState& state);

// The saved rectangle in preview pixels scaled from the preview's size onto
// the scan area (0.1 mm); the scan area itself when either rectangle is
// missing or empty.
TwainPortRect ScaledArea(const TwainPortRect& scanArea, std::optional<PreviewRect> saved,
                         std::optional<PreviewRect> preview);

// The transfer flags of ReadTwain for a scan kind; `optionFlags` are those of
// the scan state, `hasParent` whether a parent window is given.
unsigned TransferFlags(const twainport::TwainTestState& state, ScanKind kind, int optionFlags,
                       bool hasParent);

// The transfer flags of the loops that show the source's own user interface;
// `onePage` adds the flag that reads a single page.
unsigned SourceUiFlags(int optionFlags, bool onePage);

// One call that sets a condition on the open source.
enum class Setting { Resolution, Layout, Feeder, PixelType, Brightness, Threshold, Contrast };

struct ConditionCall {
    Setting setting;
    int value = 0;         // all but the layout
    TwainPortRect area{};  // the layout
    friend bool operator==(const ConditionCall& a, const ConditionCall& b);
};

// What the conditions of one scan are.
struct Conditions {
    ScanKind kind = ScanKind::Immediate;
    PanelChoice choice;
    DensityPair pair;
    int resolution = 0;
    TwainPortRect area{};
    bool feeder = false;  // the feeder asked for
};

// The calls, in order, that set the conditions on a source with that test
// state.
std::vector<ConditionCall> ConditionCalls(const twainport::TwainTestState& state,
                                          const Conditions& conditions);

// Sets the conditions on the open source; the feeder state in force after
// the feeder call (0 when none was made).
int ApplyConditions(const std::vector<ConditionCall>& calls);

// Whether the open source's feeder reports that it holds no paper; a
// feeder that cannot tell counts as holding some.
bool FeederEmpty();

// Tells the user that the scan ends because the feeder holds no paper.
void ShowFeederEmptyMessage();

}  // namespace scanfront
