/*
 * Creates and checks the images that the codecs share. Depths of 1 to 8 bits carry a colour table
 * of 2^bits entries, and deeper ones are stored as 32-bit pixels. A failed or oversized request
 * gives a null Image, which callers must test.
 */
#include "platform/imaging/image.h"

#include <algorithm>

namespace imaging {

QList<QRgb> GreyRamp(int bits) {
    const int count = 1 << bits;
    QList<QRgb> ramp(count);
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 makes the last entry 255: at 4 bits, entry 5 is 5 * 255 / 15 = 85.
        // `bits` must be at least 1, or the divisor is 0.
        const int level = i * 255 / (count - 1);
        ramp[i] = qRgb(level, level, level);
    }
    return ramp;
}

bool HasGreyPalette(const Image& image) {
    if (image.bits > 8 || image.isNull()) return false;
    const QList<QRgb> table = image.pixels.colorTable();
    return std::all_of(table.begin(), table.end(),
                       [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
}

// Stricter than HasGreyPalette: an inverted ramp passes there but fails here, where each index
// must equal its grey level.
bool HasIdentityGreyPalette(const Image& image) {
    return image.bits == 8 && image.pixels.colorTable() == GreyRamp(8);
}

bool FitsInMemory(std::int64_t width, std::int64_t height, int bits) {
    if (width <= 0 || height <= 0 || width > (1 << 20) || height > (1 << 20)) return false;
    // Holds the stored bits per pixel: 24 becomes 32 and 4 becomes 8, matching the formats in
    // AllocateImage. The side limits keep the product below within 64 bits.
    const std::int64_t bytesPerPixelTimes8 = bits == 24 ? 32 : (bits == 1 ? 1 : 8);
    return (width * bytesPerPixelTimes8 + 7) / 8 * height <= kMaxImageBytes;
}

Image MakeImage(QImage pixels, int bits, int xRes, int yRes) {
    if (pixels.isNull()) return {};
    if (bits <= 8) {
        QList<QRgb> table = pixels.colorTable();
        // Pads or cuts to the exact size: 200 colours at 8 bits gain 56 black entries.
        table.resize(1 << bits, qRgb(0, 0, 0));
        pixels.setColorTable(table);
    }
    return {std::move(pixels), bits, xRes, yRes};
}

// The pixels are left unset; the caller must write all of them or use CreateBlankImage.
Image AllocateImage(int width, int height, int bits, int xRes, int yRes) {
    if (!FitsInMemory(width, height, bits)) return {};
    const QImage::Format format = bits == 1   ? QImage::Format_Mono
                                  : bits <= 8 ? QImage::Format_Indexed8
                                              : QImage::Format_RGB32;
    QImage pixels(width, height, format);
    if (pixels.isNull()) return {};
    if (bits <= 8) pixels.setColorTable(GreyRamp(bits));
    return {std::move(pixels), bits, xRes, yRes};
}

Image CreateBlankImage(int width, int height, int bits, int xRes, int yRes) {
    Image image = AllocateImage(width, height, bits, xRes, yRes);
    if (!image.isNull()) image.pixels.fill(bits <= 8 ? 0u : qRgb(0, 0, 0));
    return image;
}

}  // namespace imaging
