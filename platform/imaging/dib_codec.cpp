/*
 * Turns packed DIBs and BMP files into images and back. Parsing yields a DibLayout, whose offsets
 * count from the DIB header and not from the start of the file; DecodeDib then picks the
 * run-length or the plain row decoder from it. The palette and the plain rows are read where the
 * layout says with no further length check, so a layout must go with the bytes it was parsed from.
 * Encoding writes an uncompressed bottom-up DIB, and the file form puts a file header before it.
 */
#include "platform/imaging/dib_codec.h"

#include <cstring>

#include "platform/imaging/byte_order.h"

namespace imaging {
namespace {

// The file header's "BM" with room for the rest of the file header.
bool IsBmpFile(std::span<const std::uint8_t> file) {
    return HasBytes(file, 0, kBmpFileHeaderSize) && file[0] == 'B' && file[1] == 'M';
}

// Entries are stored blue, green, red; paletteEntrySize sets the step, so further bytes of an
// entry are passed over.
QList<QRgb> ReadPalette(std::span<const std::uint8_t> dib, const DibLayout& d) {
    QList<QRgb> table;
    for (std::uint32_t i = 0; i < d.colorCount; ++i) {
        const std::uint64_t at = d.paletteOffset + std::uint64_t{i} * d.paletteEntrySize;
        table.push_back(qRgb(dib[at + 2], dib[at + 1], dib[at]));
    }
    return table;
}

// One colour channel of a 16- or 32-bit pixel, taken through its mask and
// scaled to 0..255.
class MaskChannel {
public:
    // Finds the lowest set bit and the length of the run of ones from there: 0x7C00 gives shift 10
    // and width 5. A zero mask must leave early with width 0, since the search for a set bit would
    // not end.
    explicit MaskChannel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        while (((mask >> shift_) & 1) == 0)
            ++shift_;
        while (shift_ + width_ < 32 && ((mask >> (shift_ + width_)) & 1) != 0)
            ++width_;
    }

    int operator()(std::uint32_t pixel) const {
        if (width_ == 0) return 0;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        // Wide channels keep their top 8 bits. Narrow ones are scaled with rounding, so 5 bits map
        // 31 to 255 and 16 to (16 * 255 + 15) / 31 = 132.
        if (width_ >= 8) return static_cast<int>(value >> (width_ - 8));
        const std::uint32_t max = (1u << width_) - 1;
        return static_cast<int>((value * 255 + max / 2) / max);
    }

private:
    std::uint32_t mask_;
    int shift_ = 0;
    int width_ = 0;
};

void DecodeIndexedRow(const std::uint8_t* src, const DibLayout& d, uchar* dst) {
    const int width = d.width;
    if (d.bitCount == 1) {
        // Both sides pack 8 pixels to a byte with the leftmost in the high bit, so the bytes are
        // copied as they are; 10 pixels take 2 bytes.
        std::memcpy(dst, src, static_cast<std::size_t>(width + 7) / 8);
    } else if (d.bitCount == 4) {
        // Two pixels share a source byte, the left one in the high half; the image holds each in a
        // byte of its own.
        for (int x = 0; x < width; ++x)
            dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
    } else {
        std::memcpy(dst, src, static_cast<std::size_t>(width));
    }
}

void DecodeRgbRow(const std::uint8_t* src, const DibLayout& d, const MaskChannel (&channels)[3],
                  QRgb* dst) {
    for (int x = 0; x < d.width; ++x) {
        if (d.bitCount == 24) {
            const std::uint8_t* p = src + 3 * x;
            dst[x] = qRgb(p[2], p[1], p[0]);
            continue;
        }
        const std::uint32_t pixel =
            d.bitCount == 16
                ? static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))
                : static_cast<std::uint32_t>(src[4 * x]) | (std::uint32_t{src[4 * x + 1]} << 8) |
                      (std::uint32_t{src[4 * x + 2]} << 16) | (std::uint32_t{src[4 * x + 3]} << 24);
        dst[x] = qRgb(channels[0](pixel), channels[1](pixel), channels[2](pixel));
    }
}

bool DecodeUncompressed(std::span<const std::uint8_t> dib, const DibLayout& d, QImage& pixels,
                        const ProgressFn& progress) {
    const MaskChannel channels[3] = {MaskChannel(d.masks[0]), MaskChannel(d.masks[1]),
                                     MaskChannel(d.masks[2])};
    RowProgress rows(progress, d.height);
    for (int y = 0; y < d.height; ++y) {
        // Image rows run from the top, DIB rows from the bottom unless topDown is set: with height
        // 100, y = 0 reads stored row 99. The 64-bit type keeps the product with the stride from
        // overflowing an int.
        const std::uint64_t sourceRow = d.topDown ? y : d.height - 1 - y;
        const std::uint8_t* src = dib.data() + d.bitsOffset + sourceRow * d.stride;
        if (d.bitCount <= 8)
            DecodeIndexedRow(src, d, pixels.scanLine(y));
        else
            DecodeRgbRow(src, d, channels, reinterpret_cast<QRgb*>(pixels.scanLine(y)));
        rows.Row(y + 1);
    }
    return true;
}

// Run-length coded rows (bottom-up only). Pixels outside the image are
// dropped; running out of data before the end-of-bitmap code is a failure.
bool DecodeRunLength(std::span<const std::uint8_t> dib, const DibLayout& d, QImage& pixels,
                     const ProgressFn& progress) {
    const bool fourBit = d.compression == kDibRle4;
    // Codes may skip pixels or end lines early, and what they skip keeps index 0.
    pixels.fill(0);
    RowProgress rows(progress, d.height);
    std::uint64_t pos = d.bitsOffset;
    std::int64_t x = 0;
    std::int64_t y = 0;  // counted from the bottom row
    // x advances even for a dropped pixel and does not wrap at the width, so a run too long for
    // its row stays out of the next one.
    const auto put = [&](std::uint8_t index) {
        if (x < d.width && y < d.height)
            pixels.scanLine(static_cast<int>(d.height - 1 - y))[x] = index;
        ++x;
    };
    while (HasBytes(dib, pos, 2)) {
        const std::uint8_t count = dib[pos];
        const std::uint8_t value = dib[pos + 1];
        pos += 2;
        if (count > 0) {
            // In 4-bit data the two halves of the value alternate: count 5 with value 0x12 gives
            // 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(fourBit ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
            rows.Row(static_cast<int>(std::min<std::int64_t>(y, d.height)));
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // move right and up
            if (!HasBytes(dib, pos, 2)) return false;
            x += dib[pos];
            y += dib[pos + 1];
            pos += 2;
        } else {  // `value` pixels stored as they are, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, and the odd byte count adds a pad byte, so pos moves
            // on by 4.
            const std::uint64_t bytes = fourBit ? (value + 1u) / 2 : value;
            if (!HasBytes(dib, pos, bytes)) return false;
            for (int i = 0; i < value; ++i) {
                const std::uint8_t b = dib[pos + (fourBit ? i / 2 : i)];
                put(fourBit ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            pos += bytes + (bytes & 1);
        }
    }
    return false;
}

void AppendIndexedRow(const Image& image, int row, int bits, std::vector<std::uint8_t>& out) {
    const uchar* src = image.pixels.constScanLine(row);
    const int width = image.width();
    if (bits == 1) {
        const int bytes = (width + 7) / 8;
        out.insert(out.end(), src, src + bytes);
        // Clears the bits behind the last pixel: for width 10 the mask is 0xC0, which keeps the 2
        // used bits.
        if (width % 8 != 0) out.back() &= static_cast<std::uint8_t>(0xFF << (8 - width % 8));
    } else if (bits == 4) {
        for (int x = 0; x < width; x += 2) {
            const int high = src[x] & 0x0F;
            const int low = x + 1 < width ? (src[x + 1] & 0x0F) : 0;
            out.push_back(static_cast<std::uint8_t>((high << 4) | low));
        }
    } else {
        out.insert(out.end(), src, src + width);
    }
}

void AppendRgbRow(const Image& image, int row, int bits, std::vector<std::uint8_t>& out) {
    const QRgb* src = reinterpret_cast<const QRgb*>(image.pixels.constScanLine(row));
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = src[x];
        if (bits == 16) {
            // Five bits a channel with the top bit 0, the layout a 16-bit DIB has when it carries
            // no masks; white becomes 0x7FFF.
            AppendLe16(out, ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        if (bits == 32) out.push_back(0);
    }
}

// No depth is converted on encoding: indexed images must match exactly, and only a 24-bit image
// can be written at 16, 24 or 32 bits.
bool CompatibleDepth(const Image& image, int bits) {
    if (bits == 1 || bits == 4 || bits == 8) return image.bits == bits;
    return (bits == 16 || bits == 24 || bits == 32) && image.bits == 24;
}

}  // namespace

std::optional<DibLayout> ParseBmpFileHeader(std::span<const std::uint8_t> head) {
    if (!IsBmpFile(head)) return std::nullopt;
    return ParseDibHeader(head.subspan(kBmpFileHeaderSize));
}

std::optional<DibLayout> ParseBmpFile(std::span<const std::uint8_t> file) {
    if (!IsBmpFile(file)) return std::nullopt;
    const std::uint32_t bitsOffset = *ReadLe32(file, 10);
    // The offset counts from the start of the file and is rebased to the DIB header, so a usual 54
    // becomes 40. A value inside the file header would wrap round in the unsigned subtraction.
    if (bitsOffset < kBmpFileHeaderSize) return std::nullopt;
    return ParseDibLayout(file.subspan(kBmpFileHeaderSize), bitsOffset - kBmpFileHeaderSize);
}

std::optional<Image> DecodeDib(std::span<const std::uint8_t> dib, const DibLayout& d,
                               const ProgressFn& progress) {
    // Pixels of 16 and 32 bits are held as 24-bit colour; 4-bit ones keep their depth but take a
    // byte each.
    const int bits = d.bitCount == 1 ? 1 : (d.bitCount <= 8 ? d.bitCount : 24);
    const QImage::Format format = bits == 1   ? QImage::Format_Mono
                                  : bits <= 8 ? QImage::Format_Indexed8
                                              : QImage::Format_RGB32;
    QImage pixels(d.width, d.height, format);
    if (pixels.isNull()) return std::nullopt;
    if (bits <= 8) pixels.setColorTable(ReadPalette(dib, d));
    const bool decoded = d.compression == kDibRle8 || d.compression == kDibRle4
                             ? DecodeRunLength(dib, d, pixels, progress)
                             : DecodeUncompressed(dib, d, pixels, progress);
    if (!decoded) return std::nullopt;
    return MakeImage(std::move(pixels), bits, ResolutionOrDefault(d.xDpi),
                     ResolutionOrDefault(d.yDpi));
}

std::optional<Image> DecodeBmpFile(std::span<const std::uint8_t> file, const ProgressFn& progress) {
    const std::optional<DibLayout> layout = ParseBmpFile(file);
    if (!layout) return std::nullopt;
    return DecodeDib(file.subspan(kBmpFileHeaderSize), *layout, progress);
}

PackedDib EncodeDib(const Image& image, int bits) {
    if (image.isNull() || !CompatibleDepth(image, bits)) return {};
    const int width = image.width();
    const int height = image.height();
    const std::uint64_t stride = DibStride(static_cast<std::uint64_t>(width), bits);
    const int colors = bits <= 8 ? 1 << bits : 0;
    std::vector<std::uint8_t> out;
    out.reserve(kInfoHeaderSize + 4 * colors + stride * height);
    AppendLe32(out, kInfoHeaderSize);
    AppendLe32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom-up, which the row loop below must follow.
    AppendLe32(out, static_cast<std::uint32_t>(height));
    AppendLe16(out, 1);
    AppendLe16(out, static_cast<std::uint32_t>(bits));
    AppendLe32(out, kDibRgb);
    AppendLe32(out, static_cast<std::uint32_t>(stride * height));
    AppendLe32(out, static_cast<std::uint32_t>(PixelsPerMetreFromDpi(image.xRes)));
    AppendLe32(out, static_cast<std::uint32_t>(PixelsPerMetreFromDpi(image.yRes)));
    AppendLe32(out, 0);  // colours used: the full table
    AppendLe32(out, 0);
    const QList<QRgb> table = image.pixels.colorTable();
    for (int i = 0; i < colors; ++i) {
        // The header promises the full table, so missing entries are written as black.
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                    static_cast<std::uint8_t>(qRed(c)), 0});
    }
    for (int row = height - 1; row >= 0; --row) {
        const std::size_t start = out.size();
        if (bits <= 8)
            AppendIndexedRow(image, row, bits, out);
        else
            AppendRgbRow(image, row, bits, out);
        // Pads the row with zeros to the stride: 3 pixels at 24 bits make 9 bytes, filled up to
        // 12.
        out.resize(start + stride, 0);
    }
    return PackedDib(std::move(out));
}

std::vector<std::uint8_t> EncodeBmpFile(const Image& image, int bits) {
    std::vector<std::uint8_t> dib = EncodeDib(image, bits).release();
    if (dib.empty()) return {};
    // Must agree with the table EncodeDib wrote, because the pixel offset depends on it: at 4 bits
    // it is 14 + 40 + 64 = 118.
    const int colors = bits <= 8 ? 1 << bits : 0;
    std::vector<std::uint8_t> file;
    file.reserve(kBmpFileHeaderSize + dib.size());
    file.push_back('B');
    file.push_back('M');
    AppendLe32(file, static_cast<std::uint32_t>(kBmpFileHeaderSize + dib.size()));
    AppendLe32(file, 0);
    AppendLe32(file, kBmpFileHeaderSize + kInfoHeaderSize + 4 * colors);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

}  // namespace imaging
