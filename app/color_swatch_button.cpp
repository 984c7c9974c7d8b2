#include "app/color_swatch_button.h"

#include <QPainter>

namespace {

const QColor kGrey(128, 128, 128);
const QColor kDarkGrey(64, 64, 64);

// A one-pixel frame just inside `box`: the top and left edges in `topLeft`,
// the bottom and right edges (with the corners they reach) in `bottomRight`.
void Draw3dFrame(QPainter& painter, const QRect& box, const QColor& topLeft,
                 const QColor& bottomRight) {
    painter.fillRect(box.left(), box.top(), box.width() - 1, 1, topLeft);
    painter.fillRect(box.left(), box.top(), 1, box.height() - 1, topLeft);
    painter.fillRect(box.right(), box.top(), 1, box.height(), bottomRight);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, bottomRight);
}

// A one-pixel frame just inside `box`.
void Frame(QPainter& painter, const QRect& box, const QColor& colour) {
    Draw3dFrame(painter, box, colour, colour);
}

}  // namespace

ColorSwatchButton::ColorSwatchButton(QWidget* parent) : QPushButton(parent) {}

void ColorSwatchButton::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void ColorSwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect box = rect();
    painter.fillRect(box, color_);
    if (isDown()) {
        Frame(painter, box, Qt::black);
        Frame(painter, box.adjusted(1, 1, -1, -1), kGrey);
    } else if (hasFocus()) {
        Frame(painter, box, Qt::black);
        box.adjust(0, 0, -1, -1);
        Frame(painter, box, Qt::black);
        box.adjust(0, 0, -1, -1);
        Draw3dFrame(painter, box, Qt::black, kGrey);
    } else {
        Draw3dFrame(painter, box, Qt::white, kDarkGrey);
        box.adjust(0, 0, -1, -1);
        Draw3dFrame(painter, box, Qt::white, kGrey);
    }
}
