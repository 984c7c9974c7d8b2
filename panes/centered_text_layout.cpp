/*
 * Turns one string into positioned lines: the text is cut to its byte limit first, then walked
 * greedily, each step measuring the whole line so far plus one more character through the caller's
 * callback. No font or painter is known here, so the result depends on the text, the width and
 * that callback alone.
 */
#include "panes/centered_text_layout.h"

#include <QSize>

namespace {

// The text cut to at most kCenteredTextMaxBytes UTF-8 bytes, on a boundary
// between characters.
QString CutToByteLimit(const QString& text) {
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text[end].isHighSurrogate() && end + 1 < text.size();
        const char32_t code =
            pair ? QChar::surrogateToUcs4(text[end], text[end + 1]) : text[end].unicode();
        // UTF-8 length of the code point: あ (U+3042) takes 3 bytes, so 103 of them fill the limit
        // exactly, 103 * 3 = 309.
        const int length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + length > kCenteredTextMaxBytes) break;
        bytes += length;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

}  // namespace

std::vector<CenteredLine> LayoutCenteredText(const QString& text, int width,
                                             const std::function<QSize(const QString&)>& measure) {
    const QString shown = CutToByteLimit(text);
    std::vector<CenteredLine> lines;
    qsizetype start = 0;
    int y = 0;
    while (start < shown.size()) {
        qsizetype end = start;
        // Measuring the empty string gives a blank line its height, so consecutive line feeds
        // still move y down.
        QSize extent = measure(QString());
        while (end < shown.size() && shown[end] != u'\n') {
            const qsizetype step = shown[end].isHighSurrogate() && end + 1 < shown.size() ? 2 : 1;
            const QSize longer = measure(shown.mid(start, end + step - start));
            // Without `end > start` a first character wider than the control would leave `end` at
            // `start`, and the outer loop would never finish.
            if (longer.width() > width && end > start) break;
            extent = longer;
            end += step;
        }
        qsizetype drawnEnd = end;
        if (end < shown.size() && shown[end] == u'\n' && drawnEnd > start &&
            shown[drawnEnd - 1] == u'\r') {
            --drawnEnd;
            // The extent still counts the carriage return, which would shift the centring.
            extent = measure(shown.mid(start, drawnEnd - start));
        }
        lines.push_back(
            {shown.mid(start, drawnEnd - start), (width - extent.width()) / 2, y, extent.height()});
        y += extent.height();
        // A line feed is skipped, a wrapped character is not. A text ending in a line feed gets no
        // blank last line, since start then equals the size.
        start = end < shown.size() && shown[end] == u'\n' ? end + 1 : end;
    }
    return lines;
}
