/*
 * Reads and writes TIFF pages in memory through libtiff, which sees the bytes by way of
 * TiffBuffer's callbacks. For reading, OpenPage first walks the directories with TiffStructure,
 * then opens the file and selects a page; ProbeTiff reports its facts and DecodeTiff its pixels.
 * Common strip layouts are decoded in place by DecodeStrips, the rest by DecodeRgba. EncodeTiff
 * starts a file or appends a page to existing bytes, row by row. A TiffBuffer has to outlive the
 * TIFF handle opened on it, so callers declare the buffer first.
 */
#include "platform/imaging/tiff_codec.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "platform/imaging/byte_order.h"

namespace imaging {
namespace {

// The bytes libtiff reads and writes: a read-only view, or a growing buffer
// for writing (which starts with the bytes of an existing file to append to).
class TiffBuffer {
public:
    // Keeps a view and no copy, so the caller's bytes must outlive this buffer.
    explicit TiffBuffer(std::span<const std::uint8_t> bytes) : view_(bytes) {}
    explicit TiffBuffer(std::vector<std::uint8_t> bytes)
        : owned_(std::move(bytes)), writable_(true) {
        view_ = owned_;
    }

    // Call it after the TIFF handle is closed, because closing may still write. `view_` is not
    // reset, so the buffer is of no use afterwards.
    std::vector<std::uint8_t> take() { return std::move(owned_); }

    static tmsize_t Read(thandle_t handle, void* out, tmsize_t count) {
        auto* self = static_cast<TiffBuffer*>(handle);
        // At or beyond the end nothing is read; a request that runs over the end gets the bytes
        // that are left.
        if (count < 0 || self->position_ >= self->view_.size()) return 0;
        const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count),
                                                        self->view_.size() - self->position_);
        std::memcpy(out, self->view_.data() + self->position_, n);
        self->position_ += n;
        return static_cast<tmsize_t>(n);
    }

    static tmsize_t Write(thandle_t handle, void* in, tmsize_t count) {
        auto* self = static_cast<TiffBuffer*>(handle);
        if (!self->writable_ || count < 0) return -1;
        const std::uint64_t end = self->position_ + static_cast<std::uint64_t>(count);
        // Caps the growth of the file. The -1 makes libtiff's write call fail, which EncodeTiff
        // passes on as an empty result.
        if (end > static_cast<std::uint64_t>(kMaxImageBytes) * 2) return -1;
        // After a seek beyond the end, resize fills the gap with zeros.
        if (end > self->owned_.size()) self->owned_.resize(end);
        std::memcpy(self->owned_.data() + self->position_, in, static_cast<std::size_t>(count));
        self->position_ = end;
        // Growing may have moved the block, so the view is taken again; Read, Seek and Size work
        // from it.
        self->view_ = self->owned_;
        return count;
    }

    static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
        auto* self = static_cast<TiffBuffer*>(handle);
        const std::uint64_t base = whence == SEEK_CUR   ? self->position_
                                   : whence == SEEK_END ? self->view_.size()
                                                        : 0;
        // The offset is unsigned, and a backward step arrives as a huge value that wraps to the
        // right place: 100 plus 2^64 - 20 is 80. A position beyond the end is accepted; Read
        // returns 0 there and Write extends the block.
        self->position_ = base + offset;
        return self->position_;
    }

    // Nothing to close: the buffer belongs to the function that opened the TIFF.
    static int Close(thandle_t) { return 0; }

    static toff_t Size(thandle_t handle) { return static_cast<TiffBuffer*>(handle)->view_.size(); }

    // A read-only buffer is handed to libtiff as mapped memory, so strips are
    // decoded straight from it.
    static int Map(thandle_t handle, void** base, toff_t* size) {
        auto* self = static_cast<TiffBuffer*>(handle);
        // A writable block can move when it grows, so no fixed address is given out and libtiff
        // goes through Read and Write.
        if (self->writable_) return 0;
        *base = const_cast<std::uint8_t*>(self->view_.data());
        *size = self->view_.size();
        return 1;
    }

    // Nothing to release, as Map handed out memory that it did not allocate.
    static void Unmap(thandle_t, void*, toff_t) {}

private:
    // What Read, Seek, Size and Map work on: the caller's bytes, or `owned_` when writing.
    std::span<const std::uint8_t> view_;
    std::vector<std::uint8_t> owned_;
    bool writable_ = false;
    // Shared by Read, Write and Seek, as with a file handle; it may lie beyond the end.
    std::uint64_t position_ = 0;
};

// The directories of a classic TIFF, checked before libtiff reads them:
// every entry's value stored elsewhere, and every strip and tile, lies inside
// the file, and the chain of directories ends. libtiff itself would take a
// file whose colour map or strips were cut off and make up what is missing.
class TiffStructure {
public:
    // The first byte alone decides the byte order: 'I' is little-endian, anything else is read as
    // big-endian.
    explicit TiffStructure(std::span<const std::uint8_t> bytes)
        : bytes_(bytes), little_(bytes.size() >= 2 && bytes[0] == 'I') {}

    bool Sound() const {
        // 42 marks a classic TIFF. The 43 of BigTIFF fails here, and so does a file too short to
        // hold the number.
        if (U16(2) != 42u) return false;
        std::set<std::uint64_t> seen;
        std::optional<std::uint32_t> directory = U32(4);
        while (directory && *directory != 0) {
            // An offset met a second time means the chain runs in a circle. Without this check the
            // walk would not end.
            if (!seen.insert(*directory).second || seen.size() > 65535) return false;
            directory = CheckedDirectory(*directory);
            if (!directory) return false;
        }
        // A file whose first directory offset is 0 has no pages and is refused.
        return directory.has_value() && !seen.empty();
    }

private:
    struct Entry {
        std::uint32_t type = 0;
        std::uint32_t count = 0;
        // For values of up to 4 bytes in all, this is the place inside the entry itself.
        std::uint64_t valueAt = 0;  // where the values lie
    };

    // Bytes per value for the TIFF field types. The 0 for an unknown type makes the entry's size
    // 0, so CheckedDirectory does not look for its values elsewhere.
    static std::uint64_t TypeSize(std::uint32_t type) {
        switch (type) {
            case 1:
            case 2:
            case 6:
            case 7:
                return 1;
            case 3:
            case 8:
                return 2;
            case 4:
            case 9:
            case 11:
            case 13:
                return 4;
            case 5:
            case 10:
            case 12:
                return 8;
            default:
                return 0;  // unknown types are skipped by libtiff
        }
    }

    std::optional<std::uint32_t> U16(std::uint64_t at) const {
        if (!HasBytes(bytes_, at, 2)) return std::nullopt;
        return little_ ? *ReadLe16(bytes_, at)
                       : static_cast<std::uint32_t>(bytes_[at] << 8 | bytes_[at + 1]);
    }

    std::optional<std::uint32_t> U32(std::uint64_t at) const {
        return little_ ? ReadLe32(bytes_, at) : ReadBe32(bytes_, at);
    }

    // Value `i` of an entry, which may be a 16-bit or a 32-bit number. Another type gives nothing,
    // and CheckedDirectory then refuses the directory.
    std::optional<std::uint32_t> Element(const Entry& e, std::uint32_t i) const {
        if (e.type == 3) return U16(e.valueAt + 2ull * i);
        if (e.type == 4) return U32(e.valueAt + 4ull * i);
        return std::nullopt;
    }

    // Checks one directory; the offset of the next one (0: the last).
    std::optional<std::uint32_t> CheckedDirectory(std::uint64_t at) const {
        const std::optional<std::uint32_t> count = U16(at);
        // Room for the 12-byte entries and the 4-byte offset of the next directory. With 10
        // entries that is 124 bytes after the count. The unchecked dereferences in the loop below
        // rely on this test.
        if (!count || *count == 0 || !HasBytes(bytes_, at + 2, std::uint64_t{*count} * 12 + 4))
            return std::nullopt;
        Entry offsets;
        Entry lengths;
        for (std::uint32_t i = 0; i < *count; ++i) {
            const std::uint64_t entry = at + 2 + 12ull * i;
            Entry e{*U16(entry + 2), *U32(entry + 4), entry + 8};
            // Worked out in 64 bits, so a huge count cannot wrap to a small size.
            const std::uint64_t size = TypeSize(e.type) * e.count;
            // Values that fit into 4 bytes sit in the entry, larger ones elsewhere. Two 16-bit
            // numbers take 4 bytes and stay; three take 6, and the field then holds their offset.
            if (size > 4) {
                e.valueAt = *U32(entry + 8);
                if (!HasBytes(bytes_, e.valueAt, size)) return std::nullopt;
            }
            const std::uint32_t tag = *U16(entry);
            // 273 and 279 are the strips' offsets and byte counts, 324 and 325 those of the tiles.
            // A page uses one pair or the other, so both share the same two variables.
            if (tag == 273 || tag == 324) offsets = e;
            if (tag == 279 || tag == 325) lengths = e;
        }
        for (std::uint32_t i = 0; i < std::min(offsets.count, lengths.count); ++i) {
            const std::optional<std::uint32_t> offset = Element(offsets, i);
            const std::optional<std::uint32_t> length = Element(lengths, i);
            if (!offset || !length || !HasBytes(bytes_, *offset, *length)) return std::nullopt;
        }
        // The next directory's offset follows the last entry.
        return U32(at + 2 + 12ull * *count);
    }

    std::span<const std::uint8_t> bytes_;
    bool little_;
};

// Returning 1 tells libtiff that the message is dealt with, so its global handlers, which may
// print it, are not called.
int Silent(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// For a file being written, closing also flushes what is pending, so it can call back into the
// TiffBuffer.
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// The handle keeps a pointer to `buffer`. The options are needed during the open call alone and
// are freed on return. Null when libtiff cannot open the bytes.
TiffPtr OpenTiff(TiffBuffer& buffer, const char* mode) {
    std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Silent, nullptr);
    // A damaged size field could otherwise make libtiff ask for a huge block.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxImageBytes);
    return TiffPtr(TIFFClientOpenExt("memory", mode, &buffer, TiffBuffer::Read, TiffBuffer::Write,
                                     TiffBuffer::Seek, TiffBuffer::Close, TiffBuffer::Size,
                                     TiffBuffer::Map, TiffBuffer::Unmap, options.get()));
}

// T must be exactly the type libtiff stores for the tag, since the pointer passes through a
// variable argument list unchecked: 16 bits for the compression, 32 for the rows per strip.
// libtiff's own default for a missing tag comes before `fallback`.
template <typename T>
T FieldOr(TIFF* tiff, ttag_t tag, T fallback) {
    T value{};
    return TIFFGetFieldDefaulted(tiff, tag, &value) ? value : fallback;
}

// Maps a page's compression and colour model to the format number that ProbeTiff reports. For the
// formats that can be written, the numbers must agree with CompressionOf.
int FormatNumber(TIFF* tiff) {
    const int compression = FieldOr<std::uint16_t>(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    const int photometric =
        FieldOr<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    const bool cmyk = photometric == PHOTOMETRIC_SEPARATED;
    const bool ycc = photometric == PHOTOMETRIC_YCBCR;
    switch (compression) {
        case COMPRESSION_NONE: {
            std::uint64_t exif = 0;
            // Tested before the colour model, so an uncompressed CMYK page with an EXIF directory
            // gives 96, not 85.
            if (TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exif)) return ycc ? 97 : 96;
            return cmyk ? 85 : (ycc ? 93 : 3);
        }
        case COMPRESSION_LZW:
            return cmyk ? 86 : (ycc ? 94 : 17);
        case COMPRESSION_PACKBITS:
            return cmyk ? 88 : (ycc ? 95 : 87);
        case COMPRESSION_CCITTRLE:
            return 25;
        case COMPRESSION_CCITTFAX3:
            return (FieldOr<std::uint32_t>(tiff, TIFFTAG_GROUP3OPTIONS, 0) & GROUP3OPT_2DENCODING)
                       ? 28
                       : 27;
        case COMPRESSION_CCITTFAX4:
            return 29;
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG: {
            // This tag returns two values, so it cannot go through FieldOr.
            std::uint16_t horizontal = 1;
            std::uint16_t vertical = 1;
            TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical);
            // Subsampling has a meaning for YCbCr alone. A grey JPEG page therefore gives 11, even
            // if it was written as 22 or 24.
            if (!ycc) return 11;
            if (horizontal == 2 && vertical == 2) return 22;
            if (horizontal == 2 && vertical == 1) return 24;
            return 11;
        }
        default:  // other compressions libtiff decodes count as plain TIFF
            return 3;
    }
}

// The page's resolution in dots per inch, rounded, or 0 when it is missing, not usable or without
// a real unit. 118.11 per centimetre gives 299.9994 and so 300.
int Dpi(TIFF* tiff, ttag_t tag) {
    float value = 0;
    // An infinite or undefined number must not reach the cast to int below.
    if (!TIFFGetField(tiff, tag, &value) || !std::isfinite(value) || value <= 0) return 0;
    const int unit = FieldOr<std::uint16_t>(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    const double dpi =
        unit == RESUNIT_CENTIMETER ? value * 2.54 : (unit == RESUNIT_INCH ? value : 0);
    // The cap is applied before the cast, because a large float would not fit an int.
    return dpi >= 32767 ? 32767 : static_cast<int>(std::floor(dpi + 0.5));
}

// Opens the buffer and selects page `page` (1-based, beyond the end: the
// last); the page reached and the count come back through the pointers.
TiffPtr OpenPage(std::span<const std::uint8_t> bytes, TiffBuffer& buffer, int page, int* reached,
                 int* count) {
    // Comes before the first libtiff call, so libtiff does not see a file that fails the check.
    if (!TiffStructure(bytes).Sound()) return nullptr;
    TiffPtr tiff = OpenTiff(buffer, "r");
    if (!tiff) return nullptr;
    const int pages = static_cast<int>(TIFFNumberOfDirectories(tiff.get()));
    if (pages < 1) return nullptr;
    // Page 0 becomes 1, and page 9 of 3 becomes 3. A caller that must not get another page
    // compares `reached`, as DecodeTiff does.
    const int index = std::clamp(page, 1, pages);
    if (!TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(index - 1))) return nullptr;
    *reached = index;
    *count = pages;
    return tiff;
}

// Beyond any real page (32-bit samples, colour with extra samples); a
// directory that claims more is damaged, and the page's bits per pixel stay
// within an int.
constexpr int kMostBitsPerSample = 32;
constexpr int kMostSamples = 8;

// A page's layout as its tags state it. Width and height stay 0 when their tags are missing, and
// nothing is checked here.
struct PageShape {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitsPerSample = 1;
    int samples = 1;
    int photometric = PHOTOMETRIC_MINISWHITE;
    bool simpleLayout = false;  // strips, one plane
};

// Collects the tags that choose the decoding path. Separate planes do not matter with one sample
// per pixel, since there is then just one plane.
PageShape ShapeOf(TIFF* tiff) {
    PageShape shape;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &shape.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &shape.height);
    shape.bitsPerSample = FieldOr<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    shape.samples = FieldOr<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    shape.photometric = FieldOr<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    const int planar = FieldOr<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    shape.simpleLayout =
        !TIFFIsTiled(tiff) && (planar == PLANARCONFIG_CONTIG || shape.samples == 1);
    return shape;
}

// The page's colour map as 2^bitsPerSample opaque colours, or an empty list when it has none;
// DecodeStrips then gives up. The three arrays belong to libtiff and are not freed here.
QList<QRgb> ColorMap(TIFF* tiff, int bitsPerSample) {
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    QList<QRgb> table;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) return table;
    const int count = 1 << bitsPerSample;
    // Some writers store 8-bit values in the 16-bit entries.
    bool eightBit = true;
    for (int i = 0; i < count; ++i)
        if (red[i] > 255 || green[i] > 255 || blue[i] > 255) eightBit = false;
    // Full 16-bit entries keep their high byte: 65535 >> 8 = 255. If no entry is above 255, the
    // values are taken as they are.
    const int shift = eightBit ? 0 : 8;
    for (int i = 0; i < count; ++i)
        table.push_back(qRgb(red[i] >> shift, green[i] >> shift, blue[i] >> shift));
    return table;
}

// How the rows of a simply laid out page become image rows.
enum class RowKind { None, Mono, Indexed, Rgb };

// Chooses the pages DecodeStrips can widen. The rest get None and go to DecodeRgba: tiles, CMYK,
// YCbCr, 16-bit samples and also 2-bit grey.
RowKind RowKindOf(const PageShape& s) {
    if (!s.simpleLayout) return RowKind::None;
    const bool grey =
        s.photometric == PHOTOMETRIC_MINISWHITE || s.photometric == PHOTOMETRIC_MINISBLACK;
    const bool palette = s.photometric == PHOTOMETRIC_PALETTE;
    if (s.samples == 1 && s.bitsPerSample == 1 && (grey || palette)) return RowKind::Mono;
    if (s.samples == 1 && grey && (s.bitsPerSample == 4 || s.bitsPerSample == 8))
        return RowKind::Indexed;
    if (s.samples == 1 && palette &&
        (s.bitsPerSample == 2 || s.bitsPerSample == 4 || s.bitsPerSample == 8))
        return RowKind::Indexed;
    if (s.photometric == PHOTOMETRIC_RGB && s.bitsPerSample == 8 &&
        (s.samples == 3 || s.samples == 4))
        return RowKind::Rgb;
    return RowKind::None;
}

// For pages with 0 as white the ramp is turned round, so the pixel values stay as they are in the
// file.
QList<QRgb> PaletteOf(TIFF* tiff, const PageShape& s) {
    if (s.photometric == PHOTOMETRIC_PALETTE) return ColorMap(tiff, s.bitsPerSample);
    QList<QRgb> ramp = GreyRamp(s.bitsPerSample);
    if (s.photometric == PHOTOMETRIC_MINISWHITE) std::reverse(ramp.begin(), ramp.end());
    return ramp;
}

// The row widening below works in place: it reads each source byte before
// writing over it, and writes no byte ahead of the source it has not read.

void UnpackIndexes(const std::uint8_t* src, int bitsPerSample, int width, uchar* dst) {
    if (bitsPerSample == 8) {
        // The ranges may overlap, which memcpy does not allow.
        std::memmove(dst, src, static_cast<std::size_t>(width));
        return;
    }
    const int perByte = 8 / bitsPerSample;
    const int mask = (1 << bitsPerSample) - 1;
    for (int x = 0; x < width; ++x) {
        // The first pixel sits in the highest bits. At 2 bits the shifts run 6, 4, 2, 0, so the
        // byte 0xB4 gives the indexes 2, 3, 1, 0.
        const int shift = 8 - bitsPerSample * (x % perByte + 1);
        dst[x] = static_cast<uchar>((src[x / perByte] >> shift) & mask);
    }
}

// Alpha is composed over white: documents have no transparency.
void ConvertRgbRow(const std::uint8_t* src, int samples, bool associated, int width, QRgb* dst) {
    if (samples == 3) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = src + 3 * x;
            dst[x] = qRgb(p[0], p[1], p[2]);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = src + 4 * x;
        const int a = p[3];
        // Associated colours are already multiplied by alpha, so just the white share is added;
        // min catches colours larger than their alpha permits. At alpha 128 a plain 100 and an
        // associated 50 both give 177.
        const auto over = [&](int c) {
            return associated ? std::min(255, c + 255 - a) : (c * a + 255 * (255 - a) + 127) / 255;
        };
        dst[x] = qRgb(over(p[0]), over(p[1]), over(p[2]));
    }
}

// True when the first extra sample is marked as premultiplied alpha. Without that mark
// ConvertRgbRow treats a fourth sample as plain alpha.
bool AssociatedAlpha(TIFF* tiff) {
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 &&
           kinds[0] == EXTRASAMPLE_ASSOCALPHA;
}

// Widens one decoded row into its image row, padding included.
void WidenRow(RowKind kind, const PageShape& s, bool associated, const std::uint8_t* src,
              uchar* dst, std::size_t stride) {
    const int width = static_cast<int>(s.width);
    // RGB rows fill the stride exactly at 4 bytes per pixel, so nothing is left to clear for them.
    std::size_t used = stride;
    if (kind == RowKind::Mono) {
        used = static_cast<std::size_t>(width + 7) / 8;
        std::memmove(dst, src, used);
    } else if (kind == RowKind::Indexed) {
        used = static_cast<std::size_t>(width);
        UnpackIndexes(src, s.bitsPerSample, width, dst);
    } else {
        ConvertRgbRow(src, s.samples, associated, width, reinterpret_cast<QRgb*>(dst));
    }
    // Must come after the widening: in a strip's last row the packed source lies at the row's end,
    // where the padding is. A 1-bit row 10 pixels wide uses 2 bytes of 4, and the other 2 are
    // cleared.
    std::memset(dst + used, 0, stride - used);
}

// Each strip is decoded straight into the memory of its rows, packed at the
// end of it, and its rows are then widened in place from the first: row r
// of k is read from k * (stride - scanline) + r * scanline and written from
// r * stride, which never passes a byte of a later row before it is read.
std::optional<Image> DecodeStrips(TIFF* tiff, const PageShape& s, RowKind kind, int xDpi, int yDpi,
                                  const ProgressFn& progress) {
    const int width = static_cast<int>(s.width);
    const int height = static_cast<int>(s.height);
    // A 2-bit palette page becomes a 4-bit image.
    const int bits =
        kind == RowKind::Mono ? 1 : (kind == RowKind::Rgb ? 24 : (s.bitsPerSample <= 4 ? 4 : 8));
    Image image = AllocateImage(width, height, bits, xDpi, yDpi);
    if (image.isNull()) return std::nullopt;
    if (kind != RowKind::Rgb) {
        QList<QRgb> palette = PaletteOf(tiff, s);
        if (palette.isEmpty()) return std::nullopt;
        // Fills the table up to the image's depth: the 4 colours of a 2-bit page are followed by
        // 12 black entries.
        palette.resize(1 << bits, qRgb(0, 0, 0));
        image.pixels.setColorTable(palette);
    }
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    const auto stride = static_cast<tmsize_t>(image.pixels.bytesPerLine());
    // A missing tag means one strip for the whole page, which libtiff reports as a huge number.
    // Limiting it to the height also keeps `row` from overflowing in the loop.
    const std::uint32_t rowsPerStrip =
        std::min(FieldOr<std::uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP, s.height), s.height);
    // A scanline longer than the stride would put `packed` ahead of the strip's own rows, and 0
    // rows per strip would keep the loop from advancing.
    if (scanline <= 0 || scanline > stride || rowsPerStrip == 0) return std::nullopt;
    const bool associated = AssociatedAlpha(tiff);
    // Fetched once, before any row is written: bits() detaches shared pixel data, and the pointer
    // holds for the whole loop.
    uchar* const pixels = image.pixels.bits();
    RowProgress rows(progress, height);
    for (std::uint32_t row = 0; row < s.height; row += rowsPerStrip) {
        // The last strip may be shorter: 100 rows at 64 per strip give 64 and 36.
        const std::uint32_t count = std::min(rowsPerStrip, s.height - row);
        uchar* const first = pixels + stride * static_cast<tmsize_t>(row);
        // With 8 rows, a stride of 12 and a scanline of 5, the packed data starts at 8 * 7 = 56
        // and ends at 96, the end of the strip's rows. Row 1 is then read from 61 and written to
        // 12.
        uchar* const packed = first + (stride - scanline) * static_cast<tmsize_t>(count);
        const tmsize_t wanted = scanline * static_cast<tmsize_t>(count);
        // A strip that yields too few bytes fails the whole page; no partly filled image is
        // returned.
        if (TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, row, 0), packed, wanted) < wanted)
            return std::nullopt;
        for (std::uint32_t r = 0; r < count; ++r)
            WidenRow(kind, s, associated, packed + scanline * static_cast<tmsize_t>(r),
                     first + stride * static_cast<tmsize_t>(r), static_cast<std::size_t>(stride));
        rows.Row(static_cast<int>(row + count));
    }
    return image;
}

// Every other layout goes through libtiff's RGBA reader. The file's own
// orientation is not applied, as for the pages read row by row.
std::optional<Image> DecodeRgba(TIFF* tiff, const PageShape& s, int xDpi, int yDpi,
                                const ProgressFn& progress) {
    // libtiff writes the reason for a refusal here and expects room for 1024 characters.
    char message[1024];
    if (!TIFFRGBAImageOK(tiff, message)) return std::nullopt;
    Image image =
        AllocateImage(static_cast<int>(s.width), static_cast<int>(s.height), 24, xDpi, yDpi);
    if (image.isNull()) return std::nullopt;
    // The raster is a second full copy of the page at 4 bytes per pixel, held next to the image
    // until the function returns.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(s.width) * s.height);
    // Changes the tag in memory alone. As the stored and the requested orientation then match,
    // libtiff does not flip the rows.
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The final 1 makes libtiff stop at the first error instead of going on with gaps.
    if (!TIFFReadRGBAImageOriented(tiff, s.width, s.height, raster.data(), ORIENTATION_TOPLEFT, 1))
        return std::nullopt;
    RowProgress rows(progress, static_cast<int>(s.height));
    for (std::uint32_t y = 0; y < s.height; ++y) {
        QRgb* dst = reinterpret_cast<QRgb*>(image.pixels.scanLine(static_cast<int>(y)));
        const std::uint32_t* src = raster.data() + static_cast<std::size_t>(y) * s.width;
        for (std::uint32_t x = 0; x < s.width; ++x) {
            const int a = static_cast<int>(TIFFGetA(src[x]));
            // libtiff delivers colours already multiplied by alpha, so white is added as in the
            // associated case of ConvertRgbRow. A fully transparent pixel, 0 at alpha 0, becomes
            // 255.
            const auto over = [a](std::uint32_t c) {
                return std::min(255, static_cast<int>(c) + 255 - a);
            };
            // libtiff packs its pixels in another channel order than QRgb, so the channels are
            // taken out one by one.
            dst[x] = qRgb(over(TIFFGetR(src[x])), over(TIFFGetG(src[x])), over(TIFFGetB(src[x])));
        }
        rows.Row(static_cast<int>(y + 1));
    }
    return image;
}

// Encoding.

struct Compression {
    int tag;
    // Passed on for Group 3 fax alone.
    std::uint32_t group3Options;
    std::uint16_t subsampling;  // horizontal factor for JPEG (vertical: 2 for 4:1:1)
    std::uint16_t verticalSubsampling;
};

// The formats that can be written, a subset of those FormatNumber reports. Another number gives
// nothing, and EncodeTiff refuses it.
std::optional<Compression> CompressionOf(int format) {
    switch (format) {
        case 3:
            return Compression{COMPRESSION_NONE, 0, 1, 1};
        case 17:
            return Compression{COMPRESSION_LZW, 0, 1, 1};
        case 87:
            return Compression{COMPRESSION_PACKBITS, 0, 1, 1};
        case 25:
            return Compression{COMPRESSION_CCITTRLE, 0, 1, 1};
        case 27:
            return Compression{COMPRESSION_CCITTFAX3, 0, 1, 1};
        case 28:
            return Compression{COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 1, 1};
        case 29:
            return Compression{COMPRESSION_CCITTFAX4, 0, 1, 1};
        case 11:
            return Compression{COMPRESSION_JPEG, 0, 1, 1};
        case 22:
            return Compression{COMPRESSION_JPEG, 0, 2, 2};
        case 24:
            return Compression{COMPRESSION_JPEG, 0, 2, 1};
        default:
            return std::nullopt;
    }
}

bool IsCcitt(int tag) {
    return tag == COMPRESSION_CCITTRLE || tag == COMPRESSION_CCITTFAX3 ||
           tag == COMPRESSION_CCITTFAX4;
}

// Brightness on a scale from 0 to 255000, as the weights add up to 1000. It serves to compare two
// colours, so it is not divided down.
int Luminance(QRgb c) {
    return qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114;
}

// Sets the tags of the page about to be written; false as soon as one is refused. The compression
// has to come before the fax and JPEG tags, because libtiff knows those only once their codec is
// chosen.
bool SetPageFields(TIFF* tiff, const Image& image, const Compression& c, bool bits32,
                   int jpegQuality, bool oneStrip) {
    const QList<QRgb> table = image.pixels.colorTable();
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width())) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height())) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, c.tag) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(image.xRes)) &&
              TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(image.yRes)) &&
              TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (image.bits == 24) {
        const int samples = bits32 ? 4 : 3;
        const bool jpeg = c.tag == COMPRESSION_JPEG;
        ok = ok && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
             TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples) &&
             TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, jpeg ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB);
        if (bits32) {
            // Marked as plain alpha; FillRow stores 255 for each pixel, so the colours need no
            // multiplying.
            const std::uint16_t alpha[] = {EXTRASAMPLE_UNASSALPHA};
            ok = ok && TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, alpha);
        }
        // The page is stored as YCbCr, but with this colour mode libtiff takes RGB rows and
        // converts them itself, so FillRow needs no JPEG case.
        if (jpeg)
            ok = ok &&
                 TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, c.subsampling,
                              c.verticalSubsampling) &&
                 TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    } else {
        // 1-bit pages are always stored with 0 as white (FillRow inverts
        // them when their palette has the darker colour first).
        const bool grey = table == GreyRamp(image.bits);
        const int photometric = image.bits == 1 ? PHOTOMETRIC_MINISWHITE
                                : grey          ? PHOTOMETRIC_MINISBLACK
                                                : PHOTOMETRIC_PALETTE;
        ok = ok && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, image.bits) &&
             TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1) &&
             TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
        if (photometric == PHOTOMETRIC_PALETTE) {
            // libtiff copies 2^bits entries from each array, so the image's colour table must hold
            // that many.
            std::vector<std::uint16_t> red, green, blue;
            for (QRgb color : table) {
                // Spreads 8 bits over 16: 255 * 257 = 65535. The smallest value above 0 becomes
                // 257, so ColorMap does not take such a map for an 8-bit one, and its shift by 8
                // restores the colour.
                red.push_back(static_cast<std::uint16_t>(qRed(color) * 257));
                green.push_back(static_cast<std::uint16_t>(qGreen(color) * 257));
                blue.push_back(static_cast<std::uint16_t>(qBlue(color) * 257));
            }
            ok = ok && TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        }
    }
    if (c.tag == COMPRESSION_CCITTFAX3)
        ok = ok && TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, c.group3Options);
    if (c.tag == COMPRESSION_JPEG) ok = ok && TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, jpegQuality);
    // Comes last, because the default strip size depends on the row size and the codec set above.
    const std::uint32_t rows =
        oneStrip ? static_cast<std::uint32_t>(image.height()) : TIFFDefaultStripSize(tiff, 0);
    return ok && TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);
}

// Tells whether a 1-bit image must be inverted to be stored with 0 as white. The depth is tested
// first because other images may have no table to index; a 1-bit image needs two entries.
bool DarkerColourFirst(const Image& image) {
    const QList<QRgb> table = image.pixels.colorTable();
    return image.bits == 1 && Luminance(table[0]) < Luminance(table[1]);
}

// Packs one image row into the layout that SetPageFields declared. `out` must be as long as
// libtiff's scanline.
void FillRow(const Image& image, int row, bool bits32, bool invert,
             std::vector<std::uint8_t>& out) {
    const uchar* src = image.pixels.constScanLine(row);
    const int width = image.width();
    // The buffer is reused from row to row, and the 4-bit case ORs into it, so old pixels must go
    // first.
    std::fill(out.begin(), out.end(), 0);
    if (image.bits == 1) {
        const std::size_t bytes = static_cast<std::size_t>(width + 7) / 8;
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = invert ? static_cast<std::uint8_t>(~src[i]) : src[i];
    } else if (image.bits == 4) {
        // The image keeps one index per byte and the file two, the left pixel in the high half: 5
        // and 9 become 0x59.
        for (int x = 0; x < width; ++x)
            out[x / 2] |= static_cast<std::uint8_t>((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
    } else if (image.bits == 8) {
        std::memcpy(out.data(), src, static_cast<std::size_t>(width));
    } else {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(src);
        const int samples = bits32 ? 4 : 3;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = out.data() + samples * x;
            p[0] = static_cast<std::uint8_t>(qRed(pixels[x]));
            p[1] = static_cast<std::uint8_t>(qGreen(pixels[x]));
            p[2] = static_cast<std::uint8_t>(qBlue(pixels[x]));
            if (bits32) p[3] = 255;
        }
    }
}

// Decides which depths a compression can hold: fax takes 1 bit, JPEG takes 24-bit colour or plain
// grey without alpha. The added alpha channel needs a 24-bit image. SetPageFields and FillRow
// count on this having passed.
bool DepthFits(const Image& image, const Compression& c, bool bits32) {
    if (bits32 && image.bits != 24) return false;
    if (IsCcitt(c.tag)) return image.bits == 1;
    if (c.tag == COMPRESSION_JPEG)
        return !bits32 && (image.bits == 24 || HasIdentityGreyPalette(image));
    return true;
}

}  // namespace

// Matches the byte order mark and the number 42 in that order, so BigTIFF fails here as it does in
// TiffStructure.
bool LooksLikeTiff(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return false;
    return (bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
           (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42);
}

// Reports on a page without decoding it. A page number beyond the end gives the last page, with
// `facts.page` telling which one.
std::optional<ImageFacts> ProbeTiff(std::span<const std::uint8_t> bytes, int page) {
    TiffBuffer buffer(bytes);
    ImageFacts facts;
    TiffPtr tiff = OpenPage(bytes, buffer, page, &facts.page, &facts.pageCount);
    if (!tiff) return std::nullopt;
    const PageShape shape = ShapeOf(tiff.get());
    // The side limit keeps the casts to int in range, and the sample limits keep the bit count at
    // 32 * 8 = 256 or less.
    if (shape.width == 0 || shape.height == 0 || shape.width > (1u << 20) ||
        shape.height > (1u << 20) || shape.bitsPerSample > kMostBitsPerSample ||
        shape.samples > kMostSamples)
        return std::nullopt;
    facts.format = FormatNumber(tiff.get());
    facts.width = static_cast<int>(shape.width);
    facts.height = static_cast<int>(shape.height);
    // A palette page counts the bits of its index alone; others multiply, so 8-bit RGB gives 24.
    facts.bits = shape.photometric == PHOTOMETRIC_PALETTE ? shape.bitsPerSample
                                                          : shape.bitsPerSample * shape.samples;
    facts.xDpi = Dpi(tiff.get(), TIFFTAG_XRESOLUTION);
    facts.yDpi = Dpi(tiff.get(), TIFFTAG_YRESOLUTION);
    char* description = nullptr;
    // The string belongs to libtiff and goes away with the handle, so it is copied into the facts.
    if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEDESCRIPTION, &description) && description)
        facts.text = description;
    return facts;
}

std::optional<Image> DecodeTiff(std::span<const std::uint8_t> bytes, int page,
                                const ProgressFn& progress) {
    TiffBuffer buffer(bytes);
    int reached = 0;
    int count = 0;
    TiffPtr tiff = OpenPage(bytes, buffer, page, &reached, &count);
    // Unlike ProbeTiff, a page beyond the end is an error here: page 5 of 3 reaches 3 and gives
    // nothing. Page 0 or below still means the first.
    if (!tiff || reached != std::max(page, 1)) return std::nullopt;
    const PageShape shape = ShapeOf(tiff.get());
    // Measured at 24 bits, the deepest image either path allocates, and before any pixel memory is
    // taken.
    if (!FitsInMemory(shape.width, shape.height, 24)) return std::nullopt;
    const int xDpi = ResolutionOrDefault(Dpi(tiff.get(), TIFFTAG_XRESOLUTION));
    const int yDpi = ResolutionOrDefault(Dpi(tiff.get(), TIFFTAG_YRESOLUTION));
    const RowKind kind = RowKindOf(shape);
    if (kind != RowKind::None) return DecodeStrips(tiff.get(), shape, kind, xDpi, yDpi, progress);
    return DecodeRgba(tiff.get(), shape, xDpi, yDpi, progress);
}

// Writes `image` as one page, either as a new file or after the pages in `existing`, and returns
// the whole file. `jpegQuality` matters for the JPEG formats alone.
std::optional<std::vector<std::uint8_t>> EncodeTiff(const Image& image, int format, bool bits32,
                                                    int jpegQuality,
                                                    std::span<const std::uint8_t> existing,
                                                    bool oneStrip) {
    const std::optional<Compression> compression = CompressionOf(format);
    if (image.isNull() || !compression || !DepthFits(image, *compression, bits32))
        return std::nullopt;
    // Works on a copy, so a failure halfway leaves the caller's bytes as they were.
    TiffBuffer buffer(std::vector<std::uint8_t>(existing.begin(), existing.end()));
    TiffPtr tiff = OpenTiff(buffer, existing.empty() ? "w" : "a");
    if (!tiff || !SetPageFields(tiff.get(), image, *compression, bits32, jpegQuality, oneStrip))
        return std::nullopt;
    // The scanline size follows from the width, depth and samples, so it can be asked for only
    // after SetPageFields.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff.get())));
    const bool invert = DarkerColourFirst(image);
    // Rows go in from the top down, since the codecs compress a strip in sequence.
    for (int y = 0; y < image.height(); ++y) {
        FillRow(image, y, bits32, invert, row);
        if (TIFFWriteScanline(tiff.get(), row.data(), static_cast<std::uint32_t>(y), 0) < 0)
            return std::nullopt;
    }
    if (!TIFFWriteDirectory(tiff.get())) return std::nullopt;
    // Closes the file while the buffer still holds its bytes. Taking them first would lose what
    // libtiff writes on closing.
    tiff.reset();
    return buffer.take();
}

}  // namespace imaging
