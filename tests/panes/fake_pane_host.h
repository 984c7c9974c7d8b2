// A pane host that records what the panes ask of it and answers what the
// test sets.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "panes/pane_host.h"

namespace pane_testing {

// Works in two directions: a test sets the answers in the fields before acting, and the overrides
// append what they were asked, in call order. Nothing here clears the records, so a test with
// several steps clears them itself or counts on.
struct FakePaneHost final : PaneHost {
    int SelectionHasImageOrType(bool image, bool type) override {
        // A flag counts only if the caller asked for it: with just typeSelected set, asking for
        // images alone gives 0.
        return (image && imageSelected) || (type && typeSelected) ? 1 : 0;
    }
    int SelectionHasOfficeOrPdf() override { return officeOrPdf; }
    int LauncherSlotCount() const override { return static_cast<int>(slotNames.size()); }
    std::string LauncherMenuString(int slot) const override {
        // at() throws for a slot without a name; a negative slot turns into a huge index and
        // throws as well.
        return slotNames.at(static_cast<std::size_t>(slot));
    }
    void PostCommandToView(int id) override { viewCommands.push_back(id); }
    void PostCommandToFrame(int id) override { frameCommands.push_back(id); }
    void UpdateImageStatus(int index) override { statusIndices.push_back(index); }
    bool IsBusy() const override { return busy; }
    // Counts the call and ends the busy state, so a test can tell a drained host from one that was
    // never busy.
    void DrainPendingRequests() override {
        ++drains;
        busy = false;
    }
    void SetBusy() override { busy = true; }
    void ReorderStackPages(int index) override {
        // The busy flag is noted before the hook runs, since the hook may change the host's state.
        reorders.push_back({index, busy});
        if (onReorder) onReorder(index);
    }
    void RenameDocumentTitle(int index) override {
        titleRenames.push_back(index);
        if (onRenameTitle) onRenameTitle(index);
    }
    std::string LastExportPath() const override { return lastExportPath; }
    void SetLastExportPath(const std::string& path) override { lastExportPath = path; }
    void OpenInViewer(int index) override {
        // Stays busy after the viewer opens, until something drains the host.
        busy = true;
        viewerIndices.push_back(index);
    }
    void ConvertImageFormat(int index) override { conversions.push_back(index); }
    // Gives the same answer for every point; a test that drags over several targets changes
    // dropTarget between moves.
    PaneDropTarget DropTargetAt(QPoint /*global*/) override { return dropTarget; }
    void ShowDropTarget(const PaneDropTarget& target) override { shownTargets.push_back(target); }
    std::optional<PaneDropFolder> DropFolder(std::uintptr_t folderItem) override {
        const auto found = dropFolders.find(folderItem);
        // An item the test did not register has no folder.
        if (found == dropFolders.end()) return std::nullopt;
        return found->second;
    }
    DocumentTransfer* Transfer() override { return transfer; }
    void ImportDroppedFiles(const std::vector<std::string>& paths,
                            std::optional<QPoint> contentPoint) override {
        droppedFiles.push_back({paths, contentPoint});
    }
    void DuplicatePage(int index, bool nextToSource) override {
        duplicatedPages.push_back({index, nextToSource});
    }
    void OpenHit(int index, int action) override { openedHits.push_back({index, action}); }
    // Adds up over calls: removing 2 hits and then 1 leaves 3.
    void HitsRemoved(int count) override { removedHits += count; }
    void SetLabelEditing(bool editing) override {
        labelEditing = editing;
        // Keeps the history beside the current state: an edit begun and ended leaves labelEditing
        // false but records true, false.
        labelEditingChanges.push_back(editing);
    }

    bool imageSelected = false;
    bool typeSelected = false;
    int officeOrPdf = 0;
    std::vector<std::string> slotNames;
    bool busy = false;
    PaneDropTarget dropTarget;

    std::vector<int> viewCommands;
    std::vector<int> frameCommands;
    std::vector<int> statusIndices;
    int drains = 0;
    std::vector<int> conversions;
    std::vector<int> viewerIndices;
    bool labelEditing = false;
    std::vector<PaneDropTarget> shownTargets;
    // Each page reorder asked for: the index, and whether the host was busy.
    std::vector<std::pair<int, bool>> reorders;
    // Optional hooks, empty by default, which let a test act in the middle of a request, after it
    // has been recorded.
    std::function<void(int)> onReorder;
    std::vector<bool> labelEditingChanges;
    std::vector<int> titleRenames;
    std::function<void(int)> onRenameTitle;
    std::string lastExportPath;
    std::map<std::uintptr_t, PaneDropFolder> dropFolders;
    // Not owned: the test keeps the object alive as long as the panes may use it. It is null until
    // set.
    DocumentTransfer* transfer = nullptr;
    std::vector<std::pair<std::vector<std::string>, std::optional<QPoint>>> droppedFiles;
    std::vector<std::pair<int, bool>> duplicatedPages;
    std::vector<std::pair<int, int>> openedHits;
    int removedHits = 0;
};

}  // namespace pane_testing
