// Dragging selected cells in the thumbnail pane: the outlines that follow
// the pointer, the drop target under it, and the drop that moves the cells,
// merges them with the cell they are dropped on, or copies or moves their
// documents into a folder of the tree; files dropped from a file manager.
#include <QCursor>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <algorithm>

#include "panes/drag_outlines.h"
#include "panes/dropped_file_paths.h"
#include "panes/folder_copy_move.h"
#include "panes/locked_updates.h"
#include "panes/moving_slots.h"
#include "panes/pane_gestures.h"
#include "panes/stack_title.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"
#include "panes/thumbnail_slot.h"
#include "platform/ole_date.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "store/item_holder.h"

namespace {

constexpr int kOutlineBorder = 2;

// Set by a drag's first step of at most one pixel, for every pane: the
// drag counts as moved from its next step on.
bool smallMoveMark = false;

}  // namespace

void CThumbnailPane::ArmCellDrag(bool armed) {
    cellDragArmed_ = armed && mode_ == kFolderMode;
    if (cellDragArmed_) dropTargetCell_ = -1;
}

bool CThumbnailPane::HasDragOutlines() const {
    return outlines_ != nullptr;
}

QWidget& CThumbnailPane::OutlineHost() {
    return parentWidget() != nullptr ? *parentWidget() : *this;
}

// A selected cell's picture window less a document's back page, over the
// outline host.
QRect CThumbnailPane::OutlineOf(const ThumbnailSlot& slot) {
    const QRect picture = slot.Parts(ScrollOrigin()).picture;
    const QRect front = cell_layout::FrontPage(slot.IsDocument(), picture.size());
    return QRect(viewport()->mapTo(&OutlineHost(), picture.topLeft()), front.size());
}

int CThumbnailPane::BeginCellDrag() {
    if (!cellDragArmed_) return 0;
    dropOutside_ = {};
    dropKind_ = DropKind::None;
    std::vector<QRect> rects;
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_)
        if (slot->IsSelected()) rects.push_back(OutlineOf(*slot));
    dragMoved_ = false;
    smallMoveMark = false;
    outlines_.reset();
    outlines_ = std::make_unique<DragOutlines>(OutlineHost(), kOutlineBorder);
    outlines_->SetRects(std::move(rects));
    return static_cast<int>(outlines_->Rects().size());
}

// The targets are tried in order: a launcher button, a folder of the tree,
// then the pane with the unselected cell under the pointer.
void CThumbnailPane::TrackCellDrag(bool ctrl, QPoint delta) {
    if (!outlines_) return;
    if (!dragMoved_) dragMoved_ = pane_gestures::StepMoves(smallMoveMark, delta);
    const QPoint global = QCursor::pos();
    const PaneDropTarget outside = host_.DropTargetAt(global);
    int cell = -1;
    if (outside.kind == PaneDropTarget::Kind::Launch) {
        dropKind_ = DropKind::Launch;
    } else if (outside.kind == PaneDropTarget::Kind::Folder) {
        dropKind_ = DropKind::Folder;
    } else {
        const QPoint point = viewport()->mapFromGlobal(global);
        cell = CellFromPoint(point);
        dropKind_ = viewport()->rect().contains(point) ? DropKind::Pane : DropKind::None;
    }
    if (outside != dropOutside_) {
        dropOutside_ = outside;
        host_.ShowDropTarget(outside);
    }
    SetDropTargetCell(cell);
    outlines_->Cover();
    outlines_->MoveBy(delta);
    dragCursor_.Show(dropKind_, ctrl);
}

void CThumbnailPane::SetDropTargetCell(int index) {
    if (index == dropTargetCell_) return;
    const int old = dropTargetCell_;
    dropTargetCell_ = index;
    RepaintCell(old);
    RepaintCell(index);
}

void CThumbnailPane::RepaintCell(int index) {
    if (index < 0 || index >= CellCount()) return;
    if (CThumbnailCell* cell = slots_[static_cast<std::size_t>(index)]->Cell()) cell->repaint();
}

bool CThumbnailPane::EndCellDrag(bool ctrl, QPoint point) {
    if (!outlines_) return false;
    const std::vector<QRect> outlines = outlines_->Rects();
    outlines_.reset();
    dragCursor_.Hide();
    const bool inside = viewport()->rect().contains(point);
    const bool moved = dragMoved_;
    if (dropKind_ == DropKind::Launch) {
        platform::PostPrivateMessage(this, WM_LAUNCH_APPLICATION, dropOutside_.slot);
    } else if (dropKind_ == DropKind::Folder) {
        host_.ShowDropTarget({});
        CopyMoveToFolder(ctrl);
        dropOutside_ = {};
    } else if (dropKind_ != DropKind::Folder && inside && moved) {
        const int target = CellFromPoint(point);
        if (target == -1) {
            MoveDraggedCells(outlines);
        } else {
            DropOnCell(target);
        }
    }
    SetDropTargetCell(-1);
    if (dropOutside_ != PaneDropTarget{}) host_.ShowDropTarget({});
    dropOutside_ = {};
    dropKind_ = DropKind::None;
    cellDragArmed_ = false;
    if (inside && moved) {
        if (autoSort_) {
            ArrangeThumbnails(kVisualOrder, false, true);
        } else {
            const LockedUpdates locked(*this);
            RecalcScrollExtent(false, true);
        }
    }
    return moved;
}

// Ctrl switches a drop on a folder between copying and moving.
void CThumbnailPane::HandleCellKey(int type, int key) {
    if (type == 2 && key == Qt::Key_Delete && !cellDragArmed_ && !band_) return OnDeleteItems();
    if (key == Qt::Key_Control && outlines_ && dropKind_ == DropKind::Folder) {
        dragCursor_.Show(dropKind_, type == 1);
    }
}

int CThumbnailPane::CellFromPoint(QPoint point) const {
    const QPoint origin = ScrollOrigin();
    for (int i = 0; i < CellCount(); ++i) {
        const ThumbnailSlot& slot = *slots_[static_cast<std::size_t>(i)];
        if (slot.IsSelected()) continue;
        if (pane_gestures::PartsContain(slot.Parts(origin), slot.IsDocument(), point)) return i;
    }
    return -1;
}

// Each selected cell moves as far as its outline did; the new places are
// stored unless the folder cannot be made current.
void CThumbnailPane::MoveDraggedCells(const std::vector<QRect>& outlines) {
    const std::vector<int> selected = SelectedEntries();
    {
        const LockedUpdates locked(*this);
        const MovingSlots moving(moving_);
        for (std::size_t k = 0; k < selected.size() && k < outlines.size(); ++k) {
            ThumbnailSlot& slot = *slots_[static_cast<std::size_t>(selected[k])];
            const QPoint distance = outlines[k].topLeft() - OutlineOf(slot).topLeft();
            slot.MoveTo(
                pane_gestures::DraggedAnchor(slot.Anchor(), distance, slot.Extent().width()));
        }
    }
    MakeCellsInView();
    viewport()->update();
    if (!records_.KeepFolderCurrent()) return ShowTagged("TVMO:01");
    for (const int i : selected)
        slots_[static_cast<std::size_t>(i)]->SetPlaced(true);
    StoreAnchors(selected);
}

std::optional<StackInfo> CThumbnailPane::MergedStack(int target, const std::vector<int>& selected) {
    ItemHolder& holder = records_.Holder();
    const ItemEntry& targetEntry = holder.GetAt(target);
    StackInfo stack;
    ItemInfo item;
    if (auto text = records_.FailureText(records_.GetObjectInfo(targetEntry, stack, item))) {
        platform::Warn(*text);
        return std::nullopt;
    }
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    StackInfo merged{.LastModifiedDate = today, .LastAccessedDate = today};
    if (targetEntry.Kind == ObjectKey::kStack) {
        merged.StackTitle = stack.StackTitle;
        merged.OfficialDate = stack.OfficialDate;
        merged.StackPosX = stack.StackPosX;
        merged.StackPosY = stack.StackPosY;
        return merged;
    }
    merged.OfficialDate = item.OfficialDate;
    merged.StackPosX = item.SingleItemPosX;
    merged.StackPosY = item.SingleItemPosY;
    const auto firstDocument = std::find_if(selected.begin(), selected.end(), [&holder](int i) {
        return holder.GetAt(i).Kind == ObjectKey::kStack;
    });
    if (firstDocument != selected.end()) {
        StackInfo first;
        const std::int32_t read = records_.GetStackInfo(holder.GetAt(*firstDocument), first);
        if (auto text = records_.FailureText(read)) {
            platform::Warn(*text);
            return std::nullopt;
        }
        merged.StackTitle = first.StackTitle;
        merged.OfficialDate = first.OfficialDate;
        return merged;
    }
    merged.StackTitle = FreeStackTitle(item.Title, [this, &targetEntry](const std::string& title) {
        std::int32_t found = 0;
        std::int32_t stackNo = 0;
        if (auto text =
                records_.FailureText(records_.FindStack(targetEntry, title, found, stackNo))) {
            platform::Warn(*text);
        }
        return found != 0;
    });
    return merged;
}

// The selected documents and the target become one stack, in list order
// with the target last. Only a merge the folder made changes the cells.
void CThumbnailPane::DropOnCell(int target) {
    const LockedUpdates locked(*this);
    if (!records_.KeepFolderCurrent()) return ShowTagged("TVCS:01");
    const std::vector<int> selected = SelectedEntries();
    std::optional<StackInfo> merged = MergedStack(target, selected);
    if (!merged) return;
    ItemHolder& holder = records_.Holder();
    std::vector<int> merging = selected;
    merging.push_back(target);
    std::vector<ObjectKey> keys;
    for (const int i : merging)
        keys.push_back(holder.GetAt(i).Key());
    if (auto text = records_.FailureText(records_.MergeN(*merged, keys))) {
        return platform::Warn(*text);
    }
    ReplaceWithStack(merging, *merged);
}

void CThumbnailPane::RemoveEntries(std::vector<int> indices) {
    ItemHolder& holder = records_.Holder();
    std::sort(indices.begin(), indices.end(), std::greater<>());
    for (const int i : indices) {
        RemoveCell(i);
        holder.RemoveAt(i);
    }
    RenumberSlots();
}

// A copy leaves the pane as it is; the documents moved leave it, and the
// rest flow once.
void CThumbnailPane::CopyMoveToFolder(bool copy) {
    const std::vector<int> done =
        FolderCopyMove(records_, host_, copy).Run(SelectedEntries(), dropOutside_.folderItem);
    if (copy || done.empty()) return;
    {
        const LockedUpdates locked(*this);
        RemoveEntries(done);
    }
    ReflowAfterCommand();
}

void CThumbnailPane::OnDropFiles(const std::vector<std::string>& paths, QPoint point) {
    if (mode_ != kFolderMode || paths.empty()) return;
    host_.ImportDroppedFiles(paths, point + ScrollOrigin());
}

void CThumbnailPane::dragEnterEvent(QDragEnterEvent* event) {
    if (mode_ != kFolderMode) return event->ignore();
    AcceptFileDrag(*event);
}

void CThumbnailPane::dragMoveEvent(QDragMoveEvent* event) {
    if (mode_ != kFolderMode) return event->ignore();
    AcceptFileDrag(*event);
}

// The import runs once the drop has been answered, so that the program the
// files came from is not kept waiting.
void CThumbnailPane::dropEvent(QDropEvent* event) {
    if (mode_ != kFolderMode) return event->ignore();
    std::vector<std::string> paths = AcceptFileDrag(*event);
    if (paths.empty()) return;
    const QPoint point = event->position().toPoint();
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths), point] { OnDropFiles(paths, point); },
        Qt::QueuedConnection);
}
