// The units a layout is given to the open source in: the source is asked
// for inches, else centimetres, else pixels.
#pragma once

#include "twainport/twain_connection.h"

namespace twainport {

enum class LayoutUnits { Inches, Centimetres, Pixels, None };

// Makes `units` the source's units: an enumeration that lists them gets
// them set, a one value counts only when it already holds them. True when
// they are in force.
bool SetUnits(TwainConnection& connection, TW_UINT16 units);

// Inches, centimetres or pixels, the first the source takes; None when it
// takes none of them.
LayoutUnits NegotiateLayoutUnits(TwainConnection& connection);

}  // namespace twainport
