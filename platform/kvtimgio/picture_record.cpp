/*
 * Converts in both directions between a record's raw rows and an imaging image, and manages the
 * record's heap storage. Reading goes through ImageOfRows, which relies on the sizes, depth and
 * colour count that ValidRecord checks. Writing allocates the rows first, then attaches a colour
 * table where one is needed, and copies the pixels last. Each allocation sets its ownership bit at
 * once, so after a failure halfway FreeOwned can still release what was obtained.
 */
#include "platform/kvtimgio/picture_record.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/packed_dib.h"

namespace kvtimgio {
namespace {

// Bits of the record's ownership field. A pointer whose bit is clear is the caller's, and
// FreeOwned leaves it alone.
enum : std::uint8_t { kOwnsRows = 1, kOwnsColourTable = 2 };

QList<QRgb> TableOf(const CPictInfo& pict) {
    QList<QRgb> table;
    for (int i = 0; i < pict.colorCount; ++i) {
        // The table holds signed 16-bit values, while qRgb keeps just the low byte: without the
        // clamp 300 would turn into 44 instead of 255.
        const auto c = [&](int k) { return std::clamp<int>(pict.colorTable[3 * i + k], 0, 255); };
        table.push_back(qRgb(c(0), c(1), c(2)));
    }
    return table;
}

// The palette standing for the conventions: index 0 white.
QList<QRgb> ConventionPalette(int bits) {
    QList<QRgb> ramp = imaging::GreyRamp(bits);
    // At 8 bits, level 200 thus shows as brightness 55; at 1 bit, index 1 is black.
    std::reverse(ramp.begin(), ramp.end());
    return ramp;
}

// The row number is widened before multiplying, because 30000 rows of 90000 bytes already exceed a
// 32-bit int.
const uchar* RowAt(const CPictInfo& pict, int memoryRow) {
    return pict.rows + static_cast<std::ptrdiff_t>(memoryRow) * pict.bytesPerRow;
}

std::optional<imaging::Image> ImageOfRows(const CPictInfo& pict, bool bottomUp) {
    const int bits = pict.bitsPerPixel;
    // Every row is written below: no need to clear the image first.
    imaging::Image image = imaging::AllocateImage(pict.width, pict.height, bits,
                                                  imaging::ResolutionOrDefault(pict.resolution),
                                                  imaging::ResolutionOrDefault(pict.resolution));
    if (image.isNull()) return std::nullopt;
    if (bits <= 8) {
        QList<QRgb> table = pict.colorCount > 0 ? TableOf(pict) : ConventionPalette(bits);
        // A record may have fewer colours than its depth can index. With 16 colours at 8 bits,
        // entries 16 to 255 become black, so a stray pixel value still finds an entry.
        table.resize(1 << bits, qRgb(0, 0, 0));
        image.pixels.setColorTable(table);
    }
    for (int y = 0; y < pict.height; ++y) {
        // Bottom-up reading mirrors the row number: of 100 rows, image row 0 comes from memory row
        // 99.
        const uchar* src = RowAt(pict, bottomUp ? pict.height - 1 - y : y);
        uchar* dst = image.pixels.scanLine(y);
        if (bits == 24) {
            QRgb* out = reinterpret_cast<QRgb*>(dst);
            for (int x = 0; x < pict.width; ++x)
                out[x] = qRgb(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
        } else {
            // Copies the used bytes and no padding, as the two strides may differ. A 1-bit row of
            // 10 pixels takes (10 + 7) / 8 = 2 bytes.
            std::memcpy(dst, src, static_cast<std::size_t>((pict.width * bits + 7) / 8));
        }
    }
    return image;
}

// Copies image rows into the record's rows (allocated to match).
void CopyRows(const imaging::Image& image, bool bottomUp, bool invertBits, CPictInfo* out) {
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* dst =
            out->rows +
            static_cast<std::ptrdiff_t>(bottomUp ? image.height() - 1 - y : y) * out->bytesPerRow;
        const uchar* src = image.pixels.constScanLine(y);
        if (out->bitsPerPixel == 24) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src);
            for (int x = 0; x < image.width(); ++x) {
                dst[3 * x] = static_cast<uint8_t>(qRed(in[x]));
                dst[3 * x + 1] = static_cast<uint8_t>(qGreen(in[x]));
                dst[3 * x + 2] = static_cast<uint8_t>(qBlue(in[x]));
            }
        } else {
            const int bytes = (image.width() * out->bitsPerPixel + 7) / 8;
            // Inversion works on whole bytes, so the unused low bits at the end of a 1-bit row
            // flip too. The 24-bit branch ignores invertBits.
            for (int i = 0; i < bytes; ++i)
                dst[i] = invertBits ? static_cast<uint8_t>(~src[i]) : src[i];
        }
    }
}

// Overwrites the table pointer without freeing an earlier table, so the record must not own one on
// entry.
bool SetColourTable(const QList<QRgb>& table, CPictInfo* out) {
    out->colorTable = new (std::nothrow) int16_t[3 * table.size()];
    if (!out->colorTable) return false;
    out->ownership |= kOwnsColourTable;
    out->colorCount = static_cast<int16_t>(table.size());
    for (int i = 0; i < table.size(); ++i) {
        out->colorTable[3 * i] = static_cast<int16_t>(qRed(table[i]));
        out->colorTable[3 * i + 1] = static_cast<int16_t>(qGreen(table[i]));
        out->colorTable[3 * i + 2] = static_cast<int16_t>(qBlue(table[i]));
    }
    return true;
}

}  // namespace

bool ValidRecord(const CPictInfo* pict) {
    if (!pict || !pict->rows || pict->width <= 0 || pict->height <= 0) return false;
    const int bits = pict->bitsPerPixel;
    if (bits != 1 && bits != 8 && bits != 24) return false;
    // Compared in bits and in 64-bit arithmetic: a 24-bit row of 10 pixels needs 240 bits, hence
    // at least 30 bytes.
    if (static_cast<std::int64_t>(pict->bytesPerRow) * 8 <
        static_cast<std::int64_t>(pict->width) * bits)
        return false;
    // Up to 2 colours pass at 1 bit and 256 at 8 bits; a 24-bit record with a table is rejected.
    if (pict->colorCount < 0 || pict->colorCount > (bits <= 8 ? (1 << bits) : 0)) return false;
    if (pict->colorCount > 0 && !pict->colorTable) return false;
    return imaging::FitsInMemory(pict->width, pict->height, 24);
}

// Earlier rows are not freed here; a caller reusing a record calls FreeOwned first. The size check
// assumes 24 bits whatever the real depth. The rows start zeroed, so the padding that CopyRows
// skips has a defined value.
bool AllocateRows(CPictInfo* pict, int width, int height, int bits) {
    if (!imaging::FitsInMemory(width, height, 24)) return false;
    const std::uint64_t stride = imaging::DibStride(static_cast<std::uint64_t>(width), bits);
    pict->rows = new (std::nothrow) uint8_t[stride * static_cast<std::uint64_t>(height)]();
    if (!pict->rows) return false;
    pict->ownership |= kOwnsRows;
    pict->width = width;
    pict->height = height;
    pict->bitsPerPixel = static_cast<int16_t>(bits);
    pict->bytesPerRow = static_cast<int32_t>(stride);
    return true;
}

bool CopyColourTable(const CPictInfo& from, CPictInfo* to) {
    if (from.colorCount <= 0) {
        to->colorCount = 0;
        return true;
    }
    return SetColourTable(TableOf(from), to);
}

// The pointers keep their old values, so the caller must reset or refill the fields before using
// them. A second call frees nothing, since the bits are cleared.
void FreeOwned(CPictInfo* pict) {
    if (pict->ownership & kOwnsRows) delete[] pict->rows;
    if (pict->ownership & kOwnsColourTable) delete[] pict->colorTable;
    pict->ownership = 0;
}

std::optional<imaging::Image> ImageOf(const CPictInfo& pict) {
    return ImageOfRows(pict, false);
}

std::optional<imaging::Image> FileImageOf(const CPictInfo& pict) {
    return ImageOfRows(pict, true);
}

// Pixel bytes are copied unchanged, which is right only while the image still has the depth and
// palette that ImageOf gave it.
bool RecordLike(const imaging::Image& image, const CPictInfo& like, CPictInfo* out) {
    if (!AllocateRows(out, image.width(), image.height(), like.bitsPerPixel) ||
        !CopyColourTable(like, out))
        return false;
    out->resolution = like.resolution;
    out->resolutionTag = like.resolutionTag;
    CopyRows(image, false, false, out);
    return true;
}

bool RecordOfDib(const imaging::Image& image, int colourCount, int dpi, CPictInfo* out) {
    if (!AllocateRows(out, image.width(), image.height(), image.bits)) return false;
    out->resolution = static_cast<int16_t>(dpi);
    // The image's palette may be longer than the DIB's own table, so just the first colourCount
    // entries are kept; the palette must have at least that many.
    if (image.bits <= 8 && !SetColourTable(image.pixels.colorTable().first(colourCount), out))
        return false;
    CopyRows(image, true, false, out);
    return true;
}

bool RecordFromFileImage(const imaging::Image& image, CPictInfo* out) {
    std::optional<imaging::Image> normal = image;
    if ((image.bits == 4 || image.bits == 8) && imaging::HasGreyPalette(image))
        normal = imaging::ToGrey(image);
    else if (image.bits == 4)  // a colour palette of 16: held in 8 bits
        normal = imaging::MakeImage(image.pixels, 8, image.xRes, image.yRes);
    if (!normal) return false;
    // Such an image is stored without a colour table, its levels inverted to count ink: 255
    // (white) becomes 0. Other 8-bit images keep their indexes and get a table.
    const bool grey = normal->bits == 8 && imaging::HasIdentityGreyPalette(*normal);
    if (!AllocateRows(out, normal->width(), normal->height(), normal->bits)) return false;
    out->resolution = static_cast<int16_t>(normal->xRes);
    if (normal->bits == 8 && !grey && !SetColourTable(normal->pixels.colorTable(), out))
        return false;
    // The palette is indexed only at 1 bit, so the table of a 24-bit image is never touched. If
    // entry 0 is the darker one, the bits are inverted to make set bits black.
    const QList<QRgb> table = normal->pixels.colorTable();
    // 1 bit: a set bit black; grey: the level counts ink (0 white).
    const bool invert = (normal->bits == 1 && qGray(table[0]) < qGray(table[1])) || grey;
    CopyRows(*normal, true, invert, out);
    return true;
}

}  // namespace kvtimgio
