/*
 * Joins a control to Qt's events in both directions. The constructor ties the control's change
 * handler to a repaint and its progress handler to a signal. Painting draws the control's current
 * state, and mouse events go out as signals without touching the control here.
 */
#include "platform/imaging/imaging_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace imaging {

ImagingWidget::ImagingWidget(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background under this attribute, so paintEvent has to fill the whole
    // rectangle before it draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    control_.SetChangeHandler([this] { update(); });
    control_.SetProgressHandler(
        [this](int percent) { emit progress(static_cast<short>(percent)); });
}

short ImagingWidget::ButtonCode(Qt::MouseButtons buttons) {
    short code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

short ImagingWidget::ShiftCode(Qt::KeyboardModifiers modifiers) {
    short code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

void ImagingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(RgbFromColorRef(control_.backColor())));
    control_.Paint(painter);
    const QRectF& region = control_.region();
    const Image& image = control_.image();
    if (control_.regionDisplay() == 0 || region.isEmpty() || image.isNull()) return;
    const QRectF& dst = control_.dstRect();
    const double sx = dst.width() / image.width();
    const double sy = dst.height() / image.height();
    // The region is in image pixels: when an image 200 wide is drawn 100 wide from x 10, a region
    // starting at 50 is framed from 10 + 50 * 0.5 = 35.
    const QRectF frame(dst.left() + region.left() * sx, dst.top() + region.top() * sy,
                       region.width() * sx, region.height() * sy);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    // Black dashes over the white line keep the frame visible on light and dark pixels alike.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(frame);
}

void ImagingWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void ImagingWidget::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClick();
}

void ImagingWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A move reports the buttons held down, so left and right together give 3; press and release
    // report the one that changed.
    emit mouseMove(ButtonCode(event->buttons()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void ImagingWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
}

}  // namespace imaging
