// The probes of the open source that the source test state is made from:
// each asks the source and answers the bits of what it does not support
// (capability_probes.h), filling the state's ranges and tables.
#pragma once

#include <cstdint>

#include "twainport/twain_connection.h"
#include "twainport/twain_test_state.h"

namespace twainport {

// The unsupported standard resolutions; kResolutionsUnreadable when the
// source does not answer.
std::uint32_t ProbeResolutions(TwainConnection& connection, TwainTestState& state);
// The unsupported colour types; all of them when the source does not answer.
std::uint32_t ProbePixelTypes(TwainConnection& connection);
// The range of brightness, contrast or threshold (`cap`); 0, or
// `unsupportedBit` when the source answers with no range.
std::uint32_t ProbeAdjustment(TwainConnection& connection, TW_UINT16 cap, TwainRange& range,
                              std::uint32_t unsupportedBit);

}  // namespace twainport
