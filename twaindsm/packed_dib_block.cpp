/*
 * Turns the rows a PageReader holds into one memory block laid out as header, colour table and
 * pixel rows. The sizes are worked out and checked first, then the block is allocated and filled,
 * with the rows copied in reverse order. A local owner holds the block until the last line hands
 * it to the caller.
 */
#include "twaindsm/packed_dib_block.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/global_block.h"
#include "platform/imaging/packed_dib.h"

namespace twaindsm {
namespace {

void PutLe16(std::uint8_t* at, std::uint16_t value) {
    std::memcpy(at, &value, sizeof value);
}
void PutLe32(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

// The colour table: white then black for 1 bit, ascending grey for 8 bits.
void PutPalette(std::uint8_t* at, int bitsPerPixel) {
    if (bitsPerPixel == 1) {
        // The reader's 1 bits are black, so with white at index 0 the rows can be copied without
        // inverting them.
        const std::uint8_t table[8] = {255, 255, 255, 0, 0, 0, 0, 0};
        std::memcpy(at, table, sizeof table);
        return;
    }
    for (int i = 0; i < 256; ++i) {
        const auto grey = static_cast<std::uint8_t>(i);
        const std::uint8_t entry[4] = {grey, grey, grey, 0};
        std::memcpy(at + 4 * i, entry, sizeof entry);
    }
}

}  // namespace

void* PackedDibBlock(const PageReader& page, double dpi) {
    const PageFormat& format = page.format();
    // The rows the reader holds: none of them was taken by strips before.
    const std::uint64_t height = page.rows().size() / format.rowBytes;
    // 1 bit at width 10 has 2 bytes a row in the reader but a stride of 4 here.
    const std::uint64_t stride = imaging::DibStride(format.width, format.bitsPerPixel);
    const std::uint32_t colours = format.bitsPerPixel == 1 ? 2 : format.bitsPerPixel == 8 ? 256 : 0;
    const std::uint64_t bitsOffset = imaging::kInfoHeaderSize + 4ull * colours;
    const std::uint64_t size = bitsOffset + stride * height;
    // The header holds the height as a signed and the image size as an unsigned 32-bit number.
    if (height > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
        stride * height > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(size));
    if (!block) return nullptr;
    auto* dib = static_cast<std::uint8_t*>(GlobalBlockData(block.get()));
    // The header counts pixels per metre: 300 dpi / 0.0254 gives 11811.
    const auto pixelsPerMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
    PutLe32(dib, imaging::kInfoHeaderSize);
    PutLe32(dib + 4, static_cast<std::uint32_t>(format.width));
    PutLe32(dib + 8, static_cast<std::uint32_t>(height));
    PutLe16(dib + 12, 1);
    PutLe16(dib + 14, static_cast<std::uint16_t>(format.bitsPerPixel));
    PutLe32(dib + 20, static_cast<std::uint32_t>(stride * height));
    PutLe32(dib + 24, pixelsPerMetre);
    PutLe32(dib + 28, pixelsPerMetre);
    PutLe32(dib + 32, colours);
    PutPalette(dib + imaging::kInfoHeaderSize, format.bitsPerPixel);
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint8_t* source = page.rows().data() + y * format.rowBytes;
        // The first row read goes to the last place: with 100 rows, row 0 lands at index 99.
        std::uint8_t* row = dib + bitsOffset + (height - 1 - y) * stride;
        std::memcpy(row, source, format.rowBytes);
        // The reader delivers R, G, B; swapping the outer bytes of each pixel gives B, G, R.
        if (format.bitsPerPixel == 24) {
            for (std::size_t x = 0; x + 2 < format.rowBytes; x += 3)
                std::swap(row[x], row[x + 2]);
        }
    }
    return block.release();
}

}  // namespace twaindsm
