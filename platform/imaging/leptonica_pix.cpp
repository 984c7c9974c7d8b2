/*
 * Copies pixels between Qt images and Leptonica's, one pixel at a time. The two libraries order
 * the bytes within a row differently, so the values go through Leptonica's own accessors and whole
 * rows cannot be copied as memory. Each function makes a new image and returns a null one when it
 * cannot be allocated.
 */
#include "platform/imaging/leptonica_pix.h"

namespace imaging {

PixPtr PixFromRgb32(const QImage& rgb) {
    PixPtr pix(pixCreate(rgb.width(), rgb.height(), 32));
    if (!pix) return nullptr;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // pixGetWpl counts 32-bit words, as the pointer arithmetic does, and not bytes.
        l_uint32* dst =
            pixGetData(pix.get()) + static_cast<std::ptrdiff_t>(y) * pixGetWpl(pix.get());
        for (int x = 0; x < rgb.width(); ++x)
            composeRGBPixel(qRed(src[x]), qGreen(src[x]), qBlue(src[x]), dst + x);
    }
    return pix;
}

// Carries over the indexes alone; a caller that needs the palette afterwards has to keep it.
PixPtr PixFromIndexed8(const QImage& indexed) {
    PixPtr pix(pixCreate(indexed.width(), indexed.height(), 8));
    if (!pix) return nullptr;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar* src = indexed.constScanLine(y);
        l_uint32* dst =
            pixGetData(pix.get()) + static_cast<std::ptrdiff_t>(y) * pixGetWpl(pix.get());
        // Leptonica puts the leftmost pixel in the highest byte of each word, which the macro
        // takes care of on either byte order.
        for (int x = 0; x < indexed.width(); ++x)
            SET_DATA_BYTE(dst, x, src[x]);
    }
    return pix;
}

// Expects a 32-bit `pix`, which stays the caller's; the depth is not checked.
QImage Rgb32FromPix(PIX* pix) {
    QImage rgb(pixGetWidth(pix), pixGetHeight(pix), QImage::Format_RGB32);
    if (rgb.isNull()) return rgb;
    for (int y = 0; y < rgb.height(); ++y) {
        const l_uint32* src = pixGetData(pix) + static_cast<std::ptrdiff_t>(y) * pixGetWpl(pix);
        QRgb* dst = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            l_int32 r = 0, g = 0, b = 0;
            extractRGBValues(src[x], &r, &g, &b);
            dst[x] = qRgb(r, g, b);
        }
    }
    return rgb;
}

QImage Indexed8FromPix(PIX* pix) {
    QImage indexed(pixGetWidth(pix), pixGetHeight(pix), QImage::Format_Indexed8);
    if (indexed.isNull()) return indexed;
    for (int y = 0; y < indexed.height(); ++y) {
        const l_uint32* src = pixGetData(pix) + static_cast<std::ptrdiff_t>(y) * pixGetWpl(pix);
        uchar* dst = indexed.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            dst[x] = static_cast<uchar>(GET_DATA_BYTE(src, x));
    }
    // The map still belongs to `pix`, so its colours are copied. Without a map no colour table is
    // set here.
    if (PIXCMAP* map = pixGetColormap(pix)) {
        QList<QRgb> table;
        for (int i = 0; i < pixcmapGetCount(map); ++i) {
            l_int32 r = 0, g = 0, b = 0;
            pixcmapGetColor(map, i, &r, &g, &b);
            table.push_back(qRgb(r, g, b));
        }
        indexed.setColorTable(table);
    }
    return indexed;
}

}  // namespace imaging
