#include "ocr/line_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ocr {

void PrintTo(const CharBox& b, std::ostream* out) {
    *out << "(" << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

}  // namespace ocr

namespace {

using ocr::CharBox;

// A white image with black rectangles.
struct Sheet {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;

    Sheet(int w, int h, const std::vector<CharBox>& ink) : width(w), height(h), pixels(w * h, 255) {
        for (const CharBox& r : ink) {
            for (int y = r.top; y <= r.bottom; ++y)
                std::fill_n(pixels.begin() + y * w + r.left, r.right - r.left + 1, 0);
        }
    }
    ocr::GreyView View() const { return {pixels.data(), width, height}; }
};

struct Case {
    const char* name;
    std::vector<CharBox> ink;
    CharBox line;
    std::u32string chars;
    std::vector<CharBox> boxes;
};

TEST(LineBoxesTest, SharesTheLinesInkOutAmongItsCharacters) {
    const Case cases[] = {
        // A full-width character of two strokes, then a half-width one.
        {"strokes of one character",
         {{10, 10, 20, 49}, {35, 10, 49, 49}, {60, 20, 75, 49}},
         {10, 10, 75, 49},
         U"い1",
         {{10, 10, 49, 49}, {60, 10, 75, 49}}},
        // Two characters that touch: the line is shared by their widths.
        {"touching characters",
         {{10, 10, 89, 49}},
         {10, 10, 89, 49},
         U"あい",
         {{10, 10, 49, 49}, {50, 10, 89, 49}}},
        // A column: taller than wide, read from the top.
        {"column",
         {{10, 10, 49, 45}, {10, 55, 49, 90}},
         {10, 10, 49, 90},
         U"縦書",
         {{10, 10, 49, 45}, {10, 55, 49, 90}}},
        // A line reaching past the image is cut at its edge.
        {"line past the edge", {{90, 10, 99, 49}}, {90, 10, 140, 49}, U"a", {{90, 10, 99, 49}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet sheet(100, 100, c.ink);
        ocr::LineBoxes line;
        for (char32_t ch : c.chars)
            line.Add(ch);
        std::vector<CharBox> boxes;
        line.Flush(c.line, sheet.View(), boxes);
        EXPECT_EQ(boxes, c.boxes);
    }
}

}  // namespace
