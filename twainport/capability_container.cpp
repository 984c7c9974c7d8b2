#include "twainport/capability_container.h"

#include <cstring>

#include "twainport/capability_containers.h"

namespace twainport {
namespace {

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
    if (bytes == nullptr || size < sizeof(T)) return std::nullopt;
    T header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

}  // namespace

platform::UniqueGlobalBlock MakeOneValue(TW_UINT16 itemType, TW_UINT32 item) {
    return platform::UniqueGlobalBlock(OneValueBlock(itemType, item));
}

std::optional<TW_UINT32> CurrentItem(TW_UINT16 conType, const void* bytes, size_t size) {
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    switch (conType) {
        case TWON_ONEVALUE: {
            const auto value = HeaderOf<TW_ONEVALUE>(bytes, size);
            if (!value || TwainItemSize(value->ItemType) == 0) return std::nullopt;
            return Widen(value->ItemType, data + offsetof(TW_ONEVALUE, Item));
        }
        case TWON_RANGE: {
            const auto range = HeaderOf<TW_RANGE>(bytes, size);
            if (!range || TwainItemSize(range->ItemType) == 0) return std::nullopt;
            return Widen(range->ItemType, data + offsetof(TW_RANGE, CurrentValue));
        }
        case TWON_ENUMERATION: {
            const size_t listStart = offsetof(TW_ENUMERATION, ItemList);
            if (bytes == nullptr || size < listStart) return std::nullopt;
            TW_ENUMERATION header{};
            std::memcpy(&header, bytes, listStart);
            const TW_ENUMERATION* list = &header;
            const size_t itemSize = TwainItemSize(list->ItemType);
            if (itemSize == 0 || list->CurrentIndex >= list->NumItems ||
                list->CurrentIndex >= (size - listStart) / itemSize) {
                return std::nullopt;
            }
            return Widen(list->ItemType, data + listStart + list->CurrentIndex * itemSize);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace twainport
