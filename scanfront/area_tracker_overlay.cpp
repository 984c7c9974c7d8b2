/*
 * Qt events are translated into calls on the tracker, which holds all the geometry; after a call
 * that may change the rectangle the widget asks for a repaint, and paintEvent draws the tracker's
 * current frame. Left-button moves go to Drag, while moves without that button only pick a cursor.
 * An event filter on the preview catches its resizes and fits bounds and rectangle to the new
 * size.
 */
#include "scanfront/area_tracker_overlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace scanfront {
namespace {

constexpr QColor kFrameColour{255, 255, 0};
constexpr int kFrameWidth = 2;

TrackerPoint PointOf(const QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    return {at.x(), at.y()};
}

Qt::CursorShape ShapeOf(TrackerCursor cursor) {
    switch (cursor) {
        case TrackerCursor::Cross:
            return Qt::CrossCursor;
        case TrackerCursor::SizeNwSe:
            return Qt::SizeFDiagCursor;
        case TrackerCursor::SizeNeSw:
            return Qt::SizeBDiagCursor;
        case TrackerCursor::SizeWe:
            return Qt::SizeHorCursor;
        case TrackerCursor::SizeNs:
            return Qt::SizeVerCursor;
        case TrackerCursor::SizeAll:
            return Qt::SizeAllCursor;
        case TrackerCursor::Arrow:
            break;
    }
    return Qt::ArrowCursor;
}

PreviewRect ClientOf(const QWidget* widget) {
    // The order is left, right, top, bottom, with right and bottom one past the last pixel.
    return {0, widget->width(), 0, widget->height()};
}

}  // namespace

CAreaTrackerOverlay::CAreaTrackerOverlay(QWidget* preview) : QWidget(preview) {
    setObjectName(QStringLiteral("AreaTracker"));
    setAttribute(Qt::WA_NoSystemBackground);
    // Without this Qt sends moves only while a button is held, and the hover cursors would not
    // change.
    setMouseTracking(true);
    preview->installEventFilter(this);
}

void CAreaTrackerOverlay::Attach(std::optional<PreviewRect> saved) {
    setGeometry(parentWidget()->rect());
    tracker_.Attach(ClientOf(this), saved);
    update();
}

bool CAreaTrackerOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // This must be a copy: frame() returns a reference to the rectangle that the next calls
        // overwrite.
        const PreviewRect kept = tracker_.frame();
        Attach(kept);
        // Attach takes the rectangle unclipped, so this has to follow once the new bounds are set:
        // when the width drops from 200 to 100, a right edge at 150 becomes 100.
        SetRect(kept);
    }
    return QWidget::eventFilter(watched, event);
}

void CAreaTrackerOverlay::SetRect(const PreviewRect& rect) {
    tracker_.SetRect(rect);
    update();
}

void CAreaTrackerOverlay::SetTracking(bool on) {
    tracker_.SetTracking(on);
    // Hover no longer sets the cursor once tracking is off, so the last shape would otherwise
    // stay.
    if (!on) unsetCursor();
}

// The frame runs from the top-left corner down the left edge and along the
// bottom; the right and top edges follow only when it has width and height.
void CAreaTrackerOverlay::paintEvent(QPaintEvent*) {
    const PreviewRect& r = tracker_.frame();
    QPolygon frame;
    frame << QPoint(r.left, r.top) << QPoint(r.left, r.bottom) << QPoint(r.right, r.bottom);
    if (r.width() != 0 && r.height() != 0) frame << QPoint(r.right, r.top) << QPoint(r.left, r.top);
    QPainter painter(this);
    painter.setPen(QPen(kFrameColour, kFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(frame);
}

void CAreaTrackerOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Directly connected slots run before the tracker's hit test, so a rectangle or tracking state
    // they set already counts for this press.
    emit pressed();
    tracker_.Press(PointOf(event));
    update();
}

void CAreaTrackerOverlay::mouseMoveEvent(QMouseEvent* event) {
    // For a move event button() is always NoButton; the held buttons are in buttons().
    if ((event->buttons() & Qt::LeftButton) != 0) {
        tracker_.Drag(PointOf(event));
        update();
        return;
    }
    if (tracker_.tracking()) setCursor(ShapeOf(tracker_.Hover(PointOf(event))));
}

void CAreaTrackerOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    tracker_.Release();
    update();
}

}  // namespace scanfront
