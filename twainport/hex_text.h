// A number as the settings files write it with "%x": lower-case hex digits
// without a prefix.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace twainport {

inline std::string HexText(std::uint64_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return std::string(digits, end);
}

}  // namespace twainport
