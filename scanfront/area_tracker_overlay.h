// The widget that shows the area tracker over the scanner dialog's preview:
// a transparent child covering the preview (and following its size, the
// rectangle kept within it), which feeds the tracker the mouse, sets its
// cursors and draws its frame (2 pixels, yellow). The preview owns it; it
// owns the tracker.
#pragma once

#include <QWidget>
#include <optional>

#include "scanfront/area_tracker.h"

namespace scanfront {

class CAreaTrackerOverlay final : public QWidget {
    Q_OBJECT

public:
    explicit CAreaTrackerOverlay(QWidget* preview);

    // Covers the preview and takes its client rectangle as the bounds, with
    // `saved` (else the bounds shrunk by 4 pixels) as the rectangle.
    void Attach(std::optional<PreviewRect> saved);
    PreviewRect Rect() const { return tracker_.Rect(); }
    // Normalised and clipped to the preview.
    void SetRect(const PreviewRect& rect);
    void SetTracking(bool on);
    const CAreaTracker& tracker() const { return tracker_; }

signals:
    // The left button went down over the preview.
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CAreaTracker tracker_;
};

}  // namespace scanfront
