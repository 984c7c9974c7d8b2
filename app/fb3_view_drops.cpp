// The main view as the pane's drop host: the folder tree as the target of
// a cell drag, and files dropped on the pane from a file manager.
#include "app/fb3_view.h"

// The application bar and the folder tree take no drops from the pane yet.
PaneDropTarget CFB3View::DropTargetAt(QPoint /*global*/) {
    return {};
}

void CFB3View::ShowDropTarget(const PaneDropTarget& /*target*/) {}

std::optional<PaneDropFolder> CFB3View::DropFolder(std::uintptr_t /*folderItem*/) {
    return std::nullopt;
}

void CFB3View::ImportDroppedFiles(const std::vector<std::string>& /*paths*/,
                                  QPoint /*contentPoint*/) {}
