// Capability requests to the open source: a one value set, and the current
// item read back from the container the source hands over, which is freed
// here.
#pragma once

#include <optional>

#include "twainport/twain_connection.h"

namespace twainport {

// MSG_SET of a one value; true when the source answers success.
bool SetCapability(TwainConnection& connection, TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item);

// MSG_GET (asking for a one value) or MSG_GETCURRENT; the current item of
// the answer, nothing when the call fails or the container is unreadable.
std::optional<TW_UINT32> GetCapability(TwainConnection& connection, TW_UINT16 cap);
std::optional<TW_UINT32> GetCurrentCapability(TwainConnection& connection, TW_UINT16 cap);

}  // namespace twainport
