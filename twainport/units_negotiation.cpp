/*
 * Reads ICAP_UNITS from the source before each attempt and sends a set only when an enumeration
 * lists the wanted unit, so the first unit that takes effect ends the search.
 */
#include "twainport/units_negotiation.h"

#include <algorithm>

#include "twainport/capability_calls.h"

namespace twainport {

bool SetUnits(TwainConnection& connection, TW_UINT16 units) {
    const std::optional<ContainerValues> answer = GetContainer(connection, ICAP_UNITS);
    if (!answer) return false;
    // Units already in force need no set call, but an answer in range form is turned down even
    // when its current value matches.
    if (answer->current == units) return answer->conType != TWON_RANGE;
    if (answer->conType != TWON_ENUMERATION ||
        std::ranges::find(answer->items, units) == answer->items.end()) {
        return false;
    }
    return SetCapability(connection, ICAP_UNITS, TWTY_UINT16, units);
}

LayoutUnits NegotiateLayoutUnits(TwainConnection& connection) {
    if (SetUnits(connection, TWUN_INCHES)) return LayoutUnits::Inches;
    if (SetUnits(connection, TWUN_CENTIMETERS)) return LayoutUnits::Centimetres;
    if (SetUnits(connection, TWUN_PIXELS)) return LayoutUnits::Pixels;
    return LayoutUnits::None;
}

}  // namespace twainport
