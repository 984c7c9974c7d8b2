/*
 * Holds one scripted capability of the fake manager and answers for it in TWAIN containers. A
 * factory function fixes the kind, which then decides how the other methods read the fields.
 * Container gives the full answer and Current the present value alone, while Set changes the
 * fields that both read afterwards. The field current_ has two meanings: an index into the items
 * for an enumeration, the value itself for a range.
 */
#include "tests/twainport/fake_dsm/fake_capability.h"

#include <algorithm>

#include "twainport/capability_containers.h"

namespace fake_dsm {

using twainport::CopyToBlock;

// Keeps exactly one item, which CurrentItem relies on when it takes the front.
FakeCapability FakeCapability::OneValue(TW_UINT16 itemType, TW_UINT32 item) {
    FakeCapability capability(Kind::OneValue, itemType);
    capability.items_ = {item};
    return capability;
}

FakeCapability FakeCapability::Enumeration(TW_UINT16 itemType, std::vector<TW_UINT32> items,
                                           TW_UINT32 currentIndex) {
    FakeCapability capability(Kind::Enumeration, itemType);
    capability.items_ = std::move(items);
    capability.current_ = currentIndex;
    return capability;
}

// The numbers are items as the container stores them, so a fixed-point value has to be converted
// before it is passed in.
FakeCapability FakeCapability::Range(TW_UINT16 itemType, TW_UINT32 minimum, TW_UINT32 maximum,
                                     TW_UINT32 step, TW_UINT32 current) {
    FakeCapability capability(Kind::Range, itemType);
    capability.minimum_ = minimum;
    capability.maximum_ = maximum;
    capability.step_ = step;
    capability.current_ = current;
    return capability;
}

// The bytes go out unchanged under the given container type, so a test can script contents that
// the other kinds cannot form. The item type of 0 is not read for this kind.
FakeCapability FakeCapability::Raw(TW_UINT16 conType, std::vector<std::uint8_t> bytes) {
    FakeCapability capability(Kind::Raw, 0);
    capability.rawType_ = conType;
    capability.raw_ = std::move(bytes);
    return capability;
}

TW_UINT32 FakeCapability::CurrentItem() const {
    switch (kind_) {
        case Kind::OneValue:
            return items_.front();
        case Kind::Enumeration:
            // An index past the end is accepted when the capability is made and reads as 0 here,
            // such as index 3 of three items.
            return current_ < items_.size() ? items_[current_] : 0;
        case Kind::Range:
            return current_;
        case Kind::Raw:
            break;
    }
    return 0;
}

void* FakeCapability::Container(TW_UINT16* conType) const {
    switch (kind_) {
        case Kind::OneValue:
            // Current calls back into Container only for the raw kind, so the two cannot call each
            // other without end.
            return Current(conType);
        case Kind::Enumeration:
            *conType = TWON_ENUMERATION;
            // The same index is passed as current and as default, so the default moves along with
            // a successful Set.
            return twainport::EnumerationBlock(itemType_, items_, current_, current_);
        case Kind::Range: {
            *conType = TWON_RANGE;
            return twainport::RangeBlock(
                itemType_, {itemType_, minimum_, maximum_, step_, current_, current_});
        }
        case Kind::Raw:
            *conType = rawType_;
            return CopyToBlock(raw_.data(), raw_.size());
    }
    return nullptr;
}

void* FakeCapability::Current(TW_UINT16* conType) const {
    if (kind_ == Kind::Raw) return Container(conType);
    *conType = TWON_ONEVALUE;
    return twainport::OneValueBlock(itemType_, CurrentItem());
}

bool FakeCapability::Set(const TW_ONEVALUE& value) {
    switch (kind_) {
        case Kind::OneValue:
            items_ = {value.Item};
            itemType_ = value.ItemType;
            return true;
        case Kind::Enumeration: {
            const TW_UINT32 item = value.Item;
            // Compares the raw items. Of 100, 200 and 300, a set of 300 makes the index 2, while
            // 250 is refused and leaves the index as it was.
            const auto found = std::find(items_.begin(), items_.end(), item);
            if (found == items_.end()) return false;
            current_ = static_cast<TW_UINT32>(found - items_.begin());
            return true;
        }
        case Kind::Range:
            current_ = value.Item;
            return true;
        case Kind::Raw:
            break;
    }
    return false;
}

}  // namespace fake_dsm
