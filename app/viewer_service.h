// What the main frame uses of the image viewer: the viewer's own controls on
// its title bar, and the modeless dialog that offers to open a file the
// viewer cannot show.
#pragma once

class QToolBar;
class QWidget;

class ViewerService {
public:
    virtual ~ViewerService() = default;
    // Adds the viewer's labels, document and page choosers and page buttons
    // to its title bar (which the frame has made and keeps hidden outside
    // the viewer).
    virtual void CreateTitleBarControls(QToolBar& titleBar) = 0;
    // Makes the launch-confirmation dialog, modeless and hidden, owned by
    // the frame.
    virtual void CreateLaunchConfirm(QWidget& frame) = 0;
};
