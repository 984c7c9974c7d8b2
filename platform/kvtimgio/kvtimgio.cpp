// The exported functions of the image library. Each one catches every
// exception (memory running out inside Qt or the standard library) and
// reports it as its failure result: nothing is thrown across the library's
// boundary.
#include "platform/kvtimgio/kvtimgio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/atomic_file.h"
#include "platform/imaging/depth_conversion.h"
#include "platform/imaging/dib_codec.h"
#include "platform/imaging/format_detector.h"
#include "platform/imaging/image_codecs.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/leptonica_pix.h"
#include "platform/imaging/tiff_codec.h"
#include "platform/imaging/transforms.h"
#include "platform/kvtimgio/picture_record.h"

namespace {

// The failure value also sets the return type, which is why the functions returning int16_t name
// it explicitly: a plain 0 would make it int.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// Used when the caller gives no positive limit.
constexpr int kDefaultMaxSkewDegrees = 4;
// Below this ratio the angle found is not trusted, and the page is reported as having no
// measurable skew.
constexpr float kMinSkewConfidence = 3.0f;
// The search looks well beyond the largest angle corrected, so that a page
// turned too far is told as such rather than as one without lines.
constexpr float kSkewSearchDegrees = 15.0f;

// A 1-bit Leptonica image whose set pixels are the page's ink.
imaging::PixPtr InkOf(const imaging::Image& image) {
    // pixCreate clears the pixels, so the loop has to set nothing but the ink.
    imaging::PixPtr pix(pixCreate(image.width(), image.height(), 1));
    if (!pix) return nullptr;
    const QList<QRgb> table = image.pixels.colorTable();
    for (int y = 0; y < image.height(); ++y) {
        // Leptonica rows are made of 32-bit words, so the step between them is counted in words;
        // SET_DATA_BIT takes care of the bit order inside a word.
        l_uint32* row =
            pixGetData(pix.get()) + static_cast<std::ptrdiff_t>(y) * pixGetWpl(pix.get());
        for (int x = 0; x < image.width(); ++x) {
            // A 24-bit image has no table and is read as colour; other depths look the index up.
            // Grey levels below 128 count as ink.
            const QRgb colour =
                image.bits == 24 ? image.pixels.pixel(x, y) : table[image.pixels.pixelIndex(x, y)];
            if (qGray(colour) < 128) SET_DATA_BIT(row, x);
        }
    }
    return pix;
}

// The brightness threshold that best splits the page's levels in two
// (Otsu's method on the histogram).
int ChosenThreshold(const std::array<std::uint64_t, 256>& histogram) {
    // Pixel count and sum of levels over the whole page. With them the part above each split
    // follows by subtraction, so one pass over the levels is enough.
    std::uint64_t total = 0;
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
        total += histogram[i];
        sum += static_cast<double>(i) * histogram[i];
    }
    double below = 0;
    std::uint64_t belowCount = 0;
    double best = -1;
    // Stays at the middle when the page has a single level, or no pixels, and so no split to
    // judge.
    int threshold = 128;
    for (int t = 0; t < 256; ++t) {
        belowCount += histogram[t];
        below += static_cast<double>(t) * histogram[t];
        const std::uint64_t aboveCount = total - belowCount;
        // With one side empty there is no mean to compare, and the division would be by zero.
        if (belowCount == 0 || aboveCount == 0) continue;
        const double meanBelow = below / belowCount;
        const double meanAbove = (sum - below) / aboveCount;
        // Large when both groups are big and far apart. With 10 pixels at 50 and 30 at 200, t = 50
        // gives 10 * 30 * 150 * 150 = 6,750,000 and a threshold of 51. The splits up to 199 score
        // the same, and the strict comparison keeps the first.
        const double spread = static_cast<double>(belowCount) * aboveCount *
                              (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (spread > best) {
            best = spread;
            threshold = t + 1;  // brightness below t + 1 is ink
        }
    }
    return threshold;
}

// Returns ink, the opposite of brightness: 0 for white, 255 for black. An index beyond the table
// counts as black. The table holds three 16-bit values per entry, so index 2 starts at element 6;
// each is clamped because it may lie outside 0 to 255.
std::uint8_t LevelOf(const CPictInfo& grey, std::uint8_t value) {
    if (grey.colorCount == 0) return value;  // already the ink level
    if (value >= grey.colorCount) return 255;
    const int16_t* c = grey.colorTable + 3 * value;
    return static_cast<std::uint8_t>(255 - qGray(std::clamp<int>(c[0], 0, 255),
                                                 std::clamp<int>(c[1], 0, 255),
                                                 std::clamp<int>(c[2], 0, 255)));
}

// Writes ink levels rather than brightness, the form LevelOf returns unchanged for a record
// without colours. The result is built in a local record and handed over at the end, so a failure
// leaves *out alone. On success *out is overwritten without being freed, so the caller must not
// leave rows in it that it still has to release.
int16_t ToGreyRecord(const CPictInfo* source, CPictInfo* out, int expectedBits) {
    if (!kvtimgio::ValidRecord(source) || !out || source->bitsPerPixel != expectedBits) return 0;
    // The ink of each colour: of the table's entries, or of R, G, B pixels.
    std::array<std::uint8_t, 256> inkOfIndex{};
    // Works the ink out once per colour, so that each pixel costs one lookup. Indexes beyond the
    // table keep 0, no ink.
    if (expectedBits == 8) {
        const std::optional<imaging::Image> image = kvtimgio::ImageOf(*source);
        if (!image) return 0;
        const QList<QRgb> table = image->pixels.colorTable();
        for (int i = 0; i < 256 && i < table.size(); ++i)
            inkOfIndex[i] = static_cast<std::uint8_t>(255 - qGray(table[i]));
    }
    CPictInfo grey;
    InitCPictInfo(&grey);
    if (!kvtimgio::AllocateRows(&grey, source->width, source->height, 8)) return 0;
    for (int y = 0; y < source->height; ++y) {
        // The row offset is computed in ptrdiff_t because height times row length can exceed an
        // int.
        const std::uint8_t* in =
            source->rows + static_cast<std::ptrdiff_t>(y) * source->bytesPerRow;
        std::uint8_t* row = grey.rows + static_cast<std::ptrdiff_t>(y) * grey.bytesPerRow;
        for (int x = 0; x < source->width; ++x) {
            // A pure red pixel (255, 0, 0) has qGray 87 and so an ink level of 168.
            row[x] = expectedBits == 8 ? inkOfIndex[in[x]]
                                       : static_cast<std::uint8_t>(
                                             255 - qGray(in[3 * x], in[3 * x + 1], in[3 * x + 2]));
        }
    }
    grey.resolution = source->resolution;
    grey.resolutionTag = source->resolutionTag;
    *out = grey;
    return 1;
}

// The JPEG of a colour record, encoded straight from its R, G, B rows
// (bottom-up, as from a file or a DIB): no image of the page is made.
std::optional<std::vector<std::uint8_t>> ColourJpegOf(const CPictInfo& pict) {
    const int dpi = imaging::ResolutionOrDefault(pict.resolution);
    // Starts at the last row in memory and steps backwards, so the encoder receives the top of the
    // page first. With 3 rows of 12 bytes it starts at offset 24 with a stride of -12.
    const imaging::JpegRows rows{
        pict.rows + static_cast<std::ptrdiff_t>(pict.height - 1) * pict.bytesPerRow,
        -static_cast<std::ptrdiff_t>(pict.bytesPerRow),
        pict.width,
        pict.height,
        false,
        dpi,
        dpi};
    return imaging::EncodeJpegRows(rows, std::clamp<int>(pict.jpegQuality, 1, 100),
                                   imaging::JpegSampling::k444, pict.optimizedJpeg != 0);
}

// The bytes of the record's file in the format its offsets ask for.
std::optional<std::vector<std::uint8_t>> EncodedFile(const CPictInfo& pict) {
    // Colour JPEGs skip the intermediate image; every other combination goes through FileImageOf.
    if (pict.fileFormat == KVT_FORMAT_JPEG && pict.bitsPerPixel == 24) return ColourJpegOf(pict);
    const std::optional<imaging::Image> image = kvtimgio::FileImageOf(pict);
    if (!image) return std::nullopt;
    if (pict.fileFormat == KVT_FORMAT_TIFF) {
        // Group 4 holds 1-bit pages only, so the image is reduced first; otherwise the TIFF keeps
        // the image's depth.
        const bool g4 = pict.compression == KVT_COMPRESSION_G4;
        const std::optional<imaging::Image> page = g4 ? imaging::ReduceColours(*image, 1) : image;
        // Either element being non-zero asks for one strip.
        const bool oneStrip = pict.singleStrip[0] != 0 || pict.singleStrip[1] != 0;
        if (page) return imaging::EncodeTiff(*page, g4 ? 29 : 3, false, 100, {}, oneStrip);
    } else if (pict.fileFormat == KVT_FORMAT_JPEG) {
        // Only records that are not 24-bit reach this point, and they are stored as grey JPEGs.
        const std::optional<imaging::Image> page = imaging::ToGrey(*image);
        if (page)
            return imaging::EncodeJpeg(*page, std::clamp<int>(pict.jpegQuality, 1, 100),
                                       imaging::JpegSampling::k444, pict.optimizedJpeg != 0);
    }
    // Reached for an unknown file format or a failed conversion; SaveImageFileProc then returns 0
    // without touching the file.
    return std::nullopt;
}

}  // namespace

extern "C" {

// Overwrites the pointers without freeing anything, so it is meant for new records; one that
// already owns rows needs ClearCPictInfo.
void InitCPictInfo(CPictInfo* pict) {
    if (!pict) return;
    std::memset(pict, 0, sizeof *pict);
    pict->jpegQuality = 75;
}

void ClearCPictInfo(CPictInfo* pict) {
    if (!pict) return;
    // Must come before the reset, which wipes the pointers that are to be freed.
    kvtimgio::FreeOwned(pict);
    InitCPictInfo(pict);
}

int AllocCPictRows(CPictInfo* pict, int32_t width, int32_t height, int16_t bits) {
    return Guarded(0, [&] {
        if (!pict) return 0;
        // The old rows go before the depth is checked, so a refused depth still leaves the record
        // empty. Clearing the pointers keeps a later free from releasing the same memory twice.
        kvtimgio::FreeOwned(pict);
        pict->rows = nullptr;
        pict->colorTable = nullptr;
        pict->colorCount = 0;
        if (bits != 1 && bits != 8 && bits != 24) return 0;
        return kvtimgio::AllocateRows(pict, width, height, bits) ? 1 : 0;
    });
}

int ConvertDIBToCPict(CPictInfo* out, const uint8_t* dib, size_t dibSize) {
    return Guarded(0, [&] {
        if (!out || !dib) return 0;
        const std::span<const uint8_t> bytes(dib, dibSize);
        const std::optional<imaging::DibLayout> d = imaging::ParseDibLayout(bytes);
        // Takes uncompressed DIBs of 1, 8 or 24 bits only, the depths AllocCPictRows also accepts.
        if (!d || d->compression != imaging::kDibRgb ||
            (d->bitCount != 1 && d->bitCount != 8 && d->bitCount != 24))
            return 0;
        const std::optional<imaging::Image> image = imaging::DecodeDib(bytes, *d);
        // Filled locally and copied out on success, so *out is unchanged after a failure. As with
        // InitCPictInfo, whatever *out held is not freed.
        CPictInfo pict;
        InitCPictInfo(&pict);
        if (!image ||
            !kvtimgio::RecordOfDib(*image, static_cast<int>(d->colorCount), d->xDpi, &pict)) {
            ClearCPictInfo(&pict);
            return 0;
        }
        *out = pict;
        return 1;
    });
}

int ConvertCPictToDIB(const CPictInfo* pict, uint8_t** dib, size_t* dibSize) {
    return Guarded(0, [&] {
        if (!kvtimgio::ValidRecord(pict) || !dib || !dibSize) return 0;
        const std::optional<imaging::Image> image = kvtimgio::FileImageOf(*pict);
        if (!image) return 0;
        // The decoded image is const, so a copy takes the record's single resolution for both
        // axes.
        imaging::Image withResolution = *image;
        withResolution.xRes = withResolution.yRes = pict->resolution;
        const imaging::PackedDib packed = imaging::EncodeDib(withResolution, pict->bitsPerPixel);
        // Passes to the caller, who must release it with MIClearDIBHeader. The nothrow form
        // returns null, which is handled together with an empty DIB below; delete[] accepts either
        // case.
        auto* block = new (std::nothrow) uint8_t[packed.size()];
        if (packed.empty() || !block) {
            delete[] block;
            return 0;
        }
        std::memcpy(block, packed.bytes().data(), packed.size());
        *dib = block;
        *dibSize = packed.size();
        return 1;
    });
}

// Matches the new[] in ConvertCPictToDIB and must be given no other kind of pointer. Null does
// nothing.
void MIClearDIBHeader(uint8_t* dib) {
    delete[] dib;
}

int LoadImageFileProc(CPictInfo* pict, int, int) {
    return Guarded(0, [&] {
        if (!pict || !pict->fileName) return 0;
        const std::optional<std::string> file = platform::ReadFileBytes(pict->fileName);
        if (!file) return 0;
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file->data()),
                                             file->size());
        // Just the first page of a file is read, for its facts as well as its pixels.
        const std::optional<imaging::ImageFacts> facts = imaging::DetectImageFile(bytes, 1);
        imaging::Image image;
        if (!facts || imaging::DecodeImageFile(bytes, 1, {}, image) != imaging::kStatusOk) return 0;
        CPictInfo loaded;
        InitCPictInfo(&loaded);
        if (!kvtimgio::RecordFromFileImage(image, &loaded)) {
            ClearCPictInfo(&loaded);
            return 0;
        }
        // The caller's name pointer is carried over before the old contents are freed, which
        // relies on FreeOwned leaving fileName alone.
        loaded.fileName = pict->fileName;
        // The file's horizontal resolution wins; a file that states none keeps the value already
        // in the record.
        loaded.resolution = static_cast<int16_t>(facts->xDpi > 0 ? facts->xDpi : pict->resolution);
        loaded.resolutionTag = pict->resolutionTag;
        // The old picture is released only once the new one is complete, so a failed load leaves
        // the record usable.
        kvtimgio::FreeOwned(pict);
        *pict = loaded;
        return 1;
    });
}

int SaveImageFileProc(const CPictInfo* pict) {
    return Guarded(0, [&] {
        if (!kvtimgio::ValidRecord(pict) || !pict->fileName) return 0;
        // The whole file is encoded in memory first, so a failure to encode cannot damage a file
        // that already exists.
        const std::optional<std::vector<std::uint8_t>> bytes = EncodedFile(*pict);
        return bytes && platform::WriteFileAtomically(
                            pict->fileName,
                            {reinterpret_cast<const char*>(bytes->data()), bytes->size()})
                   ? 1
                   : 0;
    });
}

int ReverseImageBW(CPictInfo* pict) {
    if (!kvtimgio::ValidRecord(pict) || pict->bitsPerPixel != 1) return 0;
    // Rounded up to whole bytes: a width of 10 flips 2 bytes per row, including the 6 unused bits
    // of the second. Padding after them stays as it is.
    const int bytes = (pict->width + 7) / 8;
    for (int y = 0; y < pict->height; ++y) {
        uint8_t* row = pict->rows + static_cast<std::ptrdiff_t>(y) * pict->bytesPerRow;
        for (int i = 0; i < bytes; ++i)
            row[i] = static_cast<uint8_t>(~row[i]);
    }
    return 1;
}

int MakeSubPictImageFromPict(const CPictInfo* source, const KvtRect* rect, CPictInfo* out) {
    return Guarded(0, [&] {
        if (!kvtimgio::ValidRecord(source) || !rect || !out) return 0;
        // KvtRect's right and bottom lie just outside the area, while QRect's corner points lie
        // inside, hence the -1: left 10 and right 20 give a width of 10.
        const QRect wanted(QPoint(rect->left, rect->top),
                           QPoint(rect->right - 1, rect->bottom - 1));
        const QRect inside = wanted.intersected(QRect(0, 0, source->width, source->height));
        if (inside.isEmpty()) return 0;
        const std::optional<imaging::Image> image = kvtimgio::ImageOf(*source);
        const std::optional<imaging::Image> part =
            image ? imaging::Crop(*image, inside) : std::nullopt;
        CPictInfo cut;
        InitCPictInfo(&cut);
        // The source record is passed along because an image alone does not carry all of a
        // record's settings.
        if (!part || !kvtimgio::RecordLike(*part, *source, &cut)) {
            ClearCPictInfo(&cut);
            return 0;
        }
        *out = cut;
        return 1;
    });
}

int16_t MIAutoSkewWhole(const CPictInfo* source, CPictInfo* out, int, int maxDegrees,
                        int32_t* found, int) {
    return Guarded<int16_t>(KVT_SKEW_FAILED, [&]() -> int16_t {
        if (!kvtimgio::ValidRecord(source) || !out) return KVT_SKEW_FAILED;
        const std::optional<imaging::Image> image = kvtimgio::ImageOf(*source);
        imaging::PixPtr ink = image ? InkOf(*image) : nullptr;
        if (!ink) return KVT_SKEW_FAILED;
        l_float32 angle = 0;
        l_float32 confidence = 0;
        // Sweeps 15 degrees to either side in steps of 1 on a page reduced by 4, then narrows the
        // angle to 0.01 degree on one reduced by 2. A non-zero return means that no angle could be
        // measured.
        if (pixFindSkewSweepAndSearch(ink.get(), &angle, &confidence, 4, 2, kSkewSearchDegrees,
                                      1.0f, 0.01f) != 0 ||
            confidence < kMinSkewConfidence)
            return KVT_SKEW_NOT_FOUND;
        // Filled in before the limit is tested, so the caller learns the angle even when it is too
        // large to correct. Both values are in hundredths: 1.23 degrees is stored as 123.
        if (found) {
            found[0] = static_cast<int32_t>(std::lround(angle * 100));
            found[1] = static_cast<int32_t>(std::lround(confidence * 100));
        }
        const int limit = maxDegrees > 0 ? maxDegrees : kDefaultMaxSkewDegrees;
        // An angle equal to the limit is still corrected. The turn that follows keeps the page's
        // size and fills the uncovered corners with white.
        if (std::abs(angle) > limit) return KVT_SKEW_TOO_LARGE;
        // Turning by the angle found makes the lines straight (clockwise
        // positive, rows in memory order, as the angle was measured).
        const std::optional<imaging::Image> straight =
            imaging::Turn(*image, static_cast<int>(std::lround(angle * 100)), false, 0xFFFFFF);
        CPictInfo result;
        InitCPictInfo(&result);
        if (!straight || !kvtimgio::RecordLike(*straight, *source, &result)) {
            ClearCPictInfo(&result);
            return KVT_SKEW_FAILED;
        }
        *out = result;
        return 1;
    });
}

int16_t MakeBinDataFromGrayscaleData(const CPictInfo* grey, CPictInfo* bitonal, int threshold,
                                     int) {
    // The caller supplies the target rows; nothing is allocated here, so the size and row length
    // must already fit. The depth need not be 1 yet, as it is set at the end.
    if (!kvtimgio::ValidRecord(grey) || grey->bitsPerPixel != 8 || !bitonal || !bitonal->rows ||
        bitonal->width != grey->width || bitonal->height != grey->height ||
        bitonal->bytesPerRow < (grey->width + 7) / 8)
        return 0;
    // LevelOf gives ink, so it is turned back into brightness, once per byte value instead of once
    // per pixel.
    std::array<std::uint8_t, 256> brightness{};
    for (int v = 0; v < 256; ++v)
        brightness[v] =
            static_cast<std::uint8_t>(255 - LevelOf(*grey, static_cast<std::uint8_t>(v)));
    // Brightness ends at 255, so 256 already makes every pixel ink and larger thresholds add
    // nothing; 1 leaves only pure black as ink. Zero or less asks for a threshold chosen from the
    // page itself.
    int limit = std::min(threshold, 256);
    if (threshold <= 0) {
        std::array<std::uint64_t, 256> histogram{};
        for (int y = 0; y < grey->height; ++y) {
            const uint8_t* row = grey->rows + static_cast<std::ptrdiff_t>(y) * grey->bytesPerRow;
            for (int x = 0; x < grey->width; ++x)
                ++histogram[brightness[row[x]]];
        }
        limit = ChosenThreshold(histogram);
    }
    for (int y = 0; y < grey->height; ++y) {
        const uint8_t* src = grey->rows + static_cast<std::ptrdiff_t>(y) * grey->bytesPerRow;
        uint8_t* dst = bitonal->rows + static_cast<std::ptrdiff_t>(y) * bitonal->bytesPerRow;
        // Clears old pixels and the padding, since the loop below sets ink bits but never clears
        // one.
        std::memset(dst, 0, static_cast<std::size_t>(bitonal->bytesPerRow));
        for (int x = 0; x < grey->width; ++x)
            if (brightness[src[x]] < limit) dst[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    bitonal->bitsPerPixel = 1;
    return 1;
}

// Refuses any record that is not 8-bit; the ink comes from the colour table.
int16_t Convert8BitColorImageTo8BitGrayscaleImage(const CPictInfo* source, CPictInfo* out) {
    return Guarded<int16_t>(0, [&] { return ToGreyRecord(source, out, 8); });
}

// Refuses any record that is not 24-bit; the ink is computed from each pixel's three bytes.
int16_t Convert24BitColorImageTo8BitGrayscaleImage(const CPictInfo* source, CPictInfo* out) {
    return Guarded<int16_t>(0, [&] { return ToGreyRecord(source, out, 24); });
}

}  // extern "C"
