/*
 * Decodes a container from untyped bytes into ContainerValues. ReadContainer picks the layout by
 * container type, proves that the bytes suffice before reading an item, and passes the items
 * through Widen. The result is a copy with no pointer into the source's block, so the block may be
 * freed right afterwards.
 */
#include "twainport/capability_container.h"

#include <cstring>

#include "twainport/capability_containers.h"

namespace twainport {
namespace {

// Copies with memcpy because an item in a packed list need not be aligned. The bytes FE FF become
// 0xFFFFFFFE as TWTY_INT16 but 0x0000FFFE as TWTY_UINT16. Types without a case are taken as four
// raw bytes, which leaves a TWTY_FIX32 packed until Number decodes it.
TW_UINT32 Widen(TW_UINT16 itemType, const std::uint8_t* at) {
    switch (itemType) {
        case TWTY_INT8:
            return static_cast<TW_UINT32>(static_cast<std::int32_t>(static_cast<std::int8_t>(*at)));
        case TWTY_UINT8:
            return *at;
        case TWTY_INT16: {
            std::int16_t value;
            std::memcpy(&value, at, sizeof value);
            return static_cast<TW_UINT32>(static_cast<std::int32_t>(value));
        }
        case TWTY_UINT16:
        case TWTY_BOOL: {
            std::uint16_t value;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        default: {
            TW_UINT32 value;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
    }
}

template <typename T>
std::optional<T> HeaderOf(const void* bytes, size_t size) {
    // Tested before the copy, so a null or short block yields nothing instead of a read past its
    // end.
    if (bytes == nullptr || size < sizeof(T)) return std::nullopt;
    T header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

}  // namespace

platform::UniqueGlobalBlock MakeOneValue(TW_UINT16 itemType, TW_UINT32 item) {
    return platform::UniqueGlobalBlock(OneValueBlock(itemType, item));
}

double ContainerValues::Number(TW_UINT32 item) const {
    return FromItem(itemType, item);
}

std::optional<ContainerValues> ReadContainer(TW_UINT16 conType, const void* bytes, size_t size) {
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    ContainerValues values;
    values.conType = conType;
    switch (conType) {
        case TWON_ONEVALUE: {
            const auto value = HeaderOf<TW_ONEVALUE>(bytes, size);
            if (!value || TwainItemSize(value->ItemType) == 0) return std::nullopt;
            values.itemType = value->ItemType;
            // Read from the bytes at the type's own width rather than from the 32-bit Item field,
            // so whatever a source left in the unused upper bytes of a short item is ignored.
            values.current = Widen(value->ItemType, data + offsetof(TW_ONEVALUE, Item));
            // The single item is listed as well, so code that walks `items`, such as
            // UnsupportedPixelTypes, treats a one value as a list of one.
            values.items = {values.current};
            return values;
        }
        case TWON_RANGE: {
            const auto range = HeaderOf<TW_RANGE>(bytes, size);
            if (!range || TwainItemSize(range->ItemType) == 0) return std::nullopt;
            values.itemType = range->ItemType;
            values.minimum = Widen(range->ItemType, data + offsetof(TW_RANGE, MinValue));
            values.maximum = Widen(range->ItemType, data + offsetof(TW_RANGE, MaxValue));
            values.step = Widen(range->ItemType, data + offsetof(TW_RANGE, StepSize));
            values.current = Widen(range->ItemType, data + offsetof(TW_RANGE, CurrentValue));
            return values;
        }
        case TWON_ENUMERATION: {
            const size_t listStart = offsetof(TW_ENUMERATION, ItemList);
            // Just the fixed part ahead of ItemList is required and copied; the items have their
            // own check below.
            if (bytes == nullptr || size < listStart) return std::nullopt;
            TW_ENUMERATION header{};
            std::memcpy(&header, bytes, listStart);
            const size_t itemSize = TwainItemSize(header.ItemType);
            // The order matters: a zero item size is caught before it can divide. The index test
            // also turns away an empty list and keeps the lookup of the current item in bounds.
            // Dividing the space avoids a product that could overflow: 14 bytes of 2-byte items
            // admit a count of 7 and refuse 8.
            if (itemSize == 0 || header.CurrentIndex >= header.NumItems ||
                header.NumItems > (size - listStart) / itemSize) {
                return std::nullopt;
            }
            values.itemType = header.ItemType;
            for (size_t i = 0; i < header.NumItems; ++i) {
                values.items.push_back(Widen(header.ItemType, data + listStart + i * itemSize));
            }
            values.current = values.items[header.CurrentIndex];
            return values;
        }
        default:
            return std::nullopt;
    }
}

std::optional<TW_UINT32> CurrentItem(TW_UINT16 conType, const void* bytes, size_t size) {
    // The whole container must be valid, so an enumeration with a truncated list gives nothing
    // even if its current item lies within the bytes.
    const auto values = ReadContainer(conType, bytes, size);
    if (!values) return std::nullopt;
    return values->current;
}

}  // namespace twainport
