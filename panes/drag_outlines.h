// DragOutlines: rectangles drawn as drag frames over a widget, for the
// thumbnail pane's rubber band (1-pixel frames over its client area) and the
// outlines of dragged cells (2-pixel frames over the pane's parent). A child
// of the widget it covers, on top of its other children and transparent to
// the mouse; only the frames are painted, and a change repaints only the
// frames it removes and adds, or what moved outlines swept.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <vector>

class DragOutlines final : public QWidget {
    Q_OBJECT

public:
    DragOutlines(QWidget& over, int border);

    const std::vector<QRect>& Rects() const { return rects_; }
    void SetRects(std::vector<QRect> rects);
    void MoveBy(QPoint delta);
    // Covers the widget again and comes back on top (after the widget was
    // resized or scrolled, or got new children).
    void Cover();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateFrames();

    const int border_;
    std::vector<QRect> rects_;
};
