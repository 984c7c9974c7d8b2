// The packed DIB in a movable block as the transfers write it: the 40-byte
// information header, the colour table, the rows.
#pragma once

#include <cstdint>
#include <vector>

namespace twainport {

inline constexpr std::uint32_t kDibHeaderSize = 40;

struct DibShape {
    std::int32_t width = 0;
    std::int32_t height = 0;  // always positive, whatever the row order
    int bitsPerPixel = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    std::uint32_t colours = 0;
};

// Bytes per row, padded to 4 bytes.
std::uint64_t DibStrideOf(std::uint64_t width, int bitsPerPixel);

// Header, colour table and rows of the shape.
std::uint64_t DibSizeOf(const DibShape& shape);

// Writes the header of the shape and the colour table (B, G, R, 0 entries)
// at the start of `bytes`, which holds at least DibSizeOf(shape).
void WriteDibHeader(std::uint8_t* bytes, const DibShape& shape,
                    const std::vector<std::uint8_t>& colourTable);

// Reverses the order of `height` rows of `stride` bytes in place.
void FlipRows(std::uint8_t* rows, std::uint64_t stride, std::uint64_t height);

}  // namespace twainport
