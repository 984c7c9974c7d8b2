// Tells an image file's format number and the facts of one of its pages
// from the file's content (never from its name). The formats read: BMP
// (6, run-length coded 84, OS/2 14), the TIFF family, JPEG (always 10), GIF
// and PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/imaging/image_facts.h"

namespace imaging {

// The facts of page `page` (1-based; a later page than the last describes
// the last one); nothing when the content is no image this control reads.
std::optional<ImageFacts> DetectImageFile(std::span<const std::uint8_t> bytes, int page = 1);

}  // namespace imaging
