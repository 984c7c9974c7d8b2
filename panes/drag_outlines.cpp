#include "panes/drag_outlines.h"

#include <QPaintEvent>
#include <QPainter>

DragOutlines::DragOutlines(QWidget& over, int border) : QWidget(&over), border_(border) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    Cover();
    show();
}

void DragOutlines::Cover() {
    if (geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
    raise();
}

void DragOutlines::SetRects(std::vector<QRect> rects) {
    if (rects == rects_) return;
    UpdateFrames();
    rects_ = std::move(rects);
    UpdateFrames();
}

// Many outlines move by a small step together: the rectangle each sweeps is
// repainted, which keeps the region simple however many there are.
void DragOutlines::MoveBy(QPoint delta) {
    if (delta.isNull()) return;
    QRegion changed;
    for (QRect& rect : rects_) {
        const QRect moved = rect.translated(delta);
        changed += rect.normalized().united(moved.normalized());
        rect = moved;
    }
    update(changed);
}

// A band changes size a little at a time: only its frame is repainted.
void DragOutlines::UpdateFrames() {
    for (const QRect& rect : rects_) {
        const QRect frame = rect.normalized();
        update(QRect(frame.left(), frame.top(), frame.width(), border_));
        update(QRect(frame.left(), frame.bottom() - border_ + 1, frame.width(), border_));
        update(QRect(frame.left(), frame.top(), border_, frame.height()));
        update(QRect(frame.right() - border_ + 1, frame.top(), border_, frame.height()));
    }
}

// The frames in a half-tone of black, as drag frames are drawn, so that they
// show over light and dark pictures alike.
void DragOutlines::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const QBrush halftone(Qt::black, Qt::Dense4Pattern);
    for (const QRect& rect : rects_) {
        const QRect frame = rect.normalized();
        if (!event->region().intersects(frame)) continue;
        QRegion border(frame);
        border -= frame.adjusted(border_, border_, -border_, -border_);
        for (const QRect& strip : border)
            painter.fillRect(strip, halftone);
    }
}
