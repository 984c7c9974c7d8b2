// One line of recognised text as a PDF page shows it: the characters in
// CP932 (the bytes the page's Shift-JIS fonts take), one move per character
// in points and the font size. PdfPageSource makes them; PdfDocument writes
// them as invisible text over the page image.
#pragma once

#include <string>
#include <vector>

namespace ocr {

struct PdfTextLine {
    // The characters' CP932 bytes one after the other; byteCounts tells
    // where each character ends (1 or 2 bytes).
    std::string text;
    std::vector<int> byteCounts;
    // Per character, the move from the previous character (the first: from
    // the page's lower left corner to its box's lower left corner), in
    // points; y grows downwards, the writer negates it.
    std::vector<int> xSteps;
    std::vector<int> ySteps;
    int x = 0;
    int y = 0;
    int fontIndex = 0;  // F0 of the writer: the Shift-JIS serif font
    int fontSize = 0;   // points
    int linePitch = 0;
    int renderMode = 3;  // invisible

    int CharCount() const { return static_cast<int>(byteCounts.size()); }
};

}  // namespace ocr
