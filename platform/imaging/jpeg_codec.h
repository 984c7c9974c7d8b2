// JPEG files through libjpeg: grey and colour (three-component) images,
// their JFIF resolution and comment. Every JPEG reports file-format number 10
// whatever its sampling, so the import keeps camera files byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/imaging/image.h"
#include "platform/imaging/image_facts.h"
#include "platform/imaging/progress.h"

namespace imaging {

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);

std::optional<ImageFacts> ProbeJpeg(std::span<const std::uint8_t> bytes);

// The image, decoded at full size; or, when `atLeast` is not empty, at n/8
// of it (libjpeg's DCT scaling) for the smallest n from 1 to 8 whose image
// still holds `atLeast`. A reduced image keeps the file's resolution.
std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                const ProgressFn& progress = {}, QSize atLeast = {});

// libjpeg's quality (1 to 100) for a save's quality factor: 2 is the best
// quality (100) and 255 the strongest compression (1), in even steps;
// factors below 2 count as 2 and above 255 as 255.
int JpegQualityForFactor(int factor);

// Chroma sampling of a colour save.
enum class JpegSampling { k444, k422, k411 };

// Rows in memory that a JPEG is encoded from straight: `first` is the top
// row, each next row `step` bytes further (negative for rows stored
// bottom-up). Grey rows hold one level per pixel (0 black), colour rows
// R, G, B triples.
struct JpegRows {
    const std::uint8_t* first = nullptr;
    std::ptrdiff_t step = 0;
    int width = 0;
    int height = 0;
    bool grey = false;
    int xDpi = 0;
    int yDpi = 0;
};

// The JPEG of the rows, as EncodeJpeg makes it of the same pixels.
std::optional<std::vector<std::uint8_t>> EncodeJpegRows(const JpegRows& rows, int jpegQuality,
                                                        JpegSampling sampling,
                                                        bool optimizeCoding = false);

// A grey JPEG from an 8-bit image (its palette's grey levels) or a colour
// JPEG from a 24-bit one, with optimised Huffman tables when asked. Nothing
// for other depths.
std::optional<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int jpegQuality,
                                                    JpegSampling sampling,
                                                    bool optimizeCoding = false);

}  // namespace imaging
