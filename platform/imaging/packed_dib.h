// The packed DIB: an information header, its colour table and the pixel
// rows, in one byte block that its holder owns. Images cross between the
// scanner libraries, the image library and the main program in this form,
// and the control hands its image out in it. ParseDibLayout checks every
// length and count of the header before a caller touches the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imaging {

inline constexpr std::uint32_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER
inline constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER

enum DibCompression : std::uint32_t {
    kDibRgb = 0,
    kDibRle8 = 1,
    kDibRle4 = 2,
    kDibBitFields = 3,
};

// Where the parts of a DIB lie, all offsets from the start of its header.
struct DibLayout {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // always positive
    bool topDown = false;     // the header's height was negative
    int bitCount = 0;         // 1, 4, 8, 16, 24 or 32
    std::uint32_t compression = kDibRgb;
    std::uint32_t colorCount = 0;  // entries in the colour table
    std::uint64_t paletteOffset = 0;
    int paletteEntrySize = 4;  // 3 for the core header
    std::uint64_t bitsOffset = 0;
    std::uint64_t stride = 0;            // bytes per uncompressed row
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue, for 16 and 32 bits
    int xDpi = 0;                        // 0: none stored
    int yDpi = 0;
};

// The bytes per row of an uncompressed DIB: rows padded to 4 bytes.
inline std::uint64_t DibStride(std::uint64_t width, int bitCount) {
    return (width * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

// The largest information header a DIB may have.
inline constexpr std::uint32_t kMaxDibHeaderSize = 1024;

// The fields of the DIB's information header alone (size, depth,
// compression, colour count, resolution), each checked; the colour table and
// the rows are not looked at. Nothing when a field is out of range or the
// header is cut short.
std::optional<DibLayout> ParseDibHeader(std::span<const std::uint8_t> dib);

// Parses the header of the DIB in `dib`. `bitsOffset` is where the rows start
// when a file header says so; without it the rows follow the colour table.
// Nothing when a field is out of range or a part lies outside `dib` (for
// uncompressed rows: all of them must be there).
std::optional<DibLayout> ParseDibLayout(std::span<const std::uint8_t> dib,
                                        std::optional<std::uint64_t> bitsOffset = std::nullopt);

// dots per inch from pixels per metre (0 for none).
int DpiFromPixelsPerMetre(std::int64_t pixelsPerMetre);
std::int32_t PixelsPerMetreFromDpi(int dpi);

// An owning block holding one packed DIB.
class PackedDib {
public:
    PackedDib() = default;
    explicit PackedDib(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::span<std::uint8_t> bytes() { return bytes_; }
    // Hands the block over to a receiver that frees it itself.
    std::vector<std::uint8_t> release() && { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace imaging
