// One capability of the fake manager's source: how it was scripted, the
// containers it answers with and the values it takes.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "twainport/twain_protocol.h"

namespace fake_dsm {

class FakeCapability {
public:
    static FakeCapability OneValue(TW_UINT16 itemType, TW_UINT32 item);
    static FakeCapability Enumeration(TW_UINT16 itemType, std::vector<TW_UINT32> items,
                                      TW_UINT32 currentIndex);
    static FakeCapability Range(TW_UINT16 itemType, TW_UINT32 minimum, TW_UINT32 maximum,
                                TW_UINT32 step, TW_UINT32 current);
    static FakeCapability Raw(TW_UINT16 conType, std::vector<std::uint8_t> bytes);

    void Fail(TW_UINT16 msg) { failing_.insert(msg); }
    bool Fails(TW_UINT16 msg) const { return failing_.contains(msg); }

    // The container MSG_GET answers (a new block) and its type.
    void* Container(TW_UINT16* conType) const;
    // The one value MSG_GETCURRENT answers (a new block) and its type.
    void* Current(TW_UINT16* conType) const;
    // Takes the item of a one value sent with MSG_SET; false when refused.
    bool Set(const TW_ONEVALUE& value);

private:
    enum class Kind { OneValue, Enumeration, Range, Raw };

    FakeCapability(Kind kind, TW_UINT16 itemType) : kind_(kind), itemType_(itemType) {}
    TW_UINT32 CurrentItem() const;

    Kind kind_;
    TW_UINT16 itemType_;
    TW_UINT16 rawType_ = 0;
    std::vector<TW_UINT32> items_;  // one value: the item; enumeration: the list
    TW_UINT32 current_ = 0;         // enumeration: index; range: value
    TW_UINT32 minimum_ = 0;
    TW_UINT32 maximum_ = 0;
    TW_UINT32 step_ = 0;
    std::vector<std::uint8_t> raw_;
    std::set<TW_UINT16> failing_;
};

}  // namespace fake_dsm
