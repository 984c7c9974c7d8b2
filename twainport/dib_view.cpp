/*
 * Turns a block into a view of a DIB by copying the header fields out and checking them against
 * the block's size. Of is the gate: the accessors do no checks of their own and rely on what it
 * accepted. The view points into the block, so the block must outlive it. A view read without
 * needRows has no promise that its rows lie inside.
 */
#include "twainport/dib_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/global_block.h"
#include "twainport/dib_block.h"

namespace twainport {
namespace {

template <typename T>
T ReadAt(std::span<const std::uint8_t> bytes, size_t at) {
    // Copying avoids a misaligned read; the caller must have checked that the bytes exist.
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

int DpiOf(std::int32_t pixelsPerMetre) {
    // Rounds to the nearest: 11811 pixels per metre give 299.9994, so 300 dpi. Values from 0 to 19
    // give 0.
    return static_cast<int>(std::lround(pixelsPerMetre * 0.0254));
}

}  // namespace

std::optional<DibView> DibView::Of(void* block, const DibReading& reading) {
    auto* data = static_cast<std::uint8_t*>(GlobalBlockData(block));
    const std::span<std::uint8_t> bytes(data, data == nullptr ? 0 : GlobalBlockSize(block));
    if (bytes.size() < kDibHeaderSize || ReadAt<std::uint32_t>(bytes, 0) != kDibHeaderSize)
        return std::nullopt;
    DibView dib;
    dib.bytes_ = bytes;
    dib.width_ = ReadAt<std::int32_t>(bytes, 4);
    dib.height_ = ReadAt<std::int32_t>(bytes, 8);
    dib.bits_ = ReadAt<std::uint16_t>(bytes, 14);
    dib.compression_ = ReadAt<std::uint32_t>(bytes, 16);
    dib.xPixelsPerMetre_ = ReadAt<std::int32_t>(bytes, 24);
    dib.yPixelsPerMetre_ = ReadAt<std::int32_t>(bytes, 28);
    const std::uint32_t used = ReadAt<std::uint32_t>(bytes, 32);
    // A negative height, which marks top-down rows, is refused here too. The upper limit keeps the
    // size arithmetic below far from 64-bit overflow.
    if (dib.width_ < 1 || dib.height_ < 1 || dib.width_ > kMostPixelsPerSide ||
        dib.height_ > kMostPixelsPerSide)
        return std::nullopt;
    if (dib.bits_ != 1 && dib.bits_ != 4 && dib.bits_ != 8 && dib.bits_ != 24) return std::nullopt;
    if (dib.compression_ != 0 && !reading.anyCompression) return std::nullopt;
    const std::uint32_t colours = used == 0 && dib.bits_ <= 8 ? 1u << dib.bits_ : used;
    if (colours > reading.mostColours && !reading.clampColours) return std::nullopt;
    dib.colourCount_ = std::min(colours, reading.mostColours);
    // Uses the full table length even when the count is clamped: 300 colours clamped to 256 still
    // put the rows at 40 + 1200 = 1240.
    dib.rowsOffset_ = kDibHeaderSize + 4ull * colours;
    dib.stride_ = DibStrideOf(static_cast<std::uint64_t>(dib.width_), dib.bits_);
    const std::uint64_t needed = reading.needRows ? dib.rowsOffset_ + dib.rowsSize()
                                                  : kDibHeaderSize + 4ull * dib.colourCount_;
    if (needed > bytes.size()) return std::nullopt;
    return dib;
}

DibColour DibView::colour(std::uint32_t index) const {
    // The index must be below colourCount(). Entries are stored blue, green, red.
    const std::uint8_t* entry = bytes_.data() + kDibHeaderSize + 4ull * index;
    return {entry[2], entry[1], entry[0]};
}

bool DibView::HasGreyColours() const {
    for (std::uint32_t i = 0; i < colourCount_; ++i) {
        const DibColour c = colour(i);
        if (c.red != c.green || c.green != c.blue) return false;
    }
    return true;
}

int DibView::Dpi(int given) const {
    if (given > 0) return given;
    const int x = DpiOf(xPixelsPerMetre_);
    return x > 0 ? x : DpiOf(yPixelsPerMetre_);
}

}  // namespace twainport
