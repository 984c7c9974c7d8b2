// Reading and writing whole image files in memory by format number: the one
// place that knows which codec serves which number and which depths each
// format can store.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/imaging/image.h"
#include "platform/imaging/imaging_status.h"
#include "platform/imaging/progress.h"

namespace imaging {

// Page `page` (1-based) of the image file in `bytes`. With `atLeast` not
// empty, a format that can decode at a reduced size (JPEG) decodes at the
// smallest such size that still holds it; the others decode at full size.
Status DecodeImageFile(std::span<const std::uint8_t> bytes, int page, const ProgressFn& progress,
                       Image& image, QSize atLeast = {});

// Whether images can be written as `format` (at some depth).
bool CanWriteFormat(int format);

// The bytes of `image` stored as `format` with `bits` per pixel (0: the
// image's own depth) and the quality factor (JPEG: 2 best to 255 smallest).
// With `existing` not empty (a TIFF format only) those bytes with the image
// added as a further page. The image is converted to the depth first: fewer
// colours with an optimised palette, grey for 8-bit JPEG.
Status EncodeImageFile(const Image& image, int format, int bits, int qualityFactor,
                       std::span<const std::uint8_t> existing, std::vector<std::uint8_t>& bytes);

}  // namespace imaging
