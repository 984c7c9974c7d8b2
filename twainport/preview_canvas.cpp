/*
 * Collects the strips in an image sized once from the preview, so a repaint copies from it and
 * needs no strip again.
 */
#include "twainport/preview_canvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace twainport {

PreviewCanvas::PreviewCanvas(QWidget* preview)
    : QWidget(preview), image_(preview->size(), QImage::Format_ARGB32_Premultiplied) {
    // A new QImage has undefined pixels, which would otherwise show wherever no strip has been
    // drawn.
    image_.fill(Qt::transparent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(preview->rect());
    show();
}

void PreviewCanvas::Draw(const QImage& rows, const QRect& target) {
    {
        QPainter painter(&image_);
        painter.drawImage(target, rows);
    }
    update(target);
}

void PreviewCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

}  // namespace twainport
