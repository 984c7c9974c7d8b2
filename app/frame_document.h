// What the main frame asks of the document, its view and the folder tree:
// the view inside the frame, the current folder, the desktop the tree shows,
// the viewer mode, the pane, and the document's hidden imaging control. The document (with its view
// and tree) implements it.
#pragma once

#include <optional>
#include <string>

#include "store/records.h"

namespace imaging {
class ImagingControl;
}

class CMainFrame;
class CommandRouter;
class QWidget;

class FrameDocument {
public:
    virtual ~FrameDocument() = default;

    // Makes the document's view as the frame's central window, its commands
    // routed by `router`; false when the view cannot be made.
    virtual bool CreateView(CMainFrame& frame, CommandRouter& router) = 0;

    // The current folder's path, without a trailing "/"; empty when none.
    virtual std::string FolderPath() const = 0;
    virtual void SetFolderPath(const std::string& path) = 0;
    virtual void CloseCurrentFolder() = 0;
    // When no folder database is open: verifies the folder's database and,
    // when it has one, opens it, showing any failure.
    virtual void OpenFolderIfClosed(const std::string& path) = 0;
    // Fills the item holder and the active pane from the folder (ending in
    // "/"); an empty path shows an empty list.
    virtual void MakeListForThumbView(const std::string& folder, bool resetScroll) = 0;
    // Makes the folder (ending in "/" or not) the tree's desktop.
    virtual void SetDesktop(const std::string& path) = 0;
    // Selects the folder in the tree; false when it cannot.
    virtual bool SelectFolderInTree(const std::string& path) = 0;
    // Scrolls the active pane to the document and selects it alone.
    virtual void SelectEntry(const ObjectKey& key) = 0;
    // Opens the selected document (the view's open command).
    virtual void OpenSelectedDocument() = 0;

    // True while the right pane shows thumbnails (not the list).
    virtual bool ShowsThumbnails() const = 0;
    // How many documents of the current folder the thumbnail pane shows.
    virtual int ShownDocumentCount() const = 0;
    // The thumbnail pane's caption font size, in tenths of a point.
    virtual void SetThumbnailCaptionFontSize(int tenths) = 0;

    // The pane the right side shows (thumbnails or list); null when none.
    virtual QWidget* ActivePane() const = 0;

    // How many documents a scan may add to the current folder: the free
    // space of its drive, its database and its registration limit checked.
    // Nothing, the user told, when no scan may run.
    virtual std::optional<int> ScanCapacity() = 0;
    // Registers the pages of the last scan as one new document of the
    // current folder and shows it.
    virtual void RegisterScannedImages() = 0;

    virtual bool InViewerMode() const = 0;
    // Leaves the viewer; false when the user cancelled the prompt to save.
    virtual bool LeaveViewerMode(bool ask) = 0;

    // The document's hidden imaging control, made anew when `recreate` is
    // set or it is missing; null when it cannot be made.
    virtual imaging::ImagingControl* PrepareLeadControl(bool recreate) = 0;
    virtual void DestroyLeadControl() = 0;
};
