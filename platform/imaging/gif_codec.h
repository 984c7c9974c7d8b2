// GIF files through giflib: every image of a file as a page on the logical
// screen, and writing one page with a palette of 2 to 256 colours.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/imaging/image.h"
#include "platform/imaging/image_facts.h"

namespace imaging {

bool LooksLikeGif(std::span<const std::uint8_t> bytes);

std::optional<ImageFacts> ProbeGif(std::span<const std::uint8_t> bytes, int page);

std::optional<Image> DecodeGif(std::span<const std::uint8_t> bytes, int page);

// The image (1 to 8 bits, all indexes below 2^colourBits) as a GIF whose
// colour table has 2^colourBits entries.
std::optional<std::vector<std::uint8_t>> EncodeGif(const Image& image, int colourBits);

}  // namespace imaging
