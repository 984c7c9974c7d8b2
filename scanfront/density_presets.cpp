/*
 * Addresses the (density, contrast) pairs of a table and turns typed text into a value within
 * range. CheckDensityText filters the characters, reads the rest through DensityValueOf and clamps
 * the result.
 */
#include "scanfront/density_presets.h"

#include <algorithm>

#include "scanfront/scanner_settings.h"

namespace scanfront {

int ValidPreset(int index) {
    return index >= 0 && index < kPresetCount ? index : 0;
}

// The index is not checked here; pair 3 occupies elements 6 and 7.
void SetPair(twainport::Densities& table, int index, const DensityPair& pair) {
    table[static_cast<size_t>(index) * 2] = pair.density;
    table[static_cast<size_t>(index) * 2 + 1] = pair.contrast;
}

int DensityValueOf(std::string_view text) {
    return LeadingInt(std::string(text));
}

CheckedDensityText CheckDensityText(std::string_view typed) {
    CheckedDensityText checked;
    for (const char c : typed) {
        // A '-' is kept wherever it stands, so a lone "-" survives while a negative number is
        // being typed. "x-300" is filtered to "-300" and then clamped to "-128".
        if ((c >= '0' && c <= '9') || c == '-') checked.text.push_back(c);
    }
    if (checked.text.empty()) checked.text.push_back('0');
    const int value = DensityValueOf(checked.text);
    if (value > kMaximumDensity || value < kMinimumDensity) {
        checked.outOfRange = true;
        checked.text = std::to_string(std::clamp(value, kMinimumDensity, kMaximumDensity));
    }
    return checked;
}

}  // namespace scanfront
