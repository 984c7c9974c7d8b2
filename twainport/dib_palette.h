// The colours to show a DIB with on a display of 256 colours: its own colour
// table, a fixed palette, or the most frequent colours of a 24-bit image.
// The behaviour of the export MakeDibToPalette.
#pragma once

#include <cstdint>

namespace twainport {

// One entry of the palette block.
struct PaletteEntry {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t flags;
};
static_assert(sizeof(PaletteEntry) == 4);

inline constexpr std::uint32_t kMostPaletteEntries = 256;

// A new block of at most kMostPaletteEntries entries (its size / 4 of
// them), for the caller to free; NULL for a DIB that cannot be read or gives
// no colours. At most kMostPaletteEntries colours of the DIB's table are
// taken, and only those that lie inside its block.
void* MakeDibToPalette(void* dib);

}  // namespace twainport
