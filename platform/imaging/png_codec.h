// PNG files: their header and chunks read here (size, depth, resolution,
// description), their pixels through Qt's image reader and writer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/imaging/image.h"
#include "platform/imaging/image_facts.h"
#include "platform/imaging/progress.h"

namespace imaging {

bool LooksLikePng(std::span<const std::uint8_t> bytes);

std::optional<ImageFacts> ProbePng(std::span<const std::uint8_t> bytes);

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes);

// The image as a PNG: 1 bit, a palette of 2^bits colours (bits 2 to 8; an
// 8-bit image with the plain grey palette as a grey PNG), or 24-bit colour;
// `withAlpha` stores a 24-bit image with an opaque alpha channel.
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, bool withAlpha);

}  // namespace imaging
