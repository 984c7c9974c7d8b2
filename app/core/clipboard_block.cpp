#include "app/core/clipboard_block.h"

namespace clipboard_block {

std::vector<std::uint8_t> Encode(const std::vector<DocumentReference>&, std::size_t room,
                                 std::vector<std::size_t>&) {
    return std::vector<std::uint8_t>(kCountSize + room * kRecordSize, 0);
}

std::vector<DocumentReference> Decode(std::span<const std::uint8_t>) {
    return {};
}

}  // namespace clipboard_block
