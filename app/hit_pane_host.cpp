/*
 * Answers the hit pane by passing a call on to the sheet or by giving a neutral value: zero,
 * false, null or empty. It keeps no state beyond the reference to the sheet, so the sheet must
 * outlive it.
 */
#include "app/hit_pane_host.h"

#include "app/hit_sheet.h"

int HitPaneHost::SelectionHasImageOrType(bool, bool) {
    return 0;
}

int HitPaneHost::SelectionHasOfficeOrPdf() {
    return 0;
}

int HitPaneHost::LauncherSlotCount() const {
    return sheet_.LauncherSlotCount();
}

std::string HitPaneHost::LauncherMenuString(int slot) const {
    return sheet_.LauncherMenuString(slot);
}

// Despite its name this queues nothing: OnSheetCommand is called before the method returns, so the
// pane must be ready for the command's effects at that point.
void HitPaneHost::PostCommandToView(int id) {
    sheet_.OnSheetCommand(id);
}

void HitPaneHost::PostCommandToFrame(int id) {
    sheet_.OnSheetCommand(id);
}

void HitPaneHost::UpdateImageStatus(int) {}

// The sheet runs no long task of the main frame's while its pane works.
bool HitPaneHost::IsBusy() const {
    return false;
}

void HitPaneHost::DrainPendingRequests() {}

void HitPaneHost::SetBusy() {}

void HitPaneHost::ReorderStackPages(int) {}

void HitPaneHost::RenameDocumentTitle(int) {}

std::string HitPaneHost::LastExportPath() const {
    return sheet_.LastExportPath();
}

void HitPaneHost::SetLastExportPath(const std::string& path) {
    sheet_.SetLastExportPath(path);
}

void HitPaneHost::OpenInViewer(int) {}

void HitPaneHost::SetLabelEditing(bool) {}

void HitPaneHost::ConvertImageFormat(int) {}

PaneDropTarget HitPaneHost::DropTargetAt(QPoint) {
    return {};
}

void HitPaneHost::ShowDropTarget(const PaneDropTarget&) {}

std::optional<PaneDropFolder> HitPaneHost::DropFolder(std::uintptr_t) {
    return std::nullopt;
}

// Null tells the pane that there is no transfer to work with, so callers must test it before use.
DocumentTransfer* HitPaneHost::Transfer() {
    return nullptr;
}

void HitPaneHost::ImportDroppedFiles(const std::vector<std::string>&, std::optional<QPoint>) {}

void HitPaneHost::DuplicatePage(int, bool) {}

// OpenHit ends the sheet, so the pane should not count on the sheet still being up afterwards.
void HitPaneHost::OpenHit(int index, int action) {
    sheet_.OpenHit(index, action);
}

void HitPaneHost::HitsRemoved(int count) {
    sheet_.HitsRemoved(count);
}
