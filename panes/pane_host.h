// PaneHost: what a browser pane and its cells reach outside the panes: the
// view and the main frame behind them (the selection queries, the launcher
// slots, commands sent on, the image status, the busy state) and the drop
// targets outside the pane (the application bar's buttons, the folder
// tree). The main view provides it in folder mode, the search sheet in hit
// mode; tests give a fake.
#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DocumentTransfer;

// Where a cell drag would drop now, outside the pane itself.
struct PaneDropTarget {
    enum class Kind { None, Launch, Folder };
    Kind kind = Kind::None;
    // Kind::Launch: the launcher slot under the pointer.
    int slot = -1;
    // Kind::Folder: the folder tree's item under the pointer, as the tree
    // names it (0: none).
    std::uintptr_t folderItem = 0;

    friend bool operator==(const PaneDropTarget&, const PaneDropTarget&) = default;
};

// A folder of the tree that a drag would drop on.
struct PaneDropFolder {
    // The folder's path without a trailing "/", and its label as the tree
    // shows it (for messages).
    std::string path;
    std::string label;
    // True for the tree's selected folder, the one the pane shows.
    bool current = false;
};

class PaneHost {
public:
    virtual ~PaneHost() = default;

    // Whether a selected document, or a page of a selected stack, is an image
    // (`image`) or a file of a print type (`type`); nonzero = yes.
    virtual int SelectionHasImageOrType(bool image, bool type) = 0;
    // Whether a selected document or page is an office file or a PDF: 1 yes.
    virtual int SelectionHasOfficeOrPdf() = 0;

    // The launcher slots set on the main frame, and each one's menu text.
    virtual int LauncherSlotCount() const = 0;
    virtual std::string LauncherMenuString(int slot) const = 0;

    // Posts command `id` to the main frame's active view, or to the frame.
    virtual void PostCommandToView(int id) = 0;
    virtual void PostCommandToFrame(int id) = 0;

    // Shows the image status of holder entry `index` in the status bar; -1
    // clears it.
    virtual void UpdateImageStatus(int index) = 0;

    // True while the main frame runs a long task that the panes must not
    // interrupt; DrainPendingRequests runs the requests that waited for it.
    virtual bool IsBusy() const = 0;
    virtual void DrainPendingRequests() = 0;
    // Marks the main frame busy until DrainPendingRequests.
    virtual void SetBusy() = 0;

    // Lets the user put the pages of the stack at holder entry `index` in a
    // new order (folder mode).
    virtual void ReorderStackPages(int index) = 0;

    // Opens the title change dialog for the stack at holder entry `index`:
    // the document's in folder mode, the search's in hit mode. The host
    // shows the stored titles in the pane afterwards.
    virtual void RenameDocumentTitle(int index) = 0;

    // The folder path the user last exported to in this run of the program
    // (empty at first; never saved).
    virtual std::string LastExportPath() const = 0;
    virtual void SetLastExportPath(const std::string& path) = 0;

    // Sets the busy flag and hands holder entry `index` (an image) to the
    // viewer.
    virtual void OpenInViewer(int index) = 0;
    // Set while a title is typed in place in the pane, so that the main
    // window's keys go to the editor rather than to its commands.
    virtual void SetLabelEditing(bool editing) = 0;

    // Converts the picture format of holder entry `index` (a single image
    // item) after asking the user for the format.
    virtual void ConvertImageFormat(int index) = 0;

    // Drop targets outside the pane, in the order a drag resolves them: the
    // application bar's button, then the folder tree's item under the
    // screen point `global`.
    virtual PaneDropTarget DropTargetAt(QPoint global) = 0;
    // The target changed while a drag goes on: the bar's hot button and the
    // status hint follow `target.slot` (-1: none, the default hint); the
    // tree's drop highlight follows `target.folderItem` (0: none).
    virtual void ShowDropTarget(const PaneDropTarget& target) = 0;

    // The folder of a tree item a drag resolved (PaneDropTarget::folderItem);
    // nothing when the tree has no such item any more.
    virtual std::optional<PaneDropFolder> DropFolder(std::uintptr_t folderItem) = 0;
    // The steps of copying or moving the current folder's documents to
    // another folder; null in hit mode.
    virtual DocumentTransfer* Transfer() = 0;
    // Imports `paths`, dropped on the pane, into the current folder, then
    // fills the pane anew (folder mode). With a `contentPoint` (content
    // coordinates) the k-th file's document is placed 20 k pixels right of
    // and below it; without one (a pane that has no places) the documents
    // get no stored position.
    virtual void ImportDroppedFiles(const std::vector<std::string>& paths,
                                    std::optional<QPoint> contentPoint) = 0;

    // Duplicates the page holder entry `index` shows (a stack's current
    // page, or the item) as a new single item with its own cell, placed
    // one pixel right of its source when `nextToSource`, else 20 pixels
    // right of and below it; the pane re-flows (folder mode).
    virtual void DuplicatePage(int index, bool nextToSource) = 0;

    // Hit mode: the search's action `action` on hit `index` (1 open, 2
    // show in the viewer, 3 show its folder), and `count` hits removed from
    // the search's count of hits (never below 0), the search repainted.
    virtual void OpenHit(int index, int action) = 0;
    virtual void HitsRemoved(int count) = 0;
};
