// The window the main view shows in viewer mode. It owns the viewer's three
// frames (the page image, the page's attached text, its registration data),
// lays them out in one of four frame modes, lets the user drag the splitter
// bars of the tile mode and outlines the active frame in red.
#pragma once

#include <QPointer>
#include <QWidget>

#include "viewer/frame_layout.h"

class CViewerImageFrame;
class CViewerInfoFrame;
class CViewerTextFrame;
struct SettingsBlock;
struct ViewerState;

class CViewerContainer final : public QWidget {
public:
    // The frames show the page of `state` with the colours of `settings`
    // and write the page's accepted edits back into `state`; both must
    // outlive the container.
    CViewerContainer(ViewerState& state, const SettingsBlock& settings, QWidget* parent = nullptr);

    // Shows the frames of `mode` (see frame_layout.h) and lays them out;
    // nothing when the container is in that mode already.
    void SetFrameMode(int mode);
    // Forgets the mode, so that the next SetFrameMode lays the frames out
    // whatever it is.
    void ForgetFrameMode() { mode_ = 0; }
    // Shows the frames of the current mode (a single-frame mode makes its
    // frame the active one), or hides all three.
    void ShowFrames(bool show);
    // Makes frame `frame` (1 image, 2 registration data, 3 text) the active
    // one; in the tile mode it gets the red outline and the focus.
    void SetActiveFrame(int frame);
    // Places the frames for the current mode, size and bars.
    void LayoutFrames();

    int FrameMode() const { return mode_; }
    int ActiveFrame() const { return active_; }
    viewer::BarPositions Bars() const { return bars_; }
    void SetBars(viewer::BarPositions bars) { bars_ = bars; }

    CViewerImageFrame* ImageFrame() const { return imageFrame_; }
    CViewerTextFrame* TextFrame() const { return textFrame_; }
    CViewerInfoFrame* InfoFrame() const { return infoFrame_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FrameWidget(int frame) const;
    void GiveFocusToActiveFrame();
    void Activate(int frame);
    void WatchActivation(QWidget* frame);
    void SetCursorForZone(viewer::DragZone zone);
    void TrackTo(QPoint position);
    void ShowTracker();

    CViewerImageFrame* imageFrame_;
    CViewerInfoFrame* infoFrame_;
    CViewerTextFrame* textFrame_;
    QWidget* verticalTracker_;
    QWidget* horizontalTracker_;
    int mode_ = viewer::kFrameModeTile;
    int active_ = viewer::kActiveImage;
    viewer::BarPositions bars_;
    viewer::DragZone drag_ = viewer::DragZone::None;
    QPoint tracked_;
    QPointer<QWidget> focusBeforeDrag_;
};
