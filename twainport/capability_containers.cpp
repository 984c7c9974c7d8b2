/*
 * Converts numbers to and from 32-bit container items and lays those items out in newly allocated
 * blocks. ToItem and FromItem are the numeric pair, with ToFix32 and FromFix32 beneath them for
 * fixed-point types. The block builders return raw handles that the caller must free, and
 * ReadOneValue copies a value out of a block without taking it over.
 */
#include "twainport/capability_containers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/global_block.h"

namespace twainport {

size_t ItemSize(TW_UINT16 itemType) {
    const size_t size = TwainItemSize(itemType);
    // An unknown type counts as four bytes, where TwainItemSize answers 0, so masks and list
    // offsets built on this have a usable width.
    return size != 0 ? size : 4;
}

void* CopyToBlock(const void* bytes, size_t size) {
    void* block = GlobalBlockAlloc(size);
    if (block != nullptr && size != 0) std::memcpy(GlobalBlockData(block), bytes, size);
    return block;
}

// A value beyond the fixed-point range (a resolution of 99999 from a
// settings file, say) is held to it rather than converted out of range.
TW_FIX32 ToFix32(double value) {
    const double scaled = std::clamp(std::floor(value * 65536.0 + 0.5),
                                     static_cast<double>(std::numeric_limits<TW_INT32>::min()),
                                     static_cast<double>(std::numeric_limits<TW_INT32>::max()));
    const auto raw = static_cast<TW_INT32>(scaled);
    TW_FIX32 fix;
    // The shift rounds down and the fraction stays positive, so the two halves add up for negative
    // values too: -1.25 is raw -81920, giving Whole -2 and Frac 49152, and FromFix32 returns -2 +
    // 0.75.
    fix.Whole = static_cast<TW_INT16>(raw >> 16);
    fix.Frac = static_cast<TW_UINT16>(raw & 0xffff);
    return fix;
}

double FromFix32(TW_FIX32 value) {
    return value.Whole + value.Frac / 65536.0;
}

TW_UINT32 ToItem(TW_UINT16 itemType, double value) {
    if (itemType == TWTY_FIX32) {
        const TW_FIX32 fix = ToFix32(value);
        TW_UINT32 item;
        // The item is the structure's memory image, not a number: on a little-endian machine 1.5
        // (Whole 1, Frac 0x8000) becomes 0x80000001.
        std::memcpy(&item, &fix, sizeof item);
        return item;
    }
    const auto whole = static_cast<TW_INT32>(std::lround(value));
    // Cut to the type's width without sign extension: -5 as TWTY_INT16 is 0x0000FFFB here, while
    // ReadContainer widens the same item to 0xFFFFFFFB. Compare such items through FromItem, not
    // bit by bit.
    return static_cast<TW_UINT32>(whole) & (ItemSize(itemType) == 4   ? 0xffffffffu
                                            : ItemSize(itemType) == 2 ? 0xffffu
                                                                      : 0xffu);
}

// Narrow types are cut to their width first, so sign-extended and masked items decode alike:
// 0xFFFB and 0xFFFFFFFB are both -5 as TWTY_INT16.
double FromItem(TW_UINT16 itemType, TW_UINT32 item) {
    switch (itemType) {
        case TWTY_FIX32: {
            TW_FIX32 fix;
            std::memcpy(&fix, &item, sizeof fix);
            return FromFix32(fix);
        }
        case TWTY_INT8:
            return static_cast<TW_INT8>(item & 0xff);
        case TWTY_INT16:
            return static_cast<TW_INT16>(item & 0xffff);
        case TWTY_INT32:
            return static_cast<TW_INT32>(item);
        case TWTY_UINT8:
            return item & 0xff;
        case TWTY_UINT16:
        case TWTY_BOOL:
            return item & 0xffff;
        default:
            return item;
    }
}

void* OneValueBlock(TW_UINT16 itemType, TW_UINT32 item) {
    const TW_ONEVALUE value{itemType, item};
    return CopyToBlock(&value, sizeof value);
}

// The indices are written as given and count from 0; the caller keeps them inside the list, since
// ReadContainer rejects a current index beyond it.
void* EnumerationBlock(TW_UINT16 itemType, const std::vector<TW_UINT32>& items,
                       TW_UINT32 currentIndex, TW_UINT32 defaultIndex) {
    const size_t itemSize = ItemSize(itemType);
    void* block = GlobalBlockAlloc(offsetof(TW_ENUMERATION, ItemList) + items.size() * itemSize);
    if (block == nullptr) return nullptr;
    auto* bytes = static_cast<unsigned char*>(GlobalBlockData(block));
    const TW_ENUMERATION head{
        itemType, static_cast<TW_UINT32>(items.size()), currentIndex, defaultIndex, {}};
    // Copies just the fixed part: the block is sized from the start of ItemList, so with a very
    // short list it can be smaller than the whole structure.
    std::memcpy(bytes, &head, offsetof(TW_ENUMERATION, ItemList));
    for (size_t i = 0; i < items.size(); ++i) {
        // Takes the first `itemSize` bytes of the 32-bit item, which are its low-order ones on a
        // little-endian machine.
        std::memcpy(bytes + offsetof(TW_ENUMERATION, ItemList) + i * itemSize, &items[i], itemSize);
    }
    return block;
}

void* RangeBlock(TW_UINT16 itemType, const TW_RANGE& range) {
    // The type is replaced but the values are copied as they stand, so they must already be items
    // of `itemType`, as ToItem makes them.
    TW_RANGE typed = range;
    typed.ItemType = itemType;
    return CopyToBlock(&typed, sizeof typed);
}

std::optional<TW_ONEVALUE> ReadOneValue(const TW_CAPABILITY& capability) {
    // The container type is checked before the handle is touched, and the block stays with its
    // owner.
    if (capability.ConType != TWON_ONEVALUE ||
        GlobalBlockSize(capability.hContainer) < sizeof(TW_ONEVALUE)) {
        return std::nullopt;
    }
    TW_ONEVALUE value;
    std::memcpy(&value, GlobalBlockData(capability.hContainer), sizeof value);
    return value;
}

}  // namespace twainport
