/*
 * Checks the header of a device-independent bitmap held in memory and works out where its masks,
 * palette and rows lie. ParseDibHeader reads and validates the fields; ParseDibLayout builds on
 * it, walking from header to masks to palette to rows and checking each part against the buffer
 * before using it. No pixels are decoded, and any inconsistency gives an empty result.
 */
#include "platform/imaging/packed_dib.h"

#include <cmath>
#include <limits>

#include "platform/imaging/byte_order.h"
#include "platform/imaging/image.h"

namespace imaging {
namespace {

constexpr double kMetresPerInch = 0.0254;

bool ValidBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool ValidCompression(const DibLayout& d) {
    switch (d.compression) {
        case kDibRgb:
            return true;
        case kDibRle8:
            return d.bitCount == 8 && !d.topDown;
        case kDibRle4:
            return d.bitCount == 4 && !d.topDown;
        case kDibBitFields:
            return d.bitCount == 16 || d.bitCount == 32;
        default:
            return false;
    }
}

// A mask must be one run of set bits inside the pixel's width.
bool ValidMask(std::uint32_t mask, int bitCount) {
    if (mask == 0) return true;
    // The width test comes first because shifting a 32-bit value by 32 is undefined.
    if (bitCount < 32 && (mask >> bitCount) != 0) return false;
    // Adding the lowest set bit to an unbroken run carries past its top: 0x03E0 + 0x20 = 0x0400
    // shares no bit with the mask. With a gap, as in 0x05, the sum 0x06 still shares 0x04 and the
    // mask is refused. A run up to bit 31 wraps to 0 and passes.
    const std::uint32_t low = mask & (~mask + 1);
    const std::uint32_t run = mask + low;
    return (run & mask) == 0;
}

void SetDefaultMasks(DibLayout& d) {
    if (d.bitCount == 16) {
        d.masks[0] = 0x7C00;
        d.masks[1] = 0x03E0;
        d.masks[2] = 0x001F;
    } else if (d.bitCount == 32) {
        d.masks[0] = 0xFF0000;
        d.masks[1] = 0x00FF00;
        d.masks[2] = 0x0000FF;
    }
}

// Reads the fields of the core (12-byte) or the info (40 bytes and more)
// header; the header itself is known to fit.
bool ReadHeaderFields(std::span<const std::uint8_t> dib, DibLayout& d) {
    // Held in 64 bits so that negating the lowest 32-bit value below cannot overflow.
    std::int64_t height = 0;
    int planes = 0;
    if (d.headerSize == kCoreHeaderSize) {
        // The core header's sizes are unsigned 16-bit values, so its rows cannot be marked as
        // top-down.
        d.width = *ReadLe16(dib, 4);
        height = *ReadLe16(dib, 6);
        planes = *ReadLe16(dib, 8);
        d.bitCount = *ReadLe16(dib, 10);
        d.paletteEntrySize = 3;
        d.colorCount = d.bitCount <= 8 ? 1u << d.bitCount : 0;
    } else {
        d.width = static_cast<std::int32_t>(*ReadLe32(dib, 4));
        height = static_cast<std::int32_t>(*ReadLe32(dib, 8));
        planes = *ReadLe16(dib, 12);
        d.bitCount = *ReadLe16(dib, 14);
        d.compression = *ReadLe32(dib, 16);
        d.xDpi = DpiFromPixelsPerMetre(static_cast<std::int32_t>(*ReadLe32(dib, 24)));
        d.yDpi = DpiFromPixelsPerMetre(static_cast<std::int32_t>(*ReadLe32(dib, 28)));
        // 0 means a full palette: 16 entries at 4 bits. Above 8 bits the pixels do not need a
        // palette, but its entries still take up space before the rows.
        const std::uint32_t used = *ReadLe32(dib, 32);
        if (d.bitCount <= 8 && d.bitCount > 0) {
            const std::uint32_t full = 1u << d.bitCount;
            if (used > full) return false;
            d.colorCount = used == 0 ? full : used;
        } else {
            if (used > 256) return false;
            d.colorCount = used;
        }
    }
    if (planes != 1 || !ValidBitCount(d.bitCount) || d.width <= 0 || height == 0) return false;
    d.topDown = height < 0;
    // The lowest 32-bit value has no positive counterpart that d.height could hold.
    if (height == std::numeric_limits<std::int32_t>::min()) return false;
    d.height = static_cast<std::int32_t>(height < 0 ? -height : height);
    return ValidCompression(d) && FitsInMemory(d.width, d.height, d.bitCount > 8 ? 24 : 8);
}

}  // namespace

// Rounds to the nearest: 11811 pixels per metre give 299.9994, so 300, and PixelsPerMetreFromDpi
// turns 300 back into 11811. Unknown or negative values give 0 both ways.
int DpiFromPixelsPerMetre(std::int64_t pixelsPerMetre) {
    if (pixelsPerMetre <= 0) return 0;
    const double dpi = std::floor(static_cast<double>(pixelsPerMetre) * kMetresPerInch + 0.5);
    return dpi > 32767 ? 32767 : static_cast<int>(dpi);
}

std::int32_t PixelsPerMetreFromDpi(int dpi) {
    if (dpi <= 0) return 0;
    return static_cast<std::int32_t>(std::floor(dpi / kMetresPerInch + 0.5));
}

std::optional<DibLayout> ParseDibHeader(std::span<const std::uint8_t> dib) {
    DibLayout d;
    const std::optional<std::uint32_t> headerSize = ReadLe32(dib, 0);
    if (!headerSize) return std::nullopt;
    d.headerSize = *headerSize;
    if (d.headerSize != kCoreHeaderSize && d.headerSize < kInfoHeaderSize) return std::nullopt;
    // Proves that the whole header is in the buffer, which lets ReadHeaderFields dereference its
    // reads without testing them.
    if (d.headerSize > kMaxDibHeaderSize || !HasBytes(dib, 0, d.headerSize)) return std::nullopt;
    if (!ReadHeaderFields(dib, d)) return std::nullopt;
    return d;
}

// `bitsOffset`, when given, counts from the start of `dib`; otherwise the rows follow the palette
// directly. A 12-byte header with 4 bits per pixel has 16 entries of 3 bytes, so its rows start at
// 12 + 48 = 60.
std::optional<DibLayout> ParseDibLayout(std::span<const std::uint8_t> dib,
                                        std::optional<std::uint64_t> bitsOffset) {
    std::optional<DibLayout> header = ParseDibHeader(dib);
    if (!header) return std::nullopt;
    DibLayout& d = *header;
    std::uint64_t afterHeader = d.headerSize;
    SetDefaultMasks(d);
    if (d.compression == kDibBitFields) {
        // The masks follow a 40-byte header, or lie inside a longer one.
        const std::uint64_t masksAt = kInfoHeaderSize;
        // A header longer than 40 bytes but shorter than 52 would hold only part of the three
        // masks.
        if (d.headerSize != kInfoHeaderSize && d.headerSize < kInfoHeaderSize + 12)
            return std::nullopt;
        if (!HasBytes(dib, masksAt, 12)) return std::nullopt;
        for (int i = 0; i < 3; ++i)
            d.masks[i] = *ReadLe32(dib, masksAt + 4 * i);
        // Masks outside the header push the palette back by their 12 bytes; inside a longer header
        // they are already counted.
        if (d.headerSize == kInfoHeaderSize) afterHeader += 12;
        for (std::uint32_t mask : d.masks)
            if (!ValidMask(mask, d.bitCount)) return std::nullopt;
    }
    d.paletteOffset = afterHeader;
    const std::uint64_t paletteBytes =
        static_cast<std::uint64_t>(d.colorCount) * static_cast<std::uint64_t>(d.paletteEntrySize);
    if (!HasBytes(dib, d.paletteOffset, paletteBytes)) return std::nullopt;
    d.bitsOffset = bitsOffset.value_or(d.paletteOffset + paletteBytes);
    // The rows may not overlap a palette that the pixels index. Above 8 bits the palette is
    // optional, so an offset pointing into it is accepted.
    if (d.bitsOffset < d.paletteOffset + (d.bitCount <= 8 ? paletteBytes : 0)) return std::nullopt;
    d.stride = DibStride(static_cast<std::uint64_t>(d.width), d.bitCount);
    const bool compressed = d.compression == kDibRle8 || d.compression == kDibRle4;
    // The length of run-length data is not known before decoding, so only its start is checked
    // against the buffer.
    const std::uint64_t rowBytes = compressed ? 0 : d.stride * static_cast<std::uint64_t>(d.height);
    if (!HasBytes(dib, d.bitsOffset, rowBytes)) return std::nullopt;
    return d;
}

}  // namespace imaging
