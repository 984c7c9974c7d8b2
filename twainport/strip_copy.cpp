#include "twainport/strip_copy.h"

#include <algorithm>
#include <cstring>

namespace twainport {
namespace {

// Each copy answers how many bytes of the row it wrote.
std::size_t SwapPairs(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 1 < count; i += 2) {
        to[i] = from[i + 1];
        to[i + 1] = from[i];
    }
    return i;
}

std::size_t RgbToBgr(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 2 < count; i += 3) {
        to[i] = from[i + 2];
        to[i + 1] = from[i + 1];
        to[i + 2] = from[i];
    }
    return i;
}

// Inverts the bytes that hold the row's pixels; a 1-bit row keeps only the
// width's bits of its last byte, so the padding stays white.
std::size_t Invert(std::uint8_t* to, const std::uint8_t* from, std::size_t count,
                   const DibRows& dib) {
    const std::size_t pixelBytes =
        (static_cast<std::uint64_t>(dib.width) * static_cast<unsigned>(dib.bitsPerPixel) + 7) / 8;
    const std::size_t inverted = std::min(count, pixelBytes);
    std::size_t i = 0;
    // Eight bytes at a time, then the rest.
    for (; i + 8 <= inverted; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, from + i, sizeof word);
        word = ~word;
        std::memcpy(to + i, &word, sizeof word);
    }
    for (; i < inverted; ++i)
        to[i] = static_cast<std::uint8_t>(~from[i]);
    const unsigned tailBits = dib.width % 8;
    if (dib.bitsPerPixel == 1 && tailBits != 0 && inverted == pixelBytes && inverted > 0) {
        to[inverted - 1] &= static_cast<std::uint8_t>(0xFF00u >> tailBits);
    }
    return inverted;
}

std::size_t CopyRow(std::uint8_t* to, const std::uint8_t* from, std::size_t count,
                    const DibRows& dib) {
    if (dib.bitsPerPixel == 16) return SwapPairs(to, from, count);
    if (dib.bitsPerPixel == 24) return RgbToBgr(to, from, count);
    if (dib.invert) return Invert(to, from, count, dib);
    std::memcpy(to, from, count);
    return count;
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
        // The row is zero past what the strip fills.
        const std::size_t written = count > 0 ? CopyRow(to, strip.bytes + offset, count, dib) : 0;
        std::memset(to + written, 0, dib.stride - written);
    }
}

}  // namespace twainport
