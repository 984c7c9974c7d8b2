// The capability containers of the protocol as bytes: the one value the
// library sends, and the values read from whatever container a source
// answers with, checked against the container's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/global_block.h"
#include "twainport/twain_protocol.h"

namespace twainport {

// The items of a container, each widened to 32 bits by its type (signed
// types sign-extended).
struct ContainerValues {
    TW_UINT16 conType = 0;
    TW_UINT16 itemType = 0;
    // A one value: its item; an enumeration: its list; a range: empty.
    std::vector<TW_UINT32> items;
    TW_UINT32 current = 0;
    // A range only.
    TW_UINT32 minimum = 0;
    TW_UINT32 maximum = 0;
    TW_UINT32 step = 0;

    // An item as the number it stands for.
    double Number(TW_UINT32 item) const;
};

// A new block holding a one value of the item; empty when memory is short.
platform::UniqueGlobalBlock MakeOneValue(TW_UINT16 itemType, TW_UINT32 item);

// The values of a one value, an enumeration or a range; nothing for another
// container, an unknown item type, a current index outside the list, or
// bytes too short for the items they claim.
std::optional<ContainerValues> ReadContainer(TW_UINT16 conType, const void* bytes, size_t size);

// The current item of such a container.
std::optional<TW_UINT32> CurrentItem(TW_UINT16 conType, const void* bytes, size_t size);

}  // namespace twainport
