// The viewer as the program has it until the viewer is built: no title-bar
// controls, no launch-confirmation dialog, and an empty viewer window.
#pragma once

#include <QWidget>

#include "app/viewer_service.h"

class AbsentViewerService final : public ViewerService {
public:
    void CreateTitleBarControls(QToolBar&) override {}
    void CreateLaunchConfirm(QWidget&) override {}
    QWidget* CreateViewerContainer(QWidget& view) override { return new QWidget(&view); }
    void EnterViewer(const ViewerHandOver&) override {}
    bool LeaveViewer(bool) override { return true; }
};
