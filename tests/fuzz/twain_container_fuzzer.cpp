// Feeds any bytes as a capability container of the type the first byte
// picks: reading its current item never reads past the bytes, and a one
// value the library builds reads back as its item.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/global_block.h"
#include "tests/fuzz/fuzz_checks.h"
#include "twainport/capability_container.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const TW_UINT16 types[] = {TWON_ONEVALUE, TWON_ENUMERATION, TWON_RANGE, TWON_ARRAY, 0};
    const TW_UINT16 conType = types[data[0] % 5];
    // An exactly sized copy, so that a read past the end is caught.
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    const auto item =
        twainport::CurrentItem(conType, bytes.empty() ? nullptr : bytes.data(), bytes.size());
    if (item && conType == TWON_ONEVALUE) {
        TW_UINT16 itemType = 0;
        std::memcpy(&itemType, bytes.data(), sizeof itemType);
        const platform::UniqueGlobalBlock again = twainport::MakeOneValue(itemType, *item);
        fuzzing::Require(again != nullptr);
        fuzzing::Require(twainport::CurrentItem(TWON_ONEVALUE, GlobalBlockData(again.get()),
                                                GlobalBlockSize(again.get())) == item);
    }
    return 0;
}
