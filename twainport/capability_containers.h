// The protocol's capability containers as movable blocks
// (platform/global_block.h) that the receiver frees, and the fixed-point
// numbers they carry.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "twainport/twain_protocol.h"

namespace twainport {

// Rounds to the nearest 1/65536, negative values too.
TW_FIX32 ToFix32(double value);
double FromFix32(TW_FIX32 value);
// A number as the item of a container of `itemType`, and back.
TW_UINT32 ToItem(TW_UINT16 itemType, double value);
double FromItem(TW_UINT16 itemType, TW_UINT32 item);

// The bytes an item of `itemType` takes in an enumeration.
size_t ItemSize(TW_UINT16 itemType);

// New blocks; null when memory is short.
void* CopyToBlock(const void* bytes, size_t size);
void* OneValueBlock(TW_UINT16 itemType, TW_UINT32 item);
void* EnumerationBlock(TW_UINT16 itemType, const std::vector<TW_UINT32>& items,
                       TW_UINT32 currentIndex, TW_UINT32 defaultIndex);
void* RangeBlock(TW_UINT16 itemType, const TW_RANGE& range);

// The value a SET carries in a one-value container; none for another
// container or a block too short for one.
std::optional<TW_ONEVALUE> ReadOneValue(const TW_CAPABILITY& capability);

}  // namespace twainport
