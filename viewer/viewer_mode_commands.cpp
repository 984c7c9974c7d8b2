// The viewer mode's commands: the edit commands of the active frame, the bar
// toggles, the frame modes and the steps through pages and documents.
#include <QComboBox>
#include <QStatusBar>
#include <QToolBar>

#include "app/core/command_ids.h"
#include "app/fb3_view.h"
#include "app/main_frame.h"
#include "viewer/dlg_launch_confirm.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_info_frame.h"
#include "viewer/viewer_mode.h"
#include "viewer/viewer_text_frame.h"
#include "viewer/viewer_title_bar.h"

namespace {

// The test is a range, so it holds as long as the ids from undo to select-all stay consecutive; a
// foreign id placed between them would be sent to the frames.
bool IsEditCommand(int id) {
    return id >= kCmdViewerUndo && id <= kCmdViewerSelectAll;
}

// Consecutive ids matter here twice: for this range, and because OnFrameModeCommand derives the
// mode from the distance to the first id.
bool IsFrameModeCommand(int id) {
    return id >= kCmdViewerFrameImage && id <= kCmdViewerFrameTile;
}

bool IsFileCommand(int id) {
    switch (id) {
        case kCmdViewerDocumentTitleButton:
        case kCmdViewerPageTitleButton:
        case kCmdViewerDocumentTitle:
        case kCmdViewerPageTitle:
        case kCmdViewerFileBack:
            return true;
        default:
            return false;
    }
}

bool IsStepCommand(int id) {
    switch (id) {
        case kCmdViewerPreviousPage:
        case kCmdViewerNextPage:
        case kCmdViewerPreviousDocument:
        case kCmdViewerNextDocument:
        case kCmdViewerPageCombo:
        case kCmdViewerDocumentCombo:
            return true;
        default:
            return false;
    }
}

bool IsBarToggle(int id) {
    return id == kCmdViewerTitleBar || id == kCmdViewerImageBar || id == kCmdViewerStatusBar;
}

}  // namespace

// Answers by id alone, whether or not the viewer is up. Outside the viewer OnCommand then ignores
// these ids and OnUpdateCommand disables them.
bool CViewerMode::HasCommand(int id) const {
    return IsEditCommand(id) || IsFrameModeCommand(id) || IsFileCommand(id) || IsStepCommand(id) ||
           IsBarToggle(id);
}

// Tests the bounds again although OnUpdateCommand disables the same steps, so a command that
// arrives at the first or last page or document does nothing.
void CViewerMode::OnCommand(int id) {
    if (!inViewer_) return;
    if (IsEditCommand(id) || IsFrameModeCommand(id)) {
        // Only an image page has the frames.
        if (!ShowsImage()) return;
        return IsEditCommand(id) ? OnEditCommand(id) : OnFrameModeCommand(id);
    }
    if (IsFileCommand(id)) return OnViewerFileCommand(id);
    if (IsBarToggle(id)) return ToggleBar(id);
    switch (id) {
        case kCmdViewerPreviousPage:
            // Pages count from 1 and documents from 0, hence the different lower bounds: page 1
            // and document 0 are the first ones.
            if (page_ > 1) StepPage(page_ - 1);
            break;
        case kCmdViewerNextPage:
            if (page_ < PageCount()) StepPage(page_ + 1);
            break;
        case kCmdViewerPreviousDocument:
            if (docIndex_ > 0) StepDocument(docIndex_ - 1);
            break;
        case kCmdViewerNextDocument:
            // An index of -1 means no document is shown; without the first test, -1 < 0 would let
            // a list of one step to document 0. The cast comes before the subtraction because an
            // unsigned size of 0 minus 1 would wrap to a huge number.
            if (docIndex_ >= 0 && docIndex_ < static_cast<int>(docKeys_.size()) - 1)
                StepDocument(docIndex_ + 1);
            break;
        case kCmdViewerPageCombo:
            OnPageComboChange();
            break;
        case kCmdViewerDocumentCombo:
            OnDocumentComboChange();
            break;
        default:
            break;
    }
}

void CViewerMode::OnUpdateCommand(int id, CommandState& state) {
    if (!inViewer_) {
        state.enabled = false;
        return;
    }
    // The container is touched only past the inViewer_ test above, since the pointer may be null
    // while no viewer exists.
    const int mode = container_->FrameMode();
    const bool imageMode = mode == viewer::kFrameModeImage || mode == viewer::kFrameModeTile;
    if (IsEditCommand(id)) return UpdateEditCommand(id, state);
    switch (id) {
        case kCmdViewerFrameImage:
        case kCmdViewerFrameText:
        case kCmdViewerFrameInfo:
        case kCmdViewerFrameTile:
            state.enabled = ShowsImage();
            break;
        case kCmdViewerTitleBar:
            // isHidden() tells whether the bar itself was hidden; isVisible() would also be false
            // while the window around it is not shown.
            state.checked = !frame_->GetViewerToolBar()->isHidden();
            break;
        case kCmdViewerImageBar:
            state.enabled = imageMode && ShowsImage();
            state.checked = !frame_->GetImageToolBar()->isHidden();
            break;
        case kCmdViewerStatusBar:
            state.checked = !frame_->statusBar()->isHidden();
            break;
        case kCmdViewerPreviousPage:
            state.enabled = IsStack() && page_ > 1;
            break;
        case kCmdViewerNextPage:
            state.enabled = IsStack() && page_ < PageCount();
            break;
        case kCmdViewerPreviousDocument:
            state.enabled = docIndex_ > 0;
            break;
        case kCmdViewerNextDocument:
            state.enabled = docIndex_ >= 0 && docIndex_ < static_cast<int>(docKeys_.size()) - 1;
            break;
        case kCmdViewerPageTitle:
        case kCmdViewerPageTitleButton:
        case kCmdViewerPageCombo:
            state.enabled = IsStack();
            break;
        // Ids without a case, such as the document title, the document chooser and back, keep the
        // state they came with.
        default:
            break;
    }
}

// Edit commands go to the active frame: the registration data or the text;
// the image frame takes none yet.
void CViewerMode::OnEditCommand(int id) {
    switch (container_->ActiveFrame()) {
        case viewer::kActiveInfo:
            container_->InfoFrame()->OnEditCommand(id);
            break;
        case viewer::kActiveText:
            container_->TextFrame()->OnEditCommand(id);
            break;
        default:
            break;
    }
}

void CViewerMode::UpdateEditCommand(int id, CommandState& state) {
    // Disabled is the starting point, so a page without frames and an active image frame both
    // leave the command off.
    state.enabled = false;
    if (!ShowsImage()) return;
    switch (container_->ActiveFrame()) {
        case viewer::kActiveInfo:
            container_->InfoFrame()->OnUpdateEditCommand(id, state);
            break;
        case viewer::kActiveText:
            container_->TextFrame()->OnUpdateEditCommand(id, state);
            break;
        default:
            break;
    }
}

// An id that is neither the title bar's nor the image bar's is taken for the status bar, so the
// caller must have passed IsBarToggle first.
void CViewerMode::ToggleBar(int id) {
    QWidget* bar = id == kCmdViewerTitleBar   ? static_cast<QWidget*>(frame_->GetViewerToolBar())
                   : id == kCmdViewerImageBar ? static_cast<QWidget*>(frame_->GetImageToolBar())
                                              : static_cast<QWidget*>(frame_->statusBar());
    bar->setVisible(bar->isHidden());
}

// With consecutive ids the distance gives the mode: the text command is one past the image
// command, so 1 + mode 1 makes mode 2. RememberImageBar has to run while the old mode still
// stands.
void CViewerMode::OnFrameModeCommand(int id) {
    RememberImageBar();
    SetViewerFrameMode(id - kCmdViewerFrameImage + viewer::kFrameModeImage);
}

// Saving comes first, while page_ and the state still belong to the page being left; a cancel
// returns with nothing changed. The caller has checked that `page` is in range.
void CViewerMode::StepPage(int page) {
    if (!SaveViewerPage(true)) return;
    RememberImageBar();
    page_ = page;
    titleBar_->PageCombo()->setCurrentIndex(page_ - 1);
    LoadViewerPage();
}

void CViewerMode::OnPageComboChange() {
    QComboBox& combo = *titleBar_->PageCombo();
    const int chosen = combo.currentIndex();
    // Choosing the shown page again must not ask the save question or reload, and an empty chooser
    // gives -1.
    if (!IsStack() || chosen == page_ - 1 || chosen < 0) return;
    if (!SaveViewerPage(true)) {
        // The chooser already shows the line the user picked, so a cancelled save has to put the
        // old page's line back.
        combo.setCurrentIndex(page_ - 1);
        return;
    }
    RememberImageBar();
    page_ = chosen + 1;
    LoadViewerPage();
    combo.setFocus();
}

// Reached from the step commands and from the chooser. In the second case the chooser has already
// moved, so a cancel sets it back to docIndex_. `index` must be a valid place in docKeys_; it is
// not tested here.
void CViewerMode::StepDocument(int index) {
    QComboBox& combo = *titleBar_->DocumentCombo();
    if (!SaveViewerPage(true)) {
        combo.setCurrentIndex(docIndex_);
        return;
    }
    // key_ still names the document being left, and its changes are stored by now, so the refresh
    // has to stand between the save and the new key.
    if (view_) view_->RefreshEntryThumbnail(key_);
    RememberImageBar();
    docIndex_ = index;
    combo.setCurrentIndex(docIndex_);
    // The key and index change before the page chooser is filled and the page loaded, since both
    // of those work on the shown document.
    key_ = docKeys_[static_cast<std::size_t>(docIndex_)];
    FillPageCombo();
    LoadViewerPage();
    combo.setFocus();
}

void CViewerMode::OnDocumentComboChange() {
    const int chosen = titleBar_->DocumentCombo()->currentIndex();
    if (chosen == docIndex_ || chosen < 0) return;
    StepDocument(chosen);
}
