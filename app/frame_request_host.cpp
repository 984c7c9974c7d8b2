/*
 * Carries a run of outside requests through the document's windows. BeginRun makes the progress
 * window and lends it to the run's targets, and EndRun takes it back and brings the tree and the
 * list up to date. The folder queries read what the windows show at the moment of the call and
 * answer an empty string when the window or the selection is absent.
 */
#include "app/frame_request_host.h"

#include <QComboBox>

#include "app/core/work_folders.h"
#include "app/dlg_migrate_folder.h"
#include "app/document/import_progress.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "platform/paths.h"

FrameRequestHost::FrameRequestHost(DocumentTemplate& document, const ImportCaptures& captures)
    : document_(document), targets_(document.Document(), captures) {}

FrameRequestHost::~FrameRequestHost() = default;

std::optional<std::vector<std::string>> FrameRequestHost::EditMigrationFolders(
    const std::vector<std::string>& folders) {
    // A cancelled dialog gives nullopt, which the caller can tell from an accepted but empty list.
    CDlgMigrateFolder dialog(document_.Frame());
    dialog.SetFolders(folders);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GetFolders();
}

void FrameRequestHost::BeginRun(int total) {
    if (CMainFrame* frame = document_.Frame()) frame->BringToFront();
    progress_ = document_.Document().ShowImportProgress();
    progress_->SetFileCount(total);
    progress_->SetFileIndex(0);
    targets_.SetProgress(progress_.get());
}

void FrameRequestHost::EndRun(const std::string& firstTarget) {
    // The targets hold a bare pointer to the progress window, so it is cleared before reset()
    // destroys the window; the other order would leave it dangling.
    targets_.SetProgress(nullptr);
    progress_.reset();
    if (CMainFrame* frame = document_.Frame()) frame->BringToFront();
    if (CFolderTree* tree = Tree(); tree != nullptr && tree->currentItem() != nullptr) {
        tree->RefreshItem(tree->currentItem());
    }
    // Selecting the first target ends the work here. With no target, or one the tree cannot
    // select, the folder already shown is listed again from the top instead, and nothing is listed
    // when no folder is shown.
    if (!firstTarget.empty() && document_.SelectFolderInTree(firstTarget)) return;
    const std::string shown = document_.Document().Holder().GetPath();
    if (!shown.empty())
        document_.MakeListForThumbView(platform::WithTrailingSeparator(shown), true);
}

std::string FrameRequestHost::ImportFolder() {
    return WorkFolder(kImportWorkFolder);
}

std::string FrameRequestHost::DesktopRoot() {
    CMainFrame* frame = document_.Frame();
    if (frame == nullptr || frame->GetDesktopCombo() == nullptr) return {};
    return frame->GetDesktopCombo()->currentText().toStdString();
}

std::string FrameRequestHost::SelectedFolder() {
    CFolderTree* tree = Tree();
    if (tree == nullptr || tree->currentItem() == nullptr) return {};
    return tree->GetItemPath(tree->currentItem());
}

CFolderTree* FrameRequestHost::Tree() const {
    CFB3View* view = document_.View();
    return view != nullptr ? &view->Tree() : nullptr;
}
