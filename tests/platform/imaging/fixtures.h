// Fixtures of the imaging tests: small images painted by Qt, BMP files
// assembled field by field (so that a test can make any header, also a
// broken one), and the outside programs (libtiff's tools) run as processes.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/imaging/image.h"

namespace imaging_testing {

using Bytes = std::vector<std::uint8_t>;

// A 37 x 23 picture with colours, lines and text-like strokes, at `bits`
// (1: black and white, 4: 16 colours, 8: grey levels, 24: colour) and 300 dpi.
imaging::Image PaintedPage(int bits, int width = 37, int height = 23);

// The fields of a BMP file, each settable; Bytes() assembles them as they
// are, so that a test can state a broken one.
struct BmpFields {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::int32_t xPelsPerMetre = 0;
    std::int32_t yPelsPerMetre = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, written B, G, R, 0
    Bytes masks;                         // written right after a 40-byte header
    Bytes rows;                          // the pixel data as stored
    std::int64_t bitsOffset = -1;        // -1: right after the palette
    Bytes ToFile() const;
};

Bytes ToBytes(const std::string& text);
std::string ToString(const Bytes& bytes);

// Runs `program` with `arguments` (no shell); its standard output, and
// whether it exited with 0.
struct ToolResult {
    bool ok = false;
    std::string output;
};
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments);

// The colour of pixel (x, y) of a control image.
QRgb PixelOf(const imaging::Image& image, int x, int y);

// True when both images show the same colours at every pixel (within
// `tolerance` per channel).
bool SamePixels(const QImage& a, const QImage& b, int tolerance = 0);

}  // namespace imaging_testing
