// TIFF files through libtiff, read from and written to memory: every page,
// the compressions none, PackBits, LZW, CCITT (modified Huffman, Group 3 one-
// and two-dimensional, Group 4) and JPEG, resolution and orientation. Errors
// of libtiff are failures of the call, never messages. Classic TIFF only (no
// BigTIFF); every directory is checked against the file's length first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/imaging/image.h"
#include "platform/imaging/image_facts.h"
#include "platform/imaging/progress.h"

namespace imaging {

bool LooksLikeTiff(std::span<const std::uint8_t> bytes);

// Facts of page `page` (1-based); a page beyond the end describes the last.
std::optional<ImageFacts> ProbeTiff(std::span<const std::uint8_t> bytes, int page);

// Page `page`; nothing when it does not exist or cannot be decoded.
std::optional<Image> DecodeTiff(std::span<const std::uint8_t> bytes, int page,
                                const ProgressFn& progress = {});

// The image as a TIFF of `format` (3, 11, 17, 22, 24, 25, 27, 28, 29 or 87);
// with `existing` not empty, those bytes with the image added as a further
// page. `image` must already have the depth to store: 1 bit for the CCITT
// formats, 8 or 24 for JPEG; `bits32` stores a 24-bit image with an opaque
// alpha channel. `jpegQuality` is libjpeg's 1 to 100; `oneStrip` puts the
// whole image into one strip. Nothing when the format cannot hold the image.
std::optional<std::vector<std::uint8_t>> EncodeTiff(const Image& image, int format, bool bits32,
                                                    int jpegQuality,
                                                    std::span<const std::uint8_t> existing,
                                                    bool oneStrip = false);

}  // namespace imaging
