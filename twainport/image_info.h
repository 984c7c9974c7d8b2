// What both transfers learn about the image before it comes: the source's
// image information and the resolutions in the units the source uses.
#pragma once

#include <optional>

#include "twainport/twain_connection.h"

namespace twainport {

// DAT_IMAGEINFO; nothing when the source does not answer. The caller resets
// the transfer and shows message 7.
std::optional<TW_IMAGEINFO> GetImageInfo(TwainConnection& connection);

// The units the source reports (ICAP_UNITS), nothing when unreadable.
std::optional<TW_UINT16> CurrentUnits(TwainConnection& connection);

// Pixels per metre of a resolution in those units; 0 for other units.
int PixelsPerMetre(double resolution, std::optional<TW_UINT16> units);

}  // namespace twainport
