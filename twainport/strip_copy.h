// Copies the rows of one strip of a memory transfer into a packed DIB's
// pixel rows: clamped to the DIB, never reading past what the source wrote,
// 16-bit samples byte-swapped, RGB turned to BGR, inverted where the
// source's polarity asks for it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace twainport {

// The pixel rows of the DIB being filled.
struct DibRows {
    std::uint8_t* bits = nullptr;
    std::size_t stride = 0;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    int bitsPerPixel = 0;
    bool topDown = false;  // row 0 first in memory, else the last row first
    bool invert = false;
};

// One strip as the source handed it over: `size` bytes that hold data (the
// smaller of what it says it wrote and the buffer), rows `bytesPerRow` apart.
struct StripBytes {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::uint32_t bytesPerRow = 0;
    std::uint32_t rows = 0;
};

// Copies the strip's rows to the rows from `firstRow` on (counted from the
// top); rows at or beyond the height are dropped. Each row is zeroed first.
void CopyStrip(const DibRows& dib, const StripBytes& strip, std::uint64_t firstRow);

}  // namespace twainport
