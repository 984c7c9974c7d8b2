// Geometry and pixel operations on the control's images: quarter turns,
// turns by any angle, resizing, cropping, filling, inverting, removing specks.
// Every operation keeps the image's depth and palette unless it says so.
#pragma once

#include <QRect>
#include <optional>

#include "platform/imaging/image.h"
#include "platform/imaging/progress.h"

namespace imaging {

// A lossless turn by 90, 180 or 270 degrees clockwise.
std::optional<Image> QuarterTurn(const Image& image, int degrees);

// A clockwise turn by `hundredths` of a degree about the centre, nearest
// pixel. With `resize` the image grows to hold all of the turned image;
// without it the size stays and the corners are cut. Uncovered pixels get
// `fill` (for images with a palette: its nearest entry).
std::optional<Image> Turn(const Image& image, int hundredths, bool resize, ColorRef fill,
                          const ProgressFn& progress = {});

// The image at width x height: nearest pixel, or with `resample` averaged
// (1-bit images then become 8-bit grey, images with a colour palette 24-bit).
std::optional<Image> Resize(const Image& image, int width, int height, bool resample);

// The part of the image inside `rect` (clipped to the image); nothing when
// nothing is left.
std::optional<Image> Crop(const Image& image, QRect rect);

// Paints `rect` (clipped to the image) with `colour`.
void FillRect(Image& image, QRect rect, ColorRef colour);

// Turns every colour into its complement: the bits of a 1-bit image, the
// palette of a 4- or 8-bit one, the pixels of a 24-bit one.
void Invert(Image& image);

// Removes specks: single ink pixels of a 1-bit image, a 3 x 3 median on
// deeper images.
std::optional<Image> Despeckle(const Image& image);

}  // namespace imaging
