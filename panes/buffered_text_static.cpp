/*
 * Lets PaintText draw on a pixmap whose painter ends, by its scope, before the copy.
 */
#include "panes/buffered_text_static.h"

#include <QPainter>
#include <QPixmap>

void CBufferedTextStatic::paintEvent(QPaintEvent*) {
    QPixmap buffer(size());
    {
        QPainter offscreen(&buffer);
        PaintText(offscreen);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, buffer);
}
