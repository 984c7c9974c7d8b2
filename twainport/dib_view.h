// A packed DIB handed to the image operations, read without trusting its
// header: a 40-byte information header, the colour table, bottom-up rows,
// every part checked to lie inside the block before it is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace twainport {

struct DibColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// How much of a DIB must be sound for a reader.
struct DibReading {
    // Colour tables longer than this are refused, or with `clampColours`
    // read only so far.
    std::uint32_t mostColours = 256;
    bool clampColours = false;
    // Whether all rows must lie in the block (else only the colours read).
    bool needRows = true;
    // Whether a compression other than none is accepted.
    bool anyCompression = false;
};

class DibView {
public:
    // The DIB in the block: header size 40, width and height from 1 to
    // kMostPixelsPerSide, 1, 4, 8 or 24 bits. The colour table has biClrUsed
    // entries, or 2^bits for 8 or fewer bits when that is 0, and lies before
    // the rows. Nothing when a part that `reading` needs lies outside the
    // block.
    static std::optional<DibView> Of(void* block, const DibReading& reading = {});

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    int bits() const { return bits_; }
    std::uint32_t compression() const { return compression_; }
    std::uint32_t colourCount() const { return colourCount_; }
    DibColour colour(std::uint32_t index) const;
    // Whether every colour has equal red, green and blue.
    bool HasGreyColours() const;
    std::uint64_t stride() const { return stride_; }
    std::uint8_t* rows() const { return bytes_.data() + rowsOffset_; }
    std::uint8_t* row(std::int32_t index) const { return rows() + stride_ * index; }
    std::uint64_t rowsSize() const { return stride_ * static_cast<std::uint64_t>(height_); }
    std::int32_t xPixelsPerMetre() const { return xPixelsPerMetre_; }
    std::int32_t yPixelsPerMetre() const { return yPixelsPerMetre_; }
    // dots per inch: `given` when above 0, else from the pixels per metre,
    // the horizontal first; 0 when neither gives one.
    int Dpi(int given) const;

private:
    std::span<std::uint8_t> bytes_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int bits_ = 0;
    std::uint32_t compression_ = 0;
    std::int32_t xPixelsPerMetre_ = 0;
    std::int32_t yPixelsPerMetre_ = 0;
    std::uint32_t colourCount_ = 0;
    std::uint64_t rowsOffset_ = 0;
    std::uint64_t stride_ = 0;
};

// The largest width or height accepted.
inline constexpr std::int32_t kMostPixelsPerSide = 65535;

}  // namespace twainport
