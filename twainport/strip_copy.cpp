#include "twainport/strip_copy.h"

#include <algorithm>
#include <cstring>

namespace twainport {
namespace {

void SwapPairs(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        to[i] = from[i + 1];
        to[i + 1] = from[i];
    }
}

void RgbToBgr(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
    }
}

// Inverts the bytes that hold the row's pixels; a 1-bit row keeps only the
// width's bits of its last byte, so the padding stays white.
void Invert(std::uint8_t* to, const std::uint8_t* from, std::size_t count, const DibRows& dib) {
    const std::size_t pixelBytes =
        (static_cast<std::uint64_t>(dib.width) * static_cast<unsigned>(dib.bitsPerPixel) + 7) / 8;
    const std::size_t inverted = std::min(count, pixelBytes);
    for (std::size_t i = 0; i < inverted; ++i)
        to[i] = static_cast<std::uint8_t>(~from[i]);
    const unsigned tailBits = dib.width % 8;
    if (dib.bitsPerPixel == 1 && tailBits != 0 && inverted == pixelBytes && inverted > 0) {
        to[inverted - 1] &= static_cast<std::uint8_t>(0xFF00u >> tailBits);
    }
}

void CopyRow(std::uint8_t* to, const std::uint8_t* from, std::size_t count, const DibRows& dib) {
    if (dib.bitsPerPixel == 16) {
        SwapPairs(to, from, count);
    } else if (dib.bitsPerPixel == 24) {
        RgbToBgr(to, from, count);
    } else if (dib.invert) {
        Invert(to, from, count, dib);
    } else {
        std::memcpy(to, from, count);
    }
}

}  // namespace

void CopyStrip(const DibRows& dib, const StripBytes& strip, std::uint64_t firstRow) {
    if (dib.bits == nullptr || strip.bytes == nullptr) return;
    for (std::uint32_t i = 0; i < strip.rows; ++i) {
        const std::uint64_t row = firstRow + i;
        if (row >= dib.height) return;
        const std::uint64_t offset = static_cast<std::uint64_t>(i) * strip.bytesPerRow;
        const std::size_t available = offset < strip.size ? strip.size - offset : 0;
        const std::size_t count =
            std::min({dib.stride, static_cast<std::size_t>(strip.bytesPerRow), available});
        const std::uint64_t place = dib.topDown ? row : dib.height - 1 - row;
        std::uint8_t* to = dib.bits + place * dib.stride;
        std::memset(to, 0, dib.stride);
        if (count > 0) CopyRow(to, strip.bytes + offset, count, dib);
    }
}

}  // namespace twainport
