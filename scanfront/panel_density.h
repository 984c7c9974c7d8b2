// The conditions panel's density rules: the entries of its density list, and
// which entry, density value and slider state a scan type and a selection
// give, from the source's test state and its current density pairs.
#pragma once

#include <span>

#include "scanfront/density_presets.h"
#include "twainport/twain_test_state.h"

namespace scanfront {

// The density list's entries, indices 0 to 6 naming density pairs 0 to 6:
// the presets of black and white.
inline constexpr std::span<const char* const> kDensityEntries{kPresetNames.data(),
                                                              kBlackAndWhitePresets};
inline constexpr int kUserDensityEntry = 5;  // "ﾕｰｻﾞ設定", the slider's value
inline constexpr int kAutoDensityEntry = 6;  // "自動"

struct PanelDensity {
    int selection = kAutoDensityEntry;  // the density list's entry
    int value = 0;                      // the density set
    bool user = false;                  // the slider is the user's to move
};

// The density for a scan type (0 black and white, 1 grey, 2 colour) and the
// list's selection: grey and colour take "ﾕｰｻﾞ設定" with their own pair when
// the source has a brightness to set, else "自動" with pair 6; black and
// white takes the selected pair, the slider being the user's with
// "ﾕｰｻﾞ設定". A selection outside the list counts as entry 0.
PanelDensity DensityForChoice(const twainport::TwainTestState& state, int scanType, int selection);

// Sets the density of the state's current pair `pair` (0 to 9).
void SetCurrentDensity(twainport::TwainTestState& state, int pair, int density);

}  // namespace scanfront
