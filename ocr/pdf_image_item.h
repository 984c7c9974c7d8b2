// One image of a PDF page, ready to embed: CCITT Group 4 data for 1-bit
// pages, JPEG for grey and colour ones, with its size in pixels and points.
// PdfPageSource makes it; PdfDocument writes it as an image object.
#pragma once

#include <string>

namespace ocr {

struct PdfImageItem {
    std::string data;  // the encoded bytes
    int x = 0;
    int y = 0;
    int width = 0;  // points
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int bits = 0;  // 1: Group 4 with dark pixels as black runs; 8: grey JPEG; 24: colour JPEG

    int Length() const { return static_cast<int>(data.size()); }
};

}  // namespace ocr
