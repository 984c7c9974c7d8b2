/*
 * Translates pixel types, resolution, scan area and feeder to and from the SANE options of the
 * device. Those options hold all the state: nothing is cached, so the getters ask the device
 * again. Mode and source names are free text, so they are sorted by the words found in them.
 * Setting a pixel type goes through ModeFor, which picks a mode and a depth, and is then confirmed
 * by reading PixelType back. Resolution and area are fitted to the options' constraints before
 * they are sent.
 */
#include "twaindsm/scan_settings.h"

#include <sane/saneopts.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace twaindsm {
namespace {

constexpr double kDefaultResolution = 300;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// `word` must be in lower case, since only the text is lowered before the search.
bool Contains(const std::string& text, const char* word) {
    return Lower(text).find(word) != std::string::npos;
}

// The pixel type a mode gives at its full depth.
std::optional<TW_UINT16> TypeOfMode(const std::string& mode) {
    // Colour is tested first, so that a mode such as "Color Halftone" ends here with no type
    // instead of passing for black and white further down.
    if (Contains(mode, "color") || Contains(mode, "colour")) {
        if (Contains(mode, "lineart") || Contains(mode, "halftone")) return std::nullopt;
        return TWPT_RGB;
    }
    if (Contains(mode, "gray") || Contains(mode, "grey")) return TWPT_GRAY;
    if (Contains(mode, "lineart") || Contains(mode, "binary") || Contains(mode, "halftone")) {
        return TWPT_BW;
    }
    return std::nullopt;
}

// A duplex source counts as a feeder even when its name mentions neither word.
bool IsFeeder(const std::string& source) {
    return Contains(source, "adf") || Contains(source, "feeder") || Contains(source, "duplex");
}

const char* const kResolutionOptions[] = {SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_X_RESOLUTION,
                                          SANE_NAME_SCAN_Y_RESOLUTION};

}  // namespace

// With a list, the first of two equally near values wins: 300 against {200, 400} gives 200. A
// range is clamped first and then rounded to whole steps counted from the minimum, not from zero:
// 320 in 50 to 1000 with step 100 is 2.7 steps, so 3, which gives 350. The range needs minimum <=
// maximum, as std::clamp requires.
double NearestAllowed(const NumberConstraint& constraint, double value) {
    if (!constraint.list.empty()) {
        return *std::min_element(
            constraint.list.begin(), constraint.list.end(),
            [&](double a, double b) { return std::fabs(a - value) < std::fabs(b - value); });
    }
    const double clamped = std::clamp(value, constraint.minimum, constraint.maximum);
    if (constraint.step <= 0) return clamped;
    const double steps = std::round((clamped - constraint.minimum) / constraint.step);
    // Rounding up can pass the end of the range: 250 in 0 to 250 with step 100 becomes 3 steps,
    // 300, and is brought back to 250.
    return std::min(constraint.minimum + steps * constraint.step, constraint.maximum);
}

// The source and mode go first because setting a SANE option may change what others allow; the
// resolution and the bed are then looked up under the new choice. A setting the device refuses
// does not stop the ones after it.
void ScanSettings::ApplyDefaults() {
    EnableFeeder(false);
    SetPixelType(TWPT_GRAY);
    SetResolution(kDefaultResolution);
    if (const std::optional<Area> bed = Bed()) SetArea(*bed);
}

// The first of the three names with a constraint answers for all, in the order of
// kResolutionOptions, so the common resolution comes before the separate x and y ones.
std::optional<NumberConstraint> ScanSettings::ResolutionConstraint() const {
    for (const char* name : kResolutionOptions) {
        if (auto constraint = device_.Constraint(name)) return constraint;
    }
    return std::nullopt;
}

std::optional<double> ScanSettings::Resolution() const {
    for (const char* name : kResolutionOptions) {
        if (auto value = device_.Number(name)) return value;
    }
    return std::nullopt;
}

// Every resolution option present is set, each fitted to its own constraint, so x and y can end at
// different values. One accepted option is enough for true.
bool ScanSettings::SetResolution(double dpi) {
    bool set = false;
    for (const char* name : kResolutionOptions) {
        const std::optional<NumberConstraint> constraint = device_.Constraint(name);
        if (constraint && device_.SetNumber(name, NearestAllowed(*constraint, dpi))) set = true;
    }
    return set;
}

std::vector<TW_UINT16> ScanSettings::PixelTypes() const {
    std::vector<TW_UINT16> types;
    for (const TW_UINT16 type : {TWPT_BW, TWPT_GRAY, TWPT_RGB}) {
        if (ModeFor(type)) types.push_back(type);
    }
    return types;
}

// A device without a mode option counts as grey, while a mode with an unrecognised name gives
// none. Grey at a depth of 1 is reported as black and white, the counterpart of the fallback in
// ModeFor.
std::optional<TW_UINT16> ScanSettings::PixelType() const {
    const std::optional<std::string> mode = device_.Text(SANE_NAME_SCAN_MODE);
    const std::optional<TW_UINT16> type =
        mode ? TypeOfMode(*mode) : std::optional<TW_UINT16>(TWPT_GRAY);
    if (type == TWPT_GRAY && device_.Number(SANE_NAME_BIT_DEPTH) == 1.0) return TWPT_BW;
    return type;
}

bool ScanSettings::SetPixelType(TW_UINT16 type) {
    const auto mode = ModeFor(type);
    if (!mode) return false;
    if (device_.HasOption(SANE_NAME_SCAN_MODE) &&
        !device_.SetText(SANE_NAME_SCAN_MODE, mode->first)) {
        return false;
    }
    // The depth follows the mode because a backend may offer it only in some modes. Its result is
    // not checked here: the PixelType call below decides whether the type took effect.
    if (mode->second != 0) device_.SetNumber(SANE_NAME_BIT_DEPTH, mode->second);
    return PixelType() == type;
}

TW_UINT16 ScanSettings::BitDepth() const {
    switch (PixelType().value_or(TWPT_GRAY)) {
        case TWPT_BW:
            return 1;
        case TWPT_RGB:
            return 24;
        default:
            return 8;
    }
}

// A mode whose name gives the type is preferred. Failing that, black and white can come from a
// grey mode at depth 1: with modes "Gray" and "Color" and depths {1, 8}, TWPT_BW yields ("Gray",
// 1), TWPT_GRAY yields ("Gray", 8) and TWPT_RGB yields ("Color", 8).
std::optional<std::pair<std::string, int>> ScanSettings::ModeFor(TW_UINT16 type) const {
    const std::vector<std::string> modes = device_.Choices(SANE_NAME_SCAN_MODE);
    const int depth = type == TWPT_BW ? 1 : 8;
    const int wanted = DepthOffered(depth) ? depth : 0;
    for (const std::string& mode : modes) {
        if (TypeOfMode(mode) == type) return std::pair(mode, type == TWPT_BW ? 0 : wanted);
    }
    if (type == TWPT_BW && DepthOffered(1)) {
        for (const std::string& mode : modes) {
            if (TypeOfMode(mode) == TWPT_GRAY) return std::pair(mode, 1);
        }
    }
    return std::nullopt;
}

// Without a depth option no depth is offered, so ModeFor returns 0 and SetPixelType leaves the
// depth alone.
bool ScanSettings::DepthOffered(int depth) const {
    const std::optional<NumberConstraint> depths = device_.Constraint(SANE_NAME_BIT_DEPTH);
    if (!depths) return false;
    if (depths->list.empty()) return depth >= depths->minimum && depth <= depths->maximum;
    return std::find(depths->list.begin(), depths->list.end(), depth) != depths->list.end();
}

// The outermost corners come from the smallest top left and the largest bottom right, whatever
// area is set now. All four options are needed, otherwise there is no bed and SetArea refuses.
std::optional<Area> ScanSettings::Bed() const {
    const auto left = device_.Constraint(SANE_NAME_SCAN_TL_X);
    const auto top = device_.Constraint(SANE_NAME_SCAN_TL_Y);
    const auto right = device_.Constraint(SANE_NAME_SCAN_BR_X);
    const auto bottom = device_.Constraint(SANE_NAME_SCAN_BR_Y);
    if (!left || !top || !right || !bottom) return std::nullopt;
    return Area{left->minimum, top->minimum, right->maximum, bottom->maximum};
}

std::optional<Area> ScanSettings::CurrentArea() const {
    const auto left = device_.Number(SANE_NAME_SCAN_TL_X);
    const auto top = device_.Number(SANE_NAME_SCAN_TL_Y);
    const auto right = device_.Number(SANE_NAME_SCAN_BR_X);
    const auto bottom = device_.Number(SANE_NAME_SCAN_BR_Y);
    if (!left || !top || !right || !bottom) return std::nullopt;
    return Area{*left, *top, *right, *bottom};
}

// An empty or inverted area is refused before any option is touched. Edges outside the bed are
// pulled in: on a bed 210 wide from 0, a right edge of 300 is sent as 210. The chain stops at the
// first edge the device refuses.
bool ScanSettings::SetArea(const Area& area) {
    const std::optional<Area> bed = Bed();
    if (!bed || area.right <= area.left || area.bottom <= area.top) return false;
    const auto clamp = [](double v, double low, double high) { return std::clamp(v, low, high); };
    // The bottom right first, so the top left never passes it on the way.
    return device_.SetNumber(SANE_NAME_SCAN_BR_X, clamp(area.right, bed->left, bed->right)) &&
           device_.SetNumber(SANE_NAME_SCAN_BR_Y, clamp(area.bottom, bed->top, bed->bottom)) &&
           device_.SetNumber(SANE_NAME_SCAN_TL_X, clamp(area.left, bed->left, bed->right)) &&
           device_.SetNumber(SANE_NAME_SCAN_TL_Y, clamp(area.top, bed->top, bed->bottom));
}

bool ScanSettings::HasFeeder() const {
    const std::vector<std::string> sources = device_.Choices(SANE_NAME_SCAN_SOURCE);
    return std::any_of(sources.begin(), sources.end(), IsFeeder);
}

bool ScanSettings::FeederEnabled() const {
    const std::optional<std::string> source = device_.Text(SANE_NAME_SCAN_SOURCE);
    return source && IsFeeder(*source);
}

// Picks the first source of the wanted kind in the device's order. False also covers a device with
// no source option or none of that kind.
bool ScanSettings::EnableFeeder(bool on) {
    for (const std::string& source : device_.Choices(SANE_NAME_SCAN_SOURCE)) {
        if (IsFeeder(source) == on) return device_.SetText(SANE_NAME_SCAN_SOURCE, source);
    }
    return false;
}

std::optional<bool> ScanSettings::PaperLoaded() const {
    const std::optional<double> loaded = device_.Number(SANE_NAME_PAGE_LOADED);
    if (!loaded) return std::nullopt;
    return *loaded != 0;
}

// The resolution and the size are left out when the device does not report them.
std::string ScanSettings::Summary() const {
    std::string summary;
    char text[96];
    if (const std::optional<double> dpi = Resolution()) {
        std::snprintf(text, sizeof text, "%g dpi ", *dpi);
        summary += text;
    }
    switch (PixelType().value_or(0)) {
        case TWPT_BW:
            summary += "白黒 ";
            break;
        case TWPT_RGB:
            summary += "カラー ";
            break;
        default:
            summary += "グレー ";
    }
    if (const std::optional<Area> area = CurrentArea()) {
        std::snprintf(text, sizeof text, "%.1f × %.1f mm", area->right - area->left,
                      area->bottom - area->top);
        summary += text;
    }
    if (FeederEnabled()) summary += " ADF";
    return summary;
}

}  // namespace twaindsm
