/*
 * Translates between the 0.1 mm of the callers and the units the source works in, which both
 * public functions negotiate before they exchange a size. SetTwainLayout scales a rectangle into a
 * frame and records the outcome in the connection; MeasurePhysicalSize goes the other way and may
 * replace the answer by the area in the current test state.
 */
#include "twainport/image_layout.h"

#include <cmath>
#include <cstdlib>

#include "twainport/capability_calls.h"
#include "twainport/capability_containers.h"
#include "twainport/capability_probes.h"
#include "twainport/capability_setters.h"
#include "twainport/twain_test_state.h"
#include "twainport/units_negotiation.h"

namespace twainport {
namespace {

// Tenths of a millimetre per unit.
double TenthsPerUnit(LayoutUnits units) {
    return units == LayoutUnits::Inches ? 254.0 : 100.0;
}

// The current resolution, truncated; 0 when unreadable.
int CurrentDpi(TwainConnection& connection, TW_UINT16 cap) {
    return static_cast<int>(GetCurrentNumber(connection, cap).value_or(0));
}

TW_FRAME FrameOf(TwainConnection& connection, LayoutUnits units, const LayoutRect& rect) {
    double xScale = 0;
    double yScale = 0;
    if (units == LayoutUnits::Inches || units == LayoutUnits::Centimetres) {
        xScale = yScale = 1 / TenthsPerUnit(units);
    } else {
        int xDpi = CurrentDpi(connection, ICAP_XRESOLUTION);
        int yDpi = CurrentDpi(connection, ICAP_YRESOLUTION);
        // One readable resolution serves both axes; with neither, the scales and so the whole
        // frame are 0. At 300 dpi a right edge of 2100 becomes 2100 * 300 / 254 = 2480.3 pixels.
        if (xDpi == 0) xDpi = yDpi;
        if (yDpi == 0) yDpi = xDpi;
        xScale = xDpi / 254.0;
        yScale = yDpi / 254.0;
    }
    return {ToFix32(rect.left * xScale), ToFix32(rect.top * yScale), ToFix32(rect.right * xScale),
            ToFix32(rect.bottom * yScale)};
}

// A side replaced by the default frame's edge when that lies within 0.01.
double Agreed(double side, TW_FIX32 edge) {
    const double value = FromFix32(edge);
    return std::fabs(value - side) <= 0.01 ? value : side;
}

}  // namespace

int SetTwainLayout(TwainConnection& connection, const LayoutRect& rect) {
    if (!TestStateIsTheOpenSources(connection)) return 0;
    const LayoutUnits units = NegotiateLayoutUnits(connection);
    TW_IMAGELAYOUT layout{FrameOf(connection, units, rect), 1, 1, 1};
    if (connection.CallSource(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout) != TWRC_SUCCESS) {
        // An emptied rectangle keeps a later memory transfer from cutting its page to a frame the
        // source refused.
        connection.rememberedLayout = {};
        return 0;
    }
    connection.rememberedLayout = rect;
    return 1;
}

PhysicalSize MeasurePhysicalSize(TwainConnection& connection) {
    const LayoutUnits units = NegotiateLayoutUnits(connection);
    std::optional<double> width = GetNumber(connection, ICAP_PHYSICALWIDTH);
    std::optional<double> height = GetNumber(connection, ICAP_PHYSICALHEIGHT);
    if (!width || !height || units == LayoutUnits::None) return {};
    TW_IMAGELAYOUT defaults{};
    if (connection.CallSource(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GETDEFAULT, &defaults) ==
        TWRC_SUCCESS) {
        width = Agreed(*width, defaults.Frame.Right);
        height = Agreed(*height, defaults.Frame.Bottom);
    }
    if (units == LayoutUnits::Pixels) {
        return {0, static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height)};
    }
    const TW_UINT16 twainUnits = units == LayoutUnits::Inches ? TWUN_INCHES : TWUN_CENTIMETERS;
    // Units none and pixels have returned by now, so the dereferences rely on AreaTenths having a
    // value for inches and centimetres.
    PhysicalSize size{1, *AreaTenths(*width, twainUnits), *AreaTenths(*height, twainUnits)};
    // A sheet feeder may report a length far beyond the page; the area
    // probed before is the better answer then. A zero width tells nothing.
    const TwainTestState& state = CurrentTestState();
    const std::int32_t areaWidth = std::abs(state.areaRight - state.areaLeft);
    const std::int32_t areaHeight = std::abs(state.areaBottom - state.areaTop);
    // Both sides are replaced together: 2159 by 9000 exceeds the limit of 3238.5, so an area of
    // 2159 by 2970 would be taken whole.
    if (size.width > 0 && size.height > 1.5 * size.width && areaWidth >= 1 && areaHeight >= 1) {
        size.width = areaWidth;
        size.height = areaHeight;
    }
    return size;
}

}  // namespace twainport
