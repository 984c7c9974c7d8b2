// The boxes of one recognised line's characters, found on the page: the
// line's ink is cut into runs along the reading direction and the runs are
// shared out among the characters by their expected widths. Tesseract's own
// symbol and word boxes lag behind the glyphs by about a character, while
// its line boxes are exact.
#pragma once

#include <cstdint>
#include <vector>

#include "ocr/ocr_engine.h"

namespace ocr {

// An 8-bit grey image, rows without padding, dark ink on light paper.
struct GreyView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

class LineBoxes {
public:
    // One more character of the line, in reading order.
    void Add(char32_t c);
    // Appends one box per character added since the last flush to `out`,
    // each inside `line` and the image; a line taller than wide reads from
    // top to bottom.
    void Flush(const CharBox& line, const GreyView& image, std::vector<CharBox>& out);

private:
    std::vector<int> weights_;  // 2 for a full-width character, else 1
};

}  // namespace ocr
