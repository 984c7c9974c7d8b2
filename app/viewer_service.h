// What the main frame and the main view use of the image viewer: the
// viewer's own controls on its title bar, the modeless dialog that offers to
// open a file the viewer cannot show, the viewer window that covers the main
// view, and the hand-over of a document to the viewer and back.
#pragma once

#include <string>

#include "store/records.h"

class CFolderDB;
class QToolBar;
class QWidget;

// The document the view hands to the viewer: the current folder's open
// database and path, the document's key, and the order in which the viewer
// steps through the folder's documents (1/2 title, 7/8 official date, 9/10
// last-modified date, 11/12 last-referenced date, the even code of each pair
// descending; 13 the thumbnail pane's arrangement).
struct ViewerHandOver {
    CFolderDB* folderDb = nullptr;
    std::string folderPath;
    ObjectKey key;
    int orderCode = 13;
};

class ViewerService {
public:
    virtual ~ViewerService() = default;
    // Adds the viewer's labels, document and page choosers and page buttons
    // to its title bar (which the frame has made and keeps hidden outside
    // the viewer).
    virtual void CreateTitleBarControls(QToolBar& titleBar) = 0;
    // Makes the launch-confirmation dialog, modeless and hidden, owned by
    // the frame.
    virtual void CreateLaunchConfirm(QWidget& frame) = 0;
    // Makes the viewer window as a hidden child of the main view, which
    // shows and places it; null when it cannot be made.
    virtual QWidget* CreateViewerContainer(QWidget& view) = 0;
    // Shows the handed-over document in the viewer: its bars, its frames and
    // the current page.
    virtual void EnterViewer(const ViewerHandOver& handOver) = 0;
    // Takes the viewer down, asking to save changes when `ask` is set; false
    // when the user cancelled that prompt (the viewer stays).
    virtual bool LeaveViewer(bool ask) = 0;
};
