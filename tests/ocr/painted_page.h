// Test pages for recognition: text painted by Qt in a Noto CJK font at
// 300 dpi, character by character, with the rectangle of every glyph kept.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

namespace ocr_testing {

struct PaintedGlyph {
    char32_t c;
    QRect rect;  // the glyph's ink, in image pixels
    int line;    // the painted line (or column) it belongs to
};

class PaintedPage {
public:
    PaintedPage(int width, int height);

    // A line whose baseline starts at (x, baseline); `spacing` pixels more
    // between characters than the font sets.
    void AddLine(int x, int baseline, const QString& text, int spacing = 0);
    // A column whose first character's top is at (x, top), one character
    // under the other.
    void AddColumn(int x, int top, const QString& text);

    // Writes the page as an 8-bit grey PNG that states 300 dpi.
    bool Save(const std::string& path) const;

    const QImage& image() const { return image_; }
    // The glyphs of all lines, in the order they were painted; no blanks.
    const std::vector<PaintedGlyph>& glyphs() const { return glyphs_; }
    // The rectangle round every glyph of line `line`.
    QRect LineRect(int line) const;

private:
    void Paint(int x, int y, char32_t c, int line);

    QImage image_;
    std::vector<PaintedGlyph> glyphs_;
    int lines_ = 0;
};

// The number of single-character edits from `a` to `b`.
int EditDistance(const std::u32string& a, const std::u32string& b);

// For each character of `read`, the index of the character of `painted` it
// matches in a longest common subsequence, or -1.
std::vector<int> Align(const std::u32string& read, const std::u32string& painted);

// The characters of UTF-8 `text` other than blanks, CR and LF.
std::u32string NonBlank(const std::string& text);

// The path of Tesseract's own data file of `language`.
std::string SystemLanguageData(const std::string& language);

}  // namespace ocr_testing
