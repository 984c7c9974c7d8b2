#include "viewer/image_viewer_service.h"

#include "app/core/profile_store.h"
#include "viewer/viewer_container.h"

namespace {

// The frame mode the profile keeps; the tile for a value that names none.
int StoredFrameMode(const ProfileStore& profile) {
    const int mode = profile.GetInt("ViewerFrameMode", viewer::kFrameModeTile);
    return mode >= viewer::kFrameModeImage && mode <= viewer::kFrameModeTile
               ? mode
               : viewer::kFrameModeTile;
}

}  // namespace

ImageViewerService::ImageViewerService(ProfileStore& profile) : profile_(profile) {}

QWidget* ImageViewerService::CreateViewerContainer(QWidget& view) {
    container_ = new CViewerContainer(&view);
    return container_;
}

void ImageViewerService::EnterViewer(const ViewerHandOver&) {
    if (!container_) return;
    container_->ForgetFrameMode();
    container_->SetFrameMode(StoredFrameMode(profile_));
}

bool ImageViewerService::LeaveViewer(bool) {
    if (container_) container_->ShowFrames(false);
    return true;
}
