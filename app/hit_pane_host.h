// HitPaneHost: the owner of the search sheet's hit pane, what the pane
// reaches outside itself in hit mode. The search's actions, the deletions'
// count, the launcher slots and the export folder go to the sheet; the main
// frame's folder-mode services (drops, transfers, the viewer, the image
// status, the busy state) are not offered and do nothing.
#pragma once

#include "panes/pane_host.h"

class HitSheet;

class HitPaneHost final : public PaneHost {
public:
    explicit HitPaneHost(HitSheet& sheet) : sheet_(sheet) {}

    // The OCR of hits comes with the sheet's hit commands: until then no
    // selection counts as holding an image or a print type.
    int SelectionHasImageOrType(bool image, bool type) override;
    int SelectionHasOfficeOrPdf() override;
    int LauncherSlotCount() const override;
    std::string LauncherMenuString(int slot) const override;
    // Both go to the sheet, which stands for the view and the frame here.
    void PostCommandToView(int id) override;
    void PostCommandToFrame(int id) override;
    void UpdateImageStatus(int index) override;
    bool IsBusy() const override;
    void DrainPendingRequests() override;
    void SetBusy() override;
    void ReorderStackPages(int index) override;
    void RenameDocumentTitle(int index) override;
    std::string LastExportPath() const override;
    void SetLastExportPath(const std::string& path) override;
    void OpenInViewer(int index) override;
    void SetLabelEditing(bool editing) override;
    void ConvertImageFormat(int index) override;
    PaneDropTarget DropTargetAt(QPoint global) override;
    void ShowDropTarget(const PaneDropTarget& target) override;
    std::optional<PaneDropFolder> DropFolder(std::uintptr_t folderItem) override;
    DocumentTransfer* Transfer() override;
    void ImportDroppedFiles(const std::vector<std::string>& paths,
                            std::optional<QPoint> contentPoint) override;
    void DuplicatePage(int index, bool nextToSource) override;
    void OpenHit(int index, int action) override;
    void HitsRemoved(int count) override;

private:
    HitSheet& sheet_;
};
