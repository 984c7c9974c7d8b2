/*
 * Rewrites images at another colour depth. Reindexed does the shared work for grey, given palettes
 * and exact reductions: each caller hands it a colour table and a function from colour to index.
 * ReduceColours tries to keep the colours exactly and turns to a threshold or Leptonica's median
 * cut only when the image has too many. Images already in the wanted form come back unchanged, and
 * an empty result reports failure.
 */
#include "platform/imaging/depth_conversion.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/imaging/leptonica_pix.h"

namespace imaging {
namespace {

// Squared distance in RGB: comparing needs no root, and the largest value, 3 * 255 * 255 = 195075,
// fits an int.
int Distance(QRgb a, QRgb b) {
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

// An image of the container depth of `bits` whose pixel (x, y) is
// indexOf(colour of the source pixel); `table` becomes its colour table.
template <typename IndexOf>
std::optional<Image> Reindexed(const Image& source, int bits, QList<QRgb> table, IndexOf indexOf) {
    const int container = ContainerBits(bits);
    Image out =
        CreateBlankImage(source.width(), source.height(), container, source.xRes, source.yRes);
    if (out.isNull()) return std::nullopt;
    // The table gets one entry for each index the container can hold (2, 16 or 256), so a 3-bit
    // image with 6 colours has 10 black entries at its end.
    table.resize(1 << container, qRgb(0, 0, 0));
    out.pixels.setColorTable(table);
    const QImage rgb = source.bits == 24 ? source.pixels : QImage();
    const QList<QRgb> sourceTable = source.pixels.colorTable();
    // An indexed source has each table entry mapped once, so its pixels need only a lookup.
    std::vector<int> perEntry;
    for (QRgb c : sourceTable)
        perEntry.push_back(indexOf(c));
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        uchar* dst = out.pixels.scanLine(y);
        const uchar* src = source.pixels.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            int index = 0;
            if (source.bits == 24)
                index = indexOf(reinterpret_cast<const QRgb*>(src)[x]);
            else if (source.bits == 1)
                index = perEntry[(src[x >> 3] >> (7 - (x & 7))) & 1];
            else
                index = perEntry[src[x]];
            // In a 1-bit row the leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1,
            // and the other seven bits must stay. Deeper containers, 4 bits included, use a whole
            // byte for each pixel.
            if (container == 1) {
                const uchar bit = static_cast<uchar>(0x80 >> (x & 7));
                dst[x >> 3] = index ? (dst[x >> 3] | bit) : (dst[x >> 3] & ~bit);
            } else {
                dst[x] = static_cast<uchar>(index);
            }
        }
    }
    return out;
}

// The image's colours in order of first use, when there are at most `limit`.
std::optional<QList<QRgb>> FewColours(const Image& image, int limit) {
    QList<QRgb> colours;
    std::unordered_map<QRgb, int> seen;
    const auto note = [&](QRgb c) {
        if (seen.emplace(c, static_cast<int>(colours.size())).second) colours.push_back(c);
        return static_cast<int>(colours.size()) <= limit;
    };
    if (image.bits <= 8) {
        const QList<QRgb> table = image.pixels.colorTable();
        // A 1-bit image counts both its table entries without reading pixels; deeper ones count
        // only entries that some pixel uses, in table order.
        std::vector<bool> used(table.size(), image.bits == 1);
        for (int y = 0; image.bits != 1 && y < image.height(); ++y) {
            const uchar* row = image.pixels.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                used[row[x]] = true;
        }
        for (int i = 0; i < table.size(); ++i)
            if (used[i] && !note(table[i])) return std::nullopt;
        return colours;
    }
    // A run of one colour is looked up once; no noted colour is 0 (each has
    // its alpha bits set).
    QRgb previous = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.pixels.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x] | 0xFF000000u;
            if (c == previous) continue;
            previous = c;
            if (!note(c)) return std::nullopt;
        }
    }
    return colours;
}

// Checks the container first, then looks for indices beyond the depth: for 3 bits in the 4-bit
// container, a single pixel of 8 or more gives false.
bool WithinDepth(const Image& image, int bits) {
    if (image.bits != ContainerBits(bits)) return false;
    if (image.bits == bits || image.bits == 1) return true;
    const int limit = 1 << bits;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.pixels.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x] >= limit) return false;
    }
    return true;
}

std::optional<Image> MedianCut(const Image& image, int bits) {
    const std::optional<Image> rgb = ToRgb(image);
    if (!rgb) return std::nullopt;
    PixPtr pix = PixFromRgb32(rgb->pixels);
    if (!pix) return std::nullopt;
    // Asks for no dithering, one byte per pixel in the result, and no subsampling when the colours
    // are counted.
    PixPtr reduced(pixMedianCutQuantGeneral(pix.get(), 0, 8, 1 << bits, 0, 1, 0));
    if (!reduced) return std::nullopt;
    QImage indexed = Indexed8FromPix(reduced.get());
    if (indexed.isNull()) return std::nullopt;
    return MakeImage(std::move(indexed), ContainerBits(bits), image.xRes, image.yRes);
}

}  // namespace

int ContainerBits(int bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    return 24;
}

// Ties go to the lowest index, and an empty palette gives 0.
int NearestPaletteIndex(std::span<const QRgb> palette, QRgb colour) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(palette.size()); ++i)
        if (Distance(palette[i], colour) < Distance(palette[best], colour)) best = i;
    return best;
}

std::optional<Image> ReduceColours(const Image& image, int bits) {
    if (image.isNull() || bits < 1 || bits > 8) return std::nullopt;
    if (WithinDepth(image, bits)) return image;
    const int limit = 1 << bits;
    if (const std::optional<QList<QRgb>> colours = FewColours(image, limit)) {
        std::unordered_map<QRgb, int> index;
        for (int i = 0; i < colours->size(); ++i)
            index.emplace((*colours)[i], i);
        // A run of one colour is looked up once.
        std::optional<std::pair<QRgb, int>> previous;
        return Reindexed(image, bits, *colours, [&](QRgb c) {
            if (previous && previous->first == c) return previous->second;
            // The alpha bits are set here as in FewColours, or a pixel without them would miss its
            // exact entry.
            const auto it = index.find(c | 0xFF000000u);
            previous.emplace(c, it != index.end() ? it->second : NearestPaletteIndex(*colours, c));
            return previous->second;
        });
    }
    if (bits == 1)
        return Reindexed(image, 1, {qRgb(0, 0, 0), qRgb(255, 255, 255)},
                         [](QRgb c) { return qGray(c) >= 128 ? 1 : 0; });
    return MedianCut(image, bits);
}

std::optional<Image> MapToPalette(const Image& image, int bits, std::span<const QRgb> palette) {
    if (image.isNull() || bits < 1 || bits > 8 || palette.empty() ||
        palette.size() > (std::size_t{1} << bits))
        return std::nullopt;
    QList<QRgb> table(palette.begin(), palette.end());
    table.resize(1 << ContainerBits(bits), qRgb(0, 0, 0));
    // An image already in the palette keeps its pixels (a grey page given
    // the grey ramp, say).
    if (image.bits == ContainerBits(bits) && image.pixels.colorTable() == table) return image;
    std::unordered_map<QRgb, int> memo;
    // The search runs over palette and not the padded table, so the black entries added at the end
    // are never chosen. The memo limits it to one search for each distinct colour.
    return Reindexed(image, bits, table, [&](QRgb c) {
        const auto [it, inserted] = memo.emplace(c, 0);
        if (inserted) it->second = NearestPaletteIndex(palette, c);
        return it->second;
    });
}

std::optional<Image> ToGrey(const Image& image) {
    if (image.isNull()) return std::nullopt;
    if (HasIdentityGreyPalette(image)) return image;
    const QList<QRgb> ramp = GreyRamp(8);
    // qGray gives 0 to 255, so its result can serve as the index with no search.
    return Reindexed(image, 8, ramp, [](QRgb c) { return qGray(c); });
}

std::optional<Image> ToRgb(const Image& image) {
    if (image.isNull()) return std::nullopt;
    if (image.bits == 24) return image;
    QImage rgb = image.pixels.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return std::nullopt;
    return Image{std::move(rgb), 24, image.xRes, image.yRes};
}

}  // namespace imaging
