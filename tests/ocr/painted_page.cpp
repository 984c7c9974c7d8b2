/*
 * Paints test pages one character at a time and remembers where each visible one landed, then
 * offers the means to compare recognised text with what was painted. Lines and columns both go
 * through one painting step and share a running number, so every glyph can be traced to its line.
 * Blanks are dropped by the same test when painting and when reading text, which keeps the two
 * sequences comparable.
 */
#include "tests/ocr/painted_page.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "ocr/char_kinds.h"

namespace ocr_testing {
namespace {

constexpr int kDotsPerMetre = 11811;  // 300 dpi
// 12 points are 12 / 72 inch, and 300 / 6 = 50 pixels. A size in pixels doesn't depend on the
// screen's resolution.
constexpr int kPixelSize = 50;        // 12 points at 300 dpi

// Fonts need an application; it lives until the process ends.
void EnsureGuiApplication() {
    if (QGuiApplication::instance() == nullptr) {
        // Static because the application keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "ocr_test";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

QFont PageFont() {
    QFont font("Noto Sans CJK JP");
    font.setPixelSize(kPixelSize);
    return font;
}

QString StringOf(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

}  // namespace

PaintedPage::PaintedPage(int width, int height) {
    EnsureGuiApplication();
    image_ = QImage(width, height, QImage::Format_Grayscale8);
    image_.fill(Qt::white);
    image_.setDotsPerMeterX(kDotsPerMetre);
    image_.setDotsPerMeterY(kDotsPerMetre);
}

void PaintedPage::Paint(int x, int y, char32_t c, int line) {
    QPainter painter(&image_);
    painter.setFont(PageFont());
    painter.setPen(Qt::black);
    painter.drawText(x, y, StringOf(c));
    // Blanks are drawn but not recorded. The bounding rectangle is relative to the character's
    // origin, so it is moved to (x, y) to become image pixels.
    if (ocr::CharKindOf(c) != 0)
        glyphs_.push_back(
            {c, painter.fontMetrics().boundingRect(StringOf(c)).translated(x, y), line});
}

void PaintedPage::AddLine(int x, int baseline, const QString& text, int spacing) {
    const QFontMetrics metrics(PageFont());
    // Going through UTF-32 makes a surrogate pair one character with one advance.
    for (char32_t c : text.toStdU32String()) {
        Paint(x, baseline, c, lines_);
        x += metrics.horizontalAdvance(StringOf(c)) + spacing;
    }
    // Counted even when the text was empty or blank, so line numbers follow the calls.
    ++lines_;
}

void PaintedPage::AddColumn(int x, int top, const QString& text) {
    const QFontMetrics metrics(PageFont());
    // Text is drawn from its baseline, so the first one lies an ascent below the requested top.
    int y = top + metrics.ascent();
    for (char32_t c : text.toStdU32String()) {
        Paint(x, y, c, lines_);
        y += metrics.height();
    }
    ++lines_;
}

bool PaintedPage::Save(const std::string& path) const {
    return image_.save(QString::fromStdString(path), "PNG");
}

QRect PaintedPage::LineRect(int line) const {
    // Starts as a null rectangle, which a union ignores; a line without glyphs therefore returns
    // null.
    QRect rect;
    for (const PaintedGlyph& glyph : glyphs_) {
        if (glyph.line == line) rect |= glyph.rect;
    }
    return rect;
}

int EditDistance(const std::u32string& a, const std::u32string& b) {
    // One row of the edit table is enough: before its update `row[j]` still holds the value for
    // one character of `a` less, and `diagonal` keeps the one to its left that was just
    // overwritten. For "ab" and "b" the row goes from 0 1 through 1 1 to 2 1, so the result is 1.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<int> Align(const std::u32string& read, const std::u32string& painted) {
    const std::size_t n = read.size();
    const std::size_t m = painted.size();
    // `common[i][j]` is the longest common length of the two tails from i and j. It is filled from
    // the end, and the extra row and column stay 0 for empty tails.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i][j] = read[i] == painted[j] ? common[i + 1][j + 1] + 1
                                                 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<int> match(n, -1);
    // Walks forward along the longer remaining match; on a tie the read character is skipped. For
    // read "xb" and painted "ab" this gives -1, 1.
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (read[i] == painted[j]) {
            match[i++] = static_cast<int>(j++);
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

std::u32string NonBlank(const std::string& text) {
    std::u32string chars = ocr::CodePoints(text);
    std::erase_if(chars, [](char32_t c) { return ocr::CharKindOf(c) == 0; });
    return chars;
}

std::string SystemLanguageData(const std::string& language) {
    return "/usr/share/tesseract-ocr/5/tessdata/" + language + ".traineddata";
}

}  // namespace ocr_testing
