// Drawing files of the handwriting product written by the tests: the header
// fields as given, the rows run-length coded as the product codes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace import_testing {

// The run-length code of `bytes`: runs of 0x00 and of 0xFF as the byte and
// a count (at most 255), every other byte as itself.
std::vector<std::uint8_t> RunLengthCode(std::span<const std::uint8_t> bytes);

// A drawing file: the magic with its zero byte, width, height and
// resolution at 24, 28 and 32, `stream` from 68 on.
std::vector<std::uint8_t> DrawSample(std::int32_t width, std::int32_t height, std::int32_t dpi,
                                     std::span<const std::uint8_t> stream);

}  // namespace import_testing
