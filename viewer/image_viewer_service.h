// The viewer the program binds until the full viewer mode is built: the
// viewer container with its frames, which shows the handed-over document's
// page in the frame mode the profile keeps. It has no title-bar controls and
// no launch-confirmation dialog yet.
#pragma once

#include <QPointer>

#include "app/viewer_service.h"
#include "viewer/viewer_container.h"

class ProfileStore;

class ImageViewerService final : public ViewerService {
public:
    explicit ImageViewerService(ProfileStore& profile);

    void CreateTitleBarControls(QToolBar&) override {}
    void CreateLaunchConfirm(QWidget&) override {}
    QWidget* CreateViewerContainer(QWidget& view) override;
    void EnterViewer(const ViewerHandOver& handOver) override;
    bool LeaveViewer(bool ask) override;

    CViewerContainer* Container() const { return container_; }

private:
    ProfileStore& profile_;
    QPointer<CViewerContainer> container_;
};
