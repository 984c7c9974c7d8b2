/*
 * Asks the open source for an image's description and its units, and turns a resolution in those
 * units into pixels per metre.
 */
#include "twainport/image_info.h"

#include <cmath>

#include "twainport/capability_calls.h"

namespace twainport {

std::optional<TW_IMAGEINFO> GetImageInfo(TwainConnection& connection) {
    TW_IMAGEINFO info{};
    if (connection.CallSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) {
        return std::nullopt;
    }
    return info;
}

std::optional<TW_UINT16> CurrentUnits(TwainConnection& connection) {
    const auto units = GetCurrentCapability(connection, ICAP_UNITS);
    if (!units) return std::nullopt;
    return static_cast<TW_UINT16>(*units);
}

int PixelsPerMetre(double resolution, std::optional<TW_UINT16> units) {
    // 300 dots per inch give 300 * 100 / 2.54 = 11811.02, rounded to 11811.
    if (units == TWUN_INCHES) return static_cast<int>(std::lround(resolution * 100 / 2.54));
    if (units == TWUN_CENTIMETERS) return static_cast<int>(std::lround(resolution * 100));
    return 0;
}

}  // namespace twainport
