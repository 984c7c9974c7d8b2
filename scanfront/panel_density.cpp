/*
 * Maps a scan type and list selection to a density pair of the test state, and writes a changed
 * density back into that state.
 */
#include "scanfront/panel_density.h"

#include "scanfront/scan_conditions.h"

namespace scanfront {

PanelDensity DensityForChoice(const twainport::TwainTestState& state, int scanType, int selection) {
    if (scanType == kPanelGrey || scanType == kPanelColour) {
        if ((state.flags4 & twainport::kNoBrightness) != 0 || state.brightness.step == 0)
            return {kAutoDensityEntry, CurrentPair(state, kPresetAuto).density, false};
        // With the automatic pair at 6, grey (1) takes pair 7 and colour (2) pair 8.
        return {kUserDensityEntry, CurrentPair(state, kPresetAuto + scanType).density, true};
    }
    if (selection < 0 || selection >= static_cast<int>(kDensityEntries.size())) selection = 0;
    return {selection, CurrentPair(state, selection).density, selection == kUserDensityEntry};
}

void SetCurrentDensity(twainport::TwainTestState& state, int pair, int density) {
    if (pair < 0 || 2 * pair >= twainport::kDensityValues) return;
    // Each pair fills two neighbouring values with its density first, so pair 3 is written at
    // index 6.
    state.currentDensities[static_cast<size_t>(2 * pair)] = density;
}

}  // namespace scanfront
