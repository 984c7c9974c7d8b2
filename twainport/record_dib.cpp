/*
 * Turns picture records into packed DIBs: header, colour table, then rows. The colour count
 * derived from the record sets both the table that is built and the size reported, so the two
 * agree. StoreGreyDib settles the block's memory first, then writes the header through
 * WriteRecordDibHeader and copies the rows behind it.
 */
#include "twainport/record_dib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/global_block.h"

namespace twainport {
namespace {

std::uint32_t ColourCountOf(const CPictInfo& record) {
    switch (record.bitsPerPixel) {
        case 1:
            return record.colorCount > 0 ? record.colorCount : 2;
        case 8:
            return record.colorCount > 0 ? record.colorCount : 256;
        default:
            return 0;
    }
}

// Entries are four bytes in the order blue, green, red, zero, while the record holds red, green,
// blue as 16-bit values, which are clamped to a byte. Without a table the greys fall from 255: one
// bit gives 255 and 0, eight bits give 255, 254 and so on down to 0.
std::vector<std::uint8_t> ColourTableOf(const CPictInfo& record, std::uint32_t colours) {
    std::vector<std::uint8_t> table(4ull * colours);
    const int step = record.bitsPerPixel == 1 ? 255 : 1;
    for (std::uint32_t i = 0; i < colours; ++i) {
        std::uint8_t* entry = table.data() + 4ull * i;
        if (record.colorCount > 0 && record.colorTable != nullptr) {
            const std::int16_t* rgb = record.colorTable + 3ull * i;
            for (int c = 0; c < 3; ++c)
                entry[2 - c] = static_cast<std::uint8_t>(std::clamp<int>(rgb[c], 0, 255));
        } else {
            const auto grey = static_cast<std::uint8_t>(std::max<int>(255 - step * i, 0));
            entry[0] = entry[1] = entry[2] = grey;
        }
    }
    return table;
}

}  // namespace

std::int32_t PixelsPerMetreOf(int dpi) {
    // 300 dpi gives 30000 / 2.54 = 11811.02, rounded to 11811.
    return static_cast<std::int32_t>(std::lround(dpi * 100 / 2.54));
}

std::uint64_t WriteRecordDibHeader(std::uint8_t* bytes, const CPictInfo& record) {
    const std::int32_t pixelsPerMetre = PixelsPerMetreOf(record.resolution);
    const DibShape shape{record.width,   record.height,  record.bitsPerPixel,
                         pixelsPerMetre, pixelsPerMetre, ColourCountOf(record)};
    WriteDibHeader(bytes, shape, ColourTableOf(record, shape.colours));
    return kDibHeaderSize + 4ull * shape.colours;
}

std::uint64_t GreyDibSizeOf(const CPictInfo& grey) {
    return kGreyDibRowsOffset + DibStrideOf(static_cast<std::uint64_t>(grey.width), 8) *
                                    static_cast<std::uint64_t>(grey.height);
}

bool StoreGreyDib(void** block, const CPictInfo& grey) {
    const std::uint64_t size = GreyDibSizeOf(grey);
    if (*block == nullptr) {
        *block = GlobalBlockAlloc(size);
        if (*block == nullptr) return false;
    } else if (GlobalBlockSize(*block) != size && GlobalBlockResize(*block, size) == 0) {
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(GlobalBlockData(*block));
    // The grey DIB always has its 256 greys, level 0 white.
    CPictInfo header = grey;
    // A zero count makes both helpers pass over the record's own colours and give 256 greys, so
    // the table ends exactly where the rows start.
    header.colorCount = 0;
    WriteRecordDibHeader(bytes, header);
    const std::uint64_t stride = DibStrideOf(static_cast<std::uint64_t>(grey.width), 8);
    for (std::int32_t y = 0; y < grey.height; ++y) {
        std::uint8_t* row = bytes + kGreyDibRowsOffset + stride * y;
        // Clears the padding that fills the row up to its stride, since the copy covers only the
        // pixels.
        std::memset(row, 0, stride);
        std::memcpy(row, grey.rows + static_cast<std::int64_t>(grey.bytesPerRow) * y,
                    static_cast<size_t>(grey.width));
    }
    return true;
}

}  // namespace twainport
