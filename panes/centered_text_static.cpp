/*
 * Keeps the string and lays it out anew at each paint from the current width and font, so no
 * stored lines can go stale after a resize or a font change.
 */
#include "panes/centered_text_static.h"

#include <QFontMetrics>
#include <QPainter>

#include "panes/centered_text_layout.h"

CCenteredTextStatic::CCenteredTextStatic(QWidget* parent) : QWidget(parent) {}

void CCenteredTextStatic::setText(const QString& text) {
    text_ = text;
    update();
}

void CCenteredTextStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintText(painter);
}

void CCenteredTextStatic::PaintText(QPainter& painter) const {
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    const QFontMetrics metrics(font());
    const auto measure = [&](const QString& piece) {
        return QSize(metrics.horizontalAdvance(piece), metrics.height());
    };
    // drawText wants the baseline while the layout gives the top of the line, hence the added
    // ascent.
    for (const CenteredLine& line : LayoutCenteredText(text_, width(), measure))
        painter.drawText(line.x, line.y + metrics.ascent(), line.text);
}
