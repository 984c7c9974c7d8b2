// The window of an imaging control: it paints the control's image through
// the display and clipping rectangles on the control's background colour,
// frames the region while region display is on, and reports mouse and
// progress events as the control's events. The viewer and the panes host
// their controls in it.
#pragma once

#include <QWidget>

#include "platform/imaging/imaging_control.h"

namespace imaging {

class ImagingWidget : public QWidget {
    Q_OBJECT

public:
    explicit ImagingWidget(QWidget* parent = nullptr);

    ImagingControl& control() { return control_; }
    const ImagingControl& control() const { return control_; }

    // Mouse buttons: 1 left, 2 right, 4 middle; shift state: 1 Shift,
    // 2 Ctrl, 4 Alt; positions in the window's client coordinates.
    static short ButtonCode(Qt::MouseButtons buttons);
    static short ShiftCode(Qt::KeyboardModifiers modifiers);

signals:
    void mouseDown(short button, short shift, int x, int y);
    void doubleClick();
    void mouseMove(short button, short shift, int x, int y);
    void mouseUp(short button, short shift, int x, int y);
    void progress(short percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ImagingControl control_;
};

}  // namespace imaging
