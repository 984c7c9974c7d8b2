// The viewer as the program has it until the viewer is built: no title-bar
// controls and no launch-confirmation dialog.
#pragma once

#include "app/viewer_service.h"

class AbsentViewerService final : public ViewerService {
public:
    void CreateTitleBarControls(QToolBar&) override {}
    void CreateLaunchConfirm(QWidget&) override {}
};
