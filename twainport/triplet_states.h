// The protocol's state machine as both sides of a manager see it: the states
// (2: manager loaded, 3: open, 4: source open, 5: enabled, 6: transfer
// ready, 7: transferring) in which each triplet is allowed, and which
// triplets the manager answers itself.
#pragma once

#include <optional>

#include "twainport/twain_protocol.h"

namespace twainport {

struct TripletStates {
    int lowest;
    int highest;
};

// The states a triplet is allowed in; none for a triplet outside the protocol
// this system speaks.
std::optional<TripletStates> AllowedStates(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg);

// The manager's own triplets; every other goes to the open source.
bool ToManager(TW_UINT16 dat);

}  // namespace twainport
