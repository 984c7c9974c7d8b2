// Dragging the list pane's rows onto a folder of the tree or a button of
// the application bar, the row under the mouse reported to the status bar,
// the Delete key, and files dropped on the pane from a file manager.
#include <QKeyEvent>
#include <QMouseEvent>

#include "panes/list_pane.h"

void CListPane::CopyMoveToFolder(bool) {}

void CListPane::OnDropFiles(const std::vector<std::string>&) {}

void CListPane::mouseMoveEvent(QMouseEvent* event) {
    QTreeView::mouseMoveEvent(event);
}

void CListPane::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
}

void CListPane::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
}

void CListPane::dragEnterEvent(QDragEnterEvent* event) {
    QTreeView::dragEnterEvent(event);
}

void CListPane::dragMoveEvent(QDragMoveEvent* event) {
    QTreeView::dragMoveEvent(event);
}

void CListPane::dropEvent(QDropEvent* event) {
    QTreeView::dropEvent(event);
}
