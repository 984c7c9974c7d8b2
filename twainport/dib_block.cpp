/*
 * Computes the layout of a packed DIB and fills in its start. The stride calculation is the base
 * of both the total size and the header's image size, so a block allocated with DibSizeOf matches
 * what WriteDibHeader records. Rows are left to the caller, who can reverse them with FlipRows.
 */
#include "twainport/dib_block.h"

#include <algorithm>
#include <cstring>

namespace twainport {
namespace {

#pragma pack(push, 2)
struct InfoHeader {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
#pragma pack(pop)
// The struct is copied bytewise into the block, so its size must equal the header size.
static_assert(sizeof(InfoHeader) == kDibHeaderSize);

}  // namespace

std::uint64_t DibStrideOf(std::uint64_t width, int bitsPerPixel) {
    // Rounds the bits up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 units, 32 bytes.
    return (width * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

std::uint64_t DibSizeOf(const DibShape& shape) {
    return kDibHeaderSize + 4ull * shape.colours +
           DibStrideOf(static_cast<std::uint64_t>(shape.width), shape.bitsPerPixel) *
               static_cast<std::uint64_t>(shape.height);
}

void WriteDibHeader(std::uint8_t* bytes, const DibShape& shape,
                    const std::vector<std::uint8_t>& colourTable) {
    const InfoHeader header{
        kDibHeaderSize,
        shape.width,
        shape.height,
        1,
        static_cast<std::uint16_t>(shape.bitsPerPixel),
        0,
        static_cast<std::uint32_t>(
            DibStrideOf(static_cast<std::uint64_t>(shape.width), shape.bitsPerPixel) *
            static_cast<std::uint64_t>(shape.height)),
        shape.xPixelsPerMetre,
        shape.yPixelsPerMetre,
        shape.colours,
        0};
    std::memcpy(bytes, &header, sizeof header);
    // A longer table is cut to the shape's colours; a shorter one leaves the remaining entries as
    // they were.
    const std::size_t tableBytes = std::min<std::size_t>(colourTable.size(), 4ull * shape.colours);
    if (tableBytes > 0) std::memcpy(bytes + kDibHeaderSize, colourTable.data(), tableBytes);
}

void FlipRows(std::uint8_t* rows, std::uint64_t stride, std::uint64_t height) {
    // With 5 rows this swaps 0 with 4 and 1 with 3, and the middle row stays. Comparing top + 1
    // avoids unsigned wraparound at height 0.
    for (std::uint64_t top = 0, bottom = height; top + 1 < bottom; ++top, --bottom) {
        std::swap_ranges(rows + top * stride, rows + (top + 1) * stride,
                         rows + (bottom - 1) * stride);
    }
}

}  // namespace twainport
