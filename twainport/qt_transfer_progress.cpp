/*
 * Drives the progress window and draws arriving strips over the caller's preview. Show creates the
 * window, Step and Finish move its bar, and Pump lets events through and reports the cancel state.
 * The preview canvas is separate: DrawStrip replaces it at the start of a page, and Close leaves
 * it in place until the next page or destruction.
 */
#include "twainport/qt_transfer_progress.h"

#include <QApplication>
#include <algorithm>
#include <cstring>

#include "twainport/qt_parent_window.h"

namespace twainport {
namespace {

QImage::Format FormatOf(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
            return QImage::Format_Mono;
        case 8:
            return QImage::Format_Indexed8;
        case 16:
            return QImage::Format_Grayscale16;
        case 24:
            // DIB pixels are stored blue first, which this format reads without swapping bytes.
            return QImage::Format_BGR888;
        default:
            return QImage::Format_Invalid;
    }
}

// The page's colour table for an indexed depth; missing entries grey.
QList<QRgb> ColoursOf(const PreviewStrip& strip) {
    const int count = 1 << strip.page.bitsPerPixel;
    QList<QRgb> table;
    for (int i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) < strip.colourCount) {
            const std::uint8_t* entry = strip.colours + 4 * i;
            table.push_back(qRgb(entry[2], entry[1], entry[0]));
        } else {
            // Spreads the indexes over the full range: at 1 bit they become 0 and 255, at 8 bits
            // each index is its own grey.
            const int grey = i * 255 / (count - 1);
            table.push_back(qRgb(grey, grey, grey));
        }
    }
    return table;
}

// The page's rows from `firstRow` on, top first, as an image.
QImage RowsImage(const PreviewStrip& strip, std::uint64_t firstRow, std::uint64_t rows) {
    const DibRows& page = strip.page;
    const QImage::Format format = FormatOf(page.bitsPerPixel);
    if (format == QImage::Format_Invalid) return {};
    QImage image(static_cast<int>(page.width), static_cast<int>(rows), format);
    if (image.isNull()) return {};
    if (page.bitsPerPixel <= 8) image.setColorTable(ColoursOf(strip));
    // The two row lengths can differ because QImage pads its lines by its own rule; the shorter
    // one keeps the copy inside both buffers.
    const std::size_t length = std::min<std::size_t>(page.stride, image.bytesPerLine());
    for (std::uint64_t i = 0; i < rows; ++i) {
        const std::uint64_t row = firstRow + i;
        // Bottom-up pages store the top row last: with height 100, row 0 is read from stored row
        // 99.
        const std::uint64_t stored = page.topDown ? row : page.height - 1 - row;
        std::memcpy(image.scanLine(static_cast<int>(i)), page.bits + stored * page.stride, length);
    }
    return image;
}

}  // namespace

QtTransferProgress::QtTransferProgress() = default;

QtTransferProgress::~QtTransferProgress() {
    delete canvas_;
}

// Without a widget application there is no window to show.
void QtTransferProgress::Show(const ProgressStart& start) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    // A repeated Show keeps the existing window and its bar position; only a new window starts
    // from 0.
    if (window_ == nullptr) {
        window_ = std::make_unique<ProgressWindow>();
        if (start.keepCancelFocus) window_->KeepCancelFocus();
        position_ = 0;
    }
    window_->ShowOver(start.parent, start.showUi);
}

void QtTransferProgress::Step() {
    // The counter may pass the end of the bar, since SetPosition clamps what is shown.
    if (window_ != nullptr) window_->SetPosition(++position_);
}

void QtTransferProgress::Finish() {
    position_ = ProgressWindow::kBarEnd;
    if (window_ != nullptr) window_->SetPosition(position_);
}

int QtTransferProgress::Pump() {
    if (window_ == nullptr) return kNotCancelled;
    // A click on Cancel is delivered here, so the state must be read afterwards to catch it in the
    // same call.
    QCoreApplication::processEvents();
    return window_->cancelState();
}

void QtTransferProgress::Close() {
    window_.reset();
}

void QtTransferProgress::DrawStrip(void* preview, const PreviewStrip& strip) {
    QWidget* widget = LiveWidget(preview);
    if (widget == nullptr) return;
    // Row 0 means a new page, so the old drawing is dropped and the scaling restarted. The same
    // happens when the canvas is missing or sits on another widget.
    if (strip.firstRow == 0 || canvas_ == nullptr || canvas_->parentWidget() != widget) {
        delete canvas_;
        canvas_ = new PreviewCanvas(widget);
        placement_.Start(widget->width(), widget->height(), strip.page.width, strip.page.height,
                         strip.rowExact);
    }
    // Rows come from the page buffer by the band's own numbers, not the strip's, so the rows a
    // band names must already be in that buffer.
    for (const PreviewBand& band : placement_.Place(strip.firstRow, strip.rows)) {
        const QImage rows = RowsImage(strip, band.firstRow, band.rows);
        if (rows.isNull()) continue;
        canvas_->Draw(
            rows, QRect(static_cast<int>(band.target.x), static_cast<int>(band.target.y),
                        static_cast<int>(band.target.width), static_cast<int>(band.target.height)));
    }
}

}  // namespace twainport
