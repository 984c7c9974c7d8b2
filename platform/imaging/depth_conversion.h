// Changes of colour depth: to fewer colours with an optimised or a given
// palette, to 8-bit grey, to 24-bit colour. Images of 2 to 7 bits are held in
// the 4- or 8-bit form with at most 2^bits colours in use.
#pragma once

#include <optional>
#include <span>

#include "platform/imaging/image.h"

namespace imaging {

// The depth an image of `bits` is held in: 1, 4 (2 to 4 bits), 8 (5 to 8)
// or 24.
int ContainerBits(int bits);

// The image with at most 2^bits colours (bits 1 to 8): its own colours when
// it has that few, else a palette chosen by median cut (for 1 bit: black and
// white split at mid grey). An image already within the depth comes back as
// it is.
std::optional<Image> ReduceColours(const Image& image, int bits);

// Every pixel mapped to the nearest of `palette`'s entries (at most 2^bits of
// them, bits 1 to 8); the palette becomes the colour table.
std::optional<Image> MapToPalette(const Image& image, int bits, std::span<const QRgb> palette);

// The index of the palette entry nearest to `colour`.
int NearestPaletteIndex(std::span<const QRgb> palette, QRgb colour);

// 8-bit grey with the plain grey palette (index = level).
std::optional<Image> ToGrey(const Image& image);

// 24-bit colour.
std::optional<Image> ToRgb(const Image& image);

}  // namespace imaging
