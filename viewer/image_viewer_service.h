// The viewer the program binds until the full viewer mode is built: the
// viewer container with its frames, which shows the handed-over document's
// page in the frame mode the profile keeps. It has no title-bar controls, no
// paging and no launch-confirmation dialog yet.
#pragma once

#include <QPointer>

#include "app/viewer_service.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_state.h"

class ProfileStore;

class ImageViewerService final : public ViewerService {
public:
    explicit ImageViewerService(ProfileStore& profile);

    void CreateTitleBarControls(QToolBar&) override {}
    void CreateLaunchConfirm(QWidget&) override {}
    // Made in the main frame's view, whose settings its image frame reads;
    // null in any other window.
    QWidget* CreateViewerContainer(QWidget& view) override;
    // Shows the document's current page (a stack's shown page) in the image
    // frame; a page that is no image leaves the frames hidden.
    void EnterViewer(const ViewerHandOver& handOver) override;
    // Hides the frames and releases the page; never cancelled.
    bool LeaveViewer(bool ask) override;

    CViewerContainer* Container() const { return container_; }
    const ViewerState& State() const { return state_; }

private:
    ProfileStore& profile_;
    ViewerState state_;
    QPointer<CViewerContainer> container_;
};
