// Leptonica images owned by RAII pointers, and their conversion from and to
// the control's images, for the operations Leptonica does for the control.
#pragma once

#include <leptonica/allheaders.h>

#include <QImage>
#include <memory>

namespace imaging {

struct PixDeleter {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<PIX, PixDeleter>;

// A 32-bit Leptonica image of an RGB32 image.
PixPtr PixFromRgb32(const QImage& rgb);

// An 8-bit Leptonica image of the indexes of an Indexed8 image.
PixPtr PixFromIndexed8(const QImage& indexed);

// An RGB32 image of a 32-bit Leptonica image.
QImage Rgb32FromPix(PIX* pix);

// An Indexed8 image of the values of an 8-bit Leptonica image (its colour
// map, when it has one, becomes the colour table).
QImage Indexed8FromPix(PIX* pix);

}  // namespace imaging
