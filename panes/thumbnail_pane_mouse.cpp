// The thumbnail pane's own mouse and keys: the press on the background, the
// rubber band with its scrolling, the background menu and its commands.
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "app/core/command_ids.h"
#include "panes/drag_outlines.h"
#include "panes/pane_gestures.h"
#include "panes/pane_menu.h"
#include "panes/popup_menu_runner.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_slot.h"
#include "platform/clipboard_format.h"

namespace {

constexpr int kBandBorder = 1;

}  // namespace

void CThumbnailPane::DeselectAll() {
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_)
        slot->SetSelected(false);
}

void CThumbnailPane::OnSelectAll() {
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_)
        slot->SetSelected(true);
}

void CThumbnailPane::mousePressEvent(QMouseEvent* event) {
    event->accept();
    switch (event->button()) {
        case Qt::LeftButton:
            // A press during a running band or cell drag must not clear the selection or replace
            // the band.
            if (band_ || outlines_) return;
            setFocus();
            DeselectAll();
            bandStart_ = event->position().toPoint();
            band_ = std::make_unique<DragOutlines>(*viewport(), kBandBorder);
            // The band gets an empty rectangle at once, because EndBand reads the first one even
            // if the pointer never moved.
            band_->SetRects({QRect(bandStart_, QSize())});
            return;
        // The press clears the selection; the menu itself waits for the release.
        case Qt::RightButton:
            DeselectAll();
            setFocus();
            return;
        case Qt::MiddleButton:
            setFocus();
            return;
        default:
            return;
    }
}

// Without a band, moving over the background resets the image status, as no cell is under the
// pointer.
void CThumbnailPane::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (band_) return StepBand(event->position().toPoint());
    if (mode_ == kFolderMode) host_.UpdateImageStatus(-1);
}

void CThumbnailPane::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && band_) return EndBand();
    // No menu opens while a band is being drawn with the left button.
    if (event->button() == Qt::RightButton && !band_) {
        ShowPaneMenu(event->globalPosition().toPoint());
    }
}

// The band follows the pointer; outside the client area it scrolls the pane
// by one step towards the pointer, as far as the bars go, and its start
// moves with the content.
void CThumbnailPane::StepBand(QPoint pointer) {
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    const QPoint step(
        pane_gestures::AutoScrollStep(pointer.x(), viewport()->width(),
                                      horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                                      across->value(), across->maximum()),
        pane_gestures::AutoScrollStep(pointer.y(), viewport()->height(),
                                      verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
                                      down->value(), down->maximum()));
    if (!step.isNull()) {
        // The outline is taken off before the content shifts under it; it is set again below from
        // the moved start.
        band_->SetRects({});
        // The bars take the step with the opposite sign from the start. A step of -15 down moves
        // the bar from 100 to 115 and the band's start from y 40 to 25, so the start stays on the
        // same spot of the content.
        across->setValue(across->value() - step.x());
        down->setValue(down->value() - step.y());
        bandStart_ += step;
        viewport()->update();
    }
    band_->Cover();
    // The pointer may be on any side of the start, so the edges are sorted: a start at (80, 60)
    // and a pointer at (30, 90) give left 30, top 60, right 80, bottom 90.
    band_->SetRects({cell_layout::Edges(
        std::min(bandStart_.x(), pointer.x()), std::min(bandStart_.y(), pointer.y()),
        std::max(bandStart_.x(), pointer.x()), std::max(bandStart_.y(), pointer.y()))});
}

// Every cell the band touches with one of its parts is selected; the others
// stay as the press left them.
void CThumbnailPane::EndBand() {
    // The rectangle is copied before the reset destroys the outlines that hold it. An empty
    // `band_` is also what lets the next press start a new band.
    const QRect band = band_->Rects().front();
    band_.reset();
    const QPoint origin = ScrollOrigin();
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_) {
        if (pane_gestures::BandTouches(slot->Parts(origin), slot->IsDocument(), band)) {
            slot->SetSelected(true);
        }
    }
}

// The clipboard is looked at in folder mode only, and an id of 0 from the menu means there is no
// command to run.
void CThumbnailPane::ShowPaneMenu(QPoint global) {
    const std::unique_ptr<QMenu> menu = BuildPaneMenu(
        {.folderMode = mode_ == kFolderMode,
         .cellCount = CellCount(),
         .autoSort = autoSort_,
         .pasteAvailable = mode_ == kFolderMode && platform::ClipboardDocuments() != nullptr});
    const int id = RunPopupMenu(*menu, global);
    if (id != 0) OnPaneCommand(id);
}

void CThumbnailPane::ArrangeBy(int sortCode) {
    ArrangeThumbnails(sortCode, true, false);
}

void CThumbnailPane::OnPaneCommand(int id) {
    switch (id) {
        case kCmdSortByTitle:
            return ArrangeBy(1);
        case kCmdSortByOfficialDate:
            return ArrangeBy(7);
        case kCmdSortByModifiedDate:
            return ArrangeBy(9);
        case kCmdSortByAccessedDate:
            return ArrangeBy(11);
        case kCmdArrangeEvenly:
            return ArrangeBy(kVisualOrder);
        case kCmdToggleAutoSort:
            // Hits cannot be switched to auto sort. Turning it on arranges the cells at once;
            // turning it off leaves them where they are.
            if (mode_ != kFolderMode) return;
            autoSort_ = !autoSort_;
            if (autoSort_) ArrangeBy(kVisualOrder);
            return;
        case kCmdSelectAllCells:
            return OnSelectAll();
        case kCmdPaste:
            if (mode_ == kFolderMode) host_.PostCommandToView(kCmdPaste);
            return;
        default:
            return;
    }
}

// Repeats of a held key are kept from HandleCellKey, where type 1 is a press and 2 a release.
// Deleting hangs on the release, so holding Delete down does not delete again and again. The base
// class gets every event, repeats included.
void CThumbnailPane::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) HandleCellKey(1, event->key());
    QAbstractScrollArea::keyPressEvent(event);
}

void CThumbnailPane::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) HandleCellKey(2, event->key());
    QAbstractScrollArea::keyReleaseEvent(event);
}

// Returning false tells Qt that the focus did not move, so Tab and Shift+Tab do not leave the pane
// and arrive as ordinary key presses.
bool CThumbnailPane::focusNextPrevChild(bool /*next*/) {
    return false;
}
