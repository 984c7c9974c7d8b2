// One page image in memory, as the imaging control holds it: the pixels, the
// colour depth the image stands for and its resolution. Images with a palette
// (1 to 8 bits) always carry the full 2^bits colour table; 24-bit images are
// held without alpha.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>

namespace imaging {

// Resolution of an image whose file stores none, and of a new image.
inline constexpr int kDefaultResolution = 150;

// Largest pixel buffer a decoder or an operation allocates; anything bigger
// is refused as out of memory rather than attempted.
inline constexpr std::int64_t kMaxImageBytes = std::int64_t{1} << 30;

struct Image {
    // Format_Mono for 1 bit, Format_Indexed8 for 4 and 8 bits (a 4-bit image
    // uses indexes 0 to 15), Format_RGB32 for 24 bits.
    QImage pixels;
    int bits = 0;  // 1, 4, 8 or 24
    int xRes = kDefaultResolution;
    int yRes = kDefaultResolution;

    bool isNull() const { return pixels.isNull(); }
    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
};

// An image handed between controls (the control's "bitmap handle"); a null
// handle is no image. Handles share their pixels until one side changes them.
using ImageHandle = std::shared_ptr<const Image>;

// Colours as the callers store them: 0x00BBGGRR.
using ColorRef = std::uint32_t;

inline QRgb RgbFromColorRef(ColorRef color) {
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline ColorRef ColorRefFromRgb(QRgb rgb) {
    return static_cast<ColorRef>(qRed(rgb)) | (static_cast<ColorRef>(qGreen(rgb)) << 8) |
           (static_cast<ColorRef>(qBlue(rgb)) << 16);
}

// The 2^bits grey levels from black (index 0) to white.
QList<QRgb> GreyRamp(int bits);

// True when every palette entry is a neutral grey.
bool HasGreyPalette(const Image& image);

// True when the palette is GreyRamp(8) itself (index = grey level).
bool HasIdentityGreyPalette(const Image& image);

// Builds an image of `bits` (1, 4, 8 or 24) from `pixels`, which must already
// be in the matching QImage format; the colour table is padded with black to
// 2^bits entries. A null image when the pixel buffer cannot be had.
Image MakeImage(QImage pixels, int bits, int xRes, int yRes);

// `dpi` when a file stores one (above 0), else the default resolution.
inline int ResolutionOrDefault(int dpi) {
    return dpi > 0 ? dpi : kDefaultResolution;
}

// A blank image (all index 0, or black for 24 bits) with grey-ramp palette;
// null when the size is not positive or too large.
Image CreateBlankImage(int width, int height, int bits, int xRes, int yRes);

// As CreateBlankImage, with the pixel bytes left as the allocation made
// them: for a decoder that writes every byte of every row (its padding
// included) before the image is used.
Image AllocateImage(int width, int height, int bits, int xRes, int yRes);

// True when a width x height image of `bits` fits within kMaxImageBytes.
bool FitsInMemory(std::int64_t width, std::int64_t height, int bits);

}  // namespace imaging
