// Capability requests to the open source: a one value set, and the answers
// read from the containers the source hands over, which are freed here.
#pragma once

#include <optional>

#include "twainport/capability_container.h"
#include "twainport/twain_connection.h"

namespace twainport {

// MSG_SET of a one value; true when the source answers success.
bool SetCapability(TwainConnection& connection, TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item);

// MSG_GET (asking for a one value) or MSG_GETCURRENT; the current item of
// the answer, nothing when the call fails or the container is unreadable.
std::optional<TW_UINT32> GetCapability(TwainConnection& connection, TW_UINT16 cap);
std::optional<TW_UINT32> GetCurrentCapability(TwainConnection& connection, TW_UINT16 cap);

// MSG_GET taking whatever container the source chooses; its values.
std::optional<ContainerValues> GetContainer(TwainConnection& connection, TW_UINT16 cap);

// The current value of MSG_GET (asking for a one value) or MSG_GETCURRENT
// as the number it stands for.
std::optional<double> GetNumber(TwainConnection& connection, TW_UINT16 cap);
std::optional<double> GetCurrentNumber(TwainConnection& connection, TW_UINT16 cap);

// Sets the number as a fixed-point one value and reads it back: true when
// the source takes it and answers the same value, both rounded to whole
// numbers.
bool SetNumberConfirmed(TwainConnection& connection, TW_UINT16 cap, double value);

}  // namespace twainport
