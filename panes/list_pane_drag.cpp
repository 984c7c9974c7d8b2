// Dragging the list pane's rows onto a folder of the tree or a button of
// the application bar, the row under the mouse reported to the status bar,
// the Delete key, and files dropped on the pane from a file manager.
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <utility>

#include "panes/dropped_file_paths.h"
#include "panes/folder_copy_move.h"
#include "panes/list_pane.h"
#include "panes/list_pane_rows.h"
#include "panes/list_row_delegate.h"
#include "platform/private_messages.h"

namespace {

// The x of the point a hovered row is looked up at: inside the first
// column, whatever the pointer's x.
constexpr int kHoverX = 2;

DragCursor::Target CursorTarget(PaneDropTarget::Kind kind) {
    switch (kind) {
        case PaneDropTarget::Kind::Folder:
            return DragCursor::Target::Folder;
        case PaneDropTarget::Kind::Launch:
            return DragCursor::Target::Launch;
        case PaneDropTarget::Kind::None:
            break;
    }
    return DragCursor::Target::None;
}

bool CtrlHeld(const QInputEvent& event) {
    return (event.modifiers() & Qt::ControlModifier) != 0;
}

}  // namespace

QWidget& CListPane::ImageHost() {
    return parentWidget() != nullptr ? *parentWidget() : *this;
}

QPixmap CListPane::DragPicture() const {
    return dragImage_ != nullptr ? dragImage_->pixmap() : QPixmap();
}

list_drag_images::DragRow CListPane::DragRowOf(int row) const {
    const QModelIndex title = model_.index(row, list_pane_rows::kTitleColumn);
    const QRect cell = visualRect(title);
    const QPixmap icon = title.data(Qt::DecorationRole).value<QPixmap>();
    return {QRect(cell.topLeft(), icon.deviceIndependentSize().toSize()),
            cell.adjusted(ListRowDelegate::kIconRoom, 0, 0, 0), icon, title.data().toString()};
}

list_drag_images::DragImage CListPane::MakeRowDragImage(int row) const {
    return list_drag_images::MakeRowDragImage(DragRowOf(row), font(),
                                              palette().color(QPalette::WindowText));
}

list_drag_images::DragImage CListPane::MakeSelectionDragImage() const {
    std::vector<list_drag_images::DragRow> rows;
    for (int row = 0; row < RowCount(); ++row)
        if (selectionModel()->isRowSelected(row, {})) rows.push_back(DragRowOf(row));
    return list_drag_images::MakeSelectionDragImage(rows);
}

// A left press on a row arms a drag; while a drag runs, any other press
// ends it with no drop, and the rest of the press goes nowhere.
bool CListPane::DragTakesPress(const QMouseEvent& event) {
    if (Dragging()) {
        CancelDrag();
        return true;
    }
    if (dragCancelled_ && (event.buttons() & ~event.button()) != 0) return true;
    dragCancelled_ = false;
    const QModelIndex hit = indexAt(event.position().toPoint());
    dragArmed_ = event.button() == Qt::LeftButton && hit.isValid();
    dragStart_ = event.position().toPoint();
    return false;
}

// The left release drops a running drag, and ends the press of one that was
// cancelled; other releases meanwhile go nowhere.
bool CListPane::DragTakesRelease(const QMouseEvent& event) {
    const bool left = event.button() == Qt::LeftButton;
    if (Dragging()) {
        if (left) OnLButtonUp(CtrlHeld(event));
        return true;
    }
    if (dragCancelled_) {
        dragCancelled_ = !left;
        return true;
    }
    if (left) dragArmed_ = false;
    return false;
}

// The picture is the one selected row's, or the outline of all of them.
void CListPane::OnBeginDrag(QPoint point) {
    const std::vector<int> selected = SelectedEntries();
    if (selected.empty()) return;
    const list_drag_images::DragImage image = selected.size() == 1
                                                  ? MakeRowDragImage(model_.RowOf(selected[0]))
                                                  : MakeSelectionDragImage();
    titleClick_.stop();
    pressedSelectedRow_ = -1;
    dropTarget_ = {};
    hotSpot_ = dragStart_ - image.origin;
    dragImage_ = std::make_unique<QLabel>(&ImageHost());
    dragImage_->setObjectName(QStringLiteral("RowDragImage"));
    dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragImage_->setPixmap(image.picture);
    dragImage_->resize(image.picture.size());
    dragImage_->move(viewport()->mapTo(&ImageHost(), point - hotSpot_));
    dragImage_->raise();
    dragImage_->show();
}

// The target under the pointer: a launcher button or a folder of the tree;
// the pane itself and anything else take no drop.
void CListPane::OnMouseMove(QPoint point, bool ctrl) {
    const PaneDropTarget target = host_.DropTargetAt(viewport()->mapToGlobal(point));
    if (target != dropTarget_) {
        dropTarget_ = target;
        host_.ShowDropTarget(target);
    }
    dragImage_->move(viewport()->mapTo(&ImageHost(), point - hotSpot_));
    dragCursor_.Show(CursorTarget(target.kind), ctrl);
}

void CListPane::EndDrag() {
    dragImage_.reset();
    dragCursor_.Hide();
    dragArmed_ = false;
    setState(NoState);
    if (dropTarget_ != PaneDropTarget{}) host_.ShowDropTarget({});
}

void CListPane::CancelDrag() {
    EndDrag();
    dropTarget_ = {};
    dragCancelled_ = true;
}

void CListPane::OnLButtonUp(bool ctrl) {
    EndDrag();
    if (dropTarget_.kind == PaneDropTarget::Kind::Folder) {
        CopyMoveToFolder(ctrl);
    } else if (dropTarget_.kind == PaneDropTarget::Kind::Launch) {
        platform::PostPrivateMessage(this, WM_LAUNCH_APPLICATION, dropTarget_.slot);
    }
    dropTarget_ = {};
}

void CListPane::CopyMoveToFolder(bool copy) {
    const std::vector<int> done =
        FolderCopyMove(records_, host_, copy).Run(SelectedEntries(), dropTarget_.folderItem);
    if (copy || done.empty()) return;
    RemoveEntries(done);
    emit countReported(RowCount());
    // The entry reported under the pointer may have left, and the others
    // have new numbers.
    if (std::exchange(hoveredEntry_, -1) != -1) host_.UpdateImageStatus(-1);
}

void CListPane::ReportHoveredRow(QPoint point) {
    const QModelIndex hit = indexAt(QPoint(kHoverX, point.y()));
    const int entry = hit.isValid() ? model_.EntryAt(hit.row()) : -1;
    if (entry == hoveredEntry_) return;
    hoveredEntry_ = entry;
    host_.UpdateImageStatus(entry);
}

void CListPane::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool leftHeld = (event->buttons() & Qt::LeftButton) != 0;
    if (Dragging()) {
        // A release that never came (another window took it) ends the drag.
        if (!leftHeld) return CancelDrag();
        return OnMouseMove(point, CtrlHeld(*event));
    }
    if (dragCancelled_ && event->buttons() != Qt::NoButton) return;
    dragCancelled_ = false;
    if (dragArmed_ && leftHeld) {
        if ((point - dragStart_).manhattanLength() < QApplication::startDragDistance()) return;
        OnBeginDrag(point);
        if (Dragging()) OnMouseMove(point, CtrlHeld(*event));
        return;
    }
    if (event->buttons() == Qt::NoButton) ReportHoveredRow(point);
    QTreeView::mouseMoveEvent(event);
}

// Ctrl switches a drop on a folder between copying and moving; Escape ends
// the drag with no drop. Other keys wait for the drag's end.
void CListPane::keyPressEvent(QKeyEvent* event) {
    if (!Dragging()) return QTreeView::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) return CancelDrag();
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat() &&
        dropTarget_.kind == PaneDropTarget::Kind::Folder)
        dragCursor_.Show(DragCursor::Target::Folder, true);
}

void CListPane::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        if (event->key() == Qt::Key_Control && Dragging() &&
            dropTarget_.kind == PaneDropTarget::Kind::Folder) {
            dragCursor_.Show(DragCursor::Target::Folder, false);
        } else if (event->key() == Qt::Key_Delete && !Dragging() && !labelEditing_) {
            platform::PostPrivateMessage(this, WM_COMMAND, kCmdDelete);
        }
    }
    QTreeView::keyReleaseEvent(event);
}

void CListPane::OnDropFiles(const std::vector<std::string>& paths) {
    if (!paths.empty()) host_.ImportDroppedFiles(paths, std::nullopt);
}

void CListPane::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(*event);
}

void CListPane::dragMoveEvent(QDragMoveEvent* event) {
    AcceptFileDrag(*event);
}

// The import runs once the drop has been answered, so that the program the
// files came from is not kept waiting.
void CListPane::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = AcceptFileDrag(*event);
    if (paths.empty()) return;
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths)] { OnDropFiles(paths); }, Qt::QueuedConnection);
}
