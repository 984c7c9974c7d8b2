/*
 * Links the program's viewer interface to a CViewerContainer. The container is built on a
 * reference to state_, so EnterViewer fills that record before it makes the frames show, and
 * LeaveViewer clears it last. Until CreateViewerContainer has succeeded, entering does nothing and
 * leaving simply agrees.
 */
#include "viewer/image_viewer_service.h"

#include "app/core/profile_store.h"
#include "app/main_frame.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "viewer/viewer_image_frame.h"

namespace {

// The frame mode the profile keeps; the tile for a value that names none.
int StoredFrameMode(const ProfileStore& profile) {
    const int mode = profile.GetInt("ViewerFrameMode", viewer::kFrameModeTile);
    // Takes the modes as one unbroken range from kFrameModeImage to kFrameModeTile; a mode added
    // outside it would read as the tile.
    return mode >= viewer::kFrameModeImage && mode <= viewer::kFrameModeTile
               ? mode
               : viewer::kFrameModeTile;
}

// The page the document shows: the single item, or the stack's current
// page. An empty record when it cannot be read.
ItemInfo ShownPage(CFolderDB& db, const ObjectKey& key) {
    ItemInfo page;
    if (key.Kind != ObjectKey::kStack) {
        if (db.GetItemInfo(key.Number, page) != 0) return {};
        return page;
    }
    StackInfo stack;
    // A nonzero result is a failure; CurPageNo is read only once the stack record has been filled.
    if (db.GetStackInfo(key.Number, stack) != 0 ||
        db.Stack2Item(key.Number, stack.CurPageNo, page) != 0) {
        return {};
    }
    return page;
}

}  // namespace

ImageViewerService::ImageViewerService(ProfileStore& profile) : profile_(profile) {}

QWidget* ImageViewerService::CreateViewerContainer(QWidget& view) {
    auto* frame = qobject_cast<CMainFrame*>(view.window());
    if (frame == nullptr) return nullptr;
    container_ = new CViewerContainer(state_, frame->Settings, &view);
    return container_;
}

void ImageViewerService::EnterViewer(const ViewerHandOver& handOver) {
    if (!container_ || handOver.folderDb == nullptr) return;
    state_.folderDb = handOver.folderDb;
    state_.folderPath = platform::WithoutTrailingSeparator(handOver.folderPath);
    state_.item = ShownPage(*handOver.folderDb, handOver.key);
    // SetFrameMode returns early for an unchanged mode, and LeaveViewer hides the frames without
    // changing it, so re-entry in the same mode would otherwise leave them hidden.
    container_->ForgetFrameMode();
    container_->SetFrameMode(StoredFrameMode(profile_));
    if (state_.item.ImageLevel != 1) {
        container_->ShowFrames(false);
        return;
    }
    container_->ImageFrame()->SetGrayScaling(profile_.GetInt("ViewerImageViewGrayScaling", 1) != 0);
    container_->ImageFrame()->LoadPageImage();
}

bool ImageViewerService::LeaveViewer(bool) {
    if (!container_) return true;
    container_->ShowFrames(false);
    container_->ImageFrame()->ReleasePage();
    // Reset in place, after the page is released, because the container still refers to this
    // object.
    state_ = {};
    return true;
}
