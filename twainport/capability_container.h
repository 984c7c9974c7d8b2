// The capability containers of the protocol as bytes: the one value the
// library sends, and the current item read from whatever container a
// source answers with, checked against the container's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/global_block.h"
#include "twainport/twain_protocol.h"

namespace twainport {

// A new block holding a one value of the item; empty when memory is short.
platform::UniqueGlobalBlock MakeOneValue(TW_UINT16 itemType, TW_UINT32 item);

// The current item of a one value, an enumeration or a range, widened to 32
// bits by its type (signed types sign-extended); nothing for another
// container, an unknown item type, or bytes too short for what they claim.
std::optional<TW_UINT32> CurrentItem(TW_UINT16 conType, const void* bytes, size_t size);

}  // namespace twainport
