// CThumbnailPane: the documents of an item holder as a free field of
// thumbnail cells that scrolls, flows into rows, sorts, and keeps each
// cell's place. In folder mode it shows the current folder for the main
// view (places stored in the folder's database, the arrangement setting in
// the profile); in hit mode it shows a search's hits (always arranged,
// nothing stored). It keeps a slot for every document and makes the
// documents' windows (cells) only for the slots in view, from a pool of
// cells given to other slots on every fill. Made by its owner with the mode
// and the records it shows.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "panes/drag_cursor.h"
#include "panes/pane_host.h"
#include "panes/pane_selection.h"
#include "store/records.h"

class CThumbnailCell;
class DragOutlines;
class QMenu;
class ProfileStore;
class ThumbnailRecords;
class ThumbnailSlot;

namespace platform {
class PrivateMessageEvent;
}

class CThumbnailPane final : public QAbstractScrollArea, public PaneSelection {
    Q_OBJECT

public:
    static constexpr int kFolderMode = 1;
    static constexpr int kHitMode = 2;
    // The sort code of the present visual order (rows top to bottom, left
    // to right within a row).
    static constexpr int kVisualOrder = 13;

    // `profile` holds the arrangement setting in folder mode; none in hit
    // mode. `host` is the view or the search sheet the pane works for.
    CThumbnailPane(int mode, ThumbnailRecords& records, PaneHost& host, ProfileStore* profile,
                   QWidget* parent);
    // Folder mode: keeps the arrangement setting in the profile.
    ~CThumbnailPane() override;

    int Mode() const { return mode_; }
    ThumbnailRecords& Records() { return records_; }
    PaneHost& Host() { return host_; }

    // Filling and arranging, as the document asks (app/thumbnail_pane_port.h
    // binds them to its interface, which tells what each does).
    void SetRedraw(bool on);
    void RepaintNow();
    void ClearCells();
    int AddCell(int index, const StackInfo* stack, const ItemInfo* item, const ThumbInfo* thumb,
                const std::string& folderPath, bool annotated);
    int CellCount() const { return static_cast<int>(slots_.size()); }
    void PositionNewItems();
    bool AutoSort() const { return autoSort_; }
    void ArrangeThumbnails(int sortCode, bool resetScroll, bool reportCount);
    void RecalcScrollExtent(bool resetScroll, bool reportCount);
    QRect ClientRect() const;
    QPoint CellAnchor(int index) const;
    QSize CellExtent(int index) const;
    QPoint ScrollOrigin() const;
    void ScrollOriginTo(QPoint origin);
    void SelectOnly(int index);
    // Binds the cell of stack entry `index` anew to `stack` (its captions,
    // page bar and picture read again) and selects it.
    void RebindCell(int index, const StackInfo& stack);

    // Forgets the document at `index` (its cell goes back to the pool)
    // without renumbering the others; false for an index out of range.
    bool RemoveCell(int index);
    // The documents at `merged` became the stack `stack`: their entries and
    // cells go, the others are numbered anew, and the stack's entry (its
    // thumbnail as large as the largest merged one, at least the smallest
    // side) is appended with its cell, selected.
    void ReplaceWithStack(std::vector<int> merged, const StackInfo& stack);
    // The cell of the document at `index`, made when it has none yet; null
    // when there is no such document.
    CThumbnailCell* Cell(int index);
    // How many documents have their cells made.
    int MadeCellCount() const;
    // The document's picture changed: its cell, if it is shown, fits and
    // reads it anew at its next paint. Nothing for a key the holder does
    // not have.
    void RefreshCell(const ObjectKey& key);
    // A cell's picture window changed its size: sorted cells flow again once
    // the events in hand are done, so a grown cell never covers a neighbour.
    void CellResized();
    // The index of the first selected cell; -1 when none is selected.
    int FirstSelected() const;
    std::vector<int> SelectedEntries() const override;

    // A cell's left press in folder mode arms a drag; the cell then begins,
    // tracks and ends it through the pane. Begin answers the number of
    // outlines; End answers whether the press was a drag. `ctrl` is the
    // Control key's state, `delta` the movement since the last step, `point`
    // the release point in the pane's client coordinates.
    bool CellDragArmed() const { return cellDragArmed_; }
    void ArmCellDrag(bool armed);
    bool HasDragOutlines() const;
    int BeginCellDrag();
    void TrackCellDrag(bool ctrl, QPoint delta);
    bool EndCellDrag(bool ctrl, QPoint point);
    // A cell's key press (`type` 1) or release (2), handled as the pane's own.
    void HandleCellKey(int type, int key);
    // The index of the first unselected cell with a part under `point` (the
    // pane's client coordinates); -1 for none.
    int CellFromPoint(QPoint point) const;
    // The cell a drag would drop on now; -1 for none.
    int DropTargetCell() const { return dropTargetCell_; }

    // Copies (`copy`) or moves the selected documents into the tree folder
    // the drag was released on, after the user agreed; moved documents
    // leave the pane.
    void CopyMoveToFolder(bool copy);
    // Files dropped from a file manager at `point` (the pane's client
    // coordinates), imported into the current folder there (folder mode).
    void OnDropFiles(const std::vector<std::string>& paths, QPoint point);

    // Selects every cell.
    void OnSelectAll();
    // A command of the background menu, or one the view passes on
    // (arranging, sorting, the arrangement setting, select all, paste).
    void OnPaneCommand(int id);

    // The caption fonts for a size in tenths of a point (the settings sheet
    // calls it when "KankyoShowFontSize" changes): the shown cells fit their
    // captions anew, keeping their anchors, and are re-flowed when the
    // cells are arranged after every change.
    void SetCaptionFontSize(int tenthsOfPoint);
    const QFont& NormalFont() const { return normalFont_; }
    const QFont& BoldFont() const { return boldFont_; }
    const QFont& UnderlinedFont() const { return underlinedFont_; }
    // How far apart the caption lines of the cells stand for these fonts.
    int LineStep() const { return lineStep_; }
    // The background of the pane and of the caption lines, and the fill of
    // the picture areas (the settings).
    QColor BackColor() const;
    QColor ItemColor() const;

    // What the cells ask while they load their pictures. A failure's text is
    // shown after the event being handled (never while painting), once for
    // all failures that arrive before it shows.
    void ReportFailure(const std::optional<std::string>& text);
    // Makes the holder's folder current after the event being handled, then
    // has the cells that waited for it read their pictures.
    void SelectFolderLater();
    // Makes the holder's folder current for work that follows a paint; once
    // refused, it is not asked again until the pane is filled anew.
    bool KeepFolderCurrentAfterPaint();

signals:
    // The number of cells, for the status bar.
    void countReported(int count);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The pane takes Tab and every other key itself.
    bool focusNextPrevChild(bool next) override;
    // Local files dragged from a file manager; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool OnPrivateMessage(const platform::PrivateMessageEvent& message);
    // True when the message's index still names the element it was sent
    // about.
    bool IndexStillNames(const platform::PrivateMessageEvent& message) const;
    // The page order of the stack at `index`, asked for with the main frame
    // busy (folder mode).
    void OnPageOrder(int index);
    // The properties dialog of the document at `index`; in folder mode with
    // its folder current and the main frame busy.
    void OnProperties(int index);
    // Copies the selected documents' files out, one export dialog each, with
    // the main frame busy (folder mode).
    void OnExport();
    // The titles of the element at `index`: a stack's through the host's
    // title change, a single item's in place over its cell's second line.
    void OnRename(int index);

    // The commands of the cells' menus and of the view (their bodies in
    // thumbnail_pane_commands.cpp).
    // Deletes the selected documents' files (to the trash, or for good
    // when Shift is held as the user is asked) and then their records; a
    // cell goes only with its records.
    void OnDeleteItems();
    // Opens the element at `index`: an image in the viewer, another file
    // with its program (folder mode); the search's open (hit mode).
    void OnOpenItem(int index);
    // Deletes the element at `index` (its cell and holder entry follow
    // only when its records are gone); false when it stays. Files that
    // could not be deleted are added to `refused`.
    bool DeleteElement(int index, bool permanent, std::vector<std::string>& refused);
    // Takes the shown page of the stack at `index` out as a single item
    // placed next to the stack, its cell selected (folder mode). A stack
    // of two pages is dissolved.
    void OnUnstackPage(int index);
    void DissolveStack(int index);
    // Makes every page of the stack at `index` a single item, the new cells
    // selected (folder mode).
    void OnUnstackAll(int index);
    // The view duplicates the selection, or makes one stack of it (folder
    // mode).
    void OnDuplicate();
    void OnMakeStack();
    void OnRotate(int command);
    // Duplicates the page the element at `index` shows as a single item
    // (folder mode).
    void OnDuplicatePage(int index);
    // The search's action on the hit at `index`: shown in the viewer, or
    // its folder shown (hit mode).
    void OnShowInViewer(int index);
    void OnShowFolder(int index);
    // The messages of these commands; false for another message.
    bool OnCommandMessage(const platform::PrivateMessageEvent& message);
    // The cells of a stack's pages made single items, in page order, and
    // which of them is the page the stack showed.
    struct ReleasedPages {
        std::vector<ThumbnailSlot*> pageSlots;
        std::size_t shown = 0;
    };
    // Makes every page of the stack at `index` a single item, page p
    // placed `placeStep(p, shown page)` steps from the stack; the stack's
    // cell gives way to the pages' cells. None when nothing changed (`tag`
    // names a refused folder in the message).
    std::optional<ReleasedPages> ReleaseAllPages(int index, const char* tag,
                                                 const std::function<int(int, int)>& placeStep);
    // Adds a single item for `page` with its holder entry and slot; its
    // picture size is asked for while `measure` holds (cleared when the
    // imaging control could not be made).
    ThumbnailSlot& AddReleasedPage(const ItemInfo& page, bool& measure);
    // The slots' indices after slots were removed.
    void RenumberSlots();
    // Brings the made cells of `bottomToTop` to the top, the last one topmost.
    static void RaiseCells(const std::vector<ThumbnailSlot*>& bottomToTop);
    // Re-flows the cells (arranged, or hit mode) or updates the extent.
    void ReflowAfterCommand();

    // The client area as if no scroll bar were shown, and the bars' sizes.
    QSize FullArea() const;
    QSize BarSizes() const;
    std::vector<QSize> Extents() const;
    // The anchors of the shown cells in content coordinates.
    std::vector<QPoint> ContentAnchors() const;
    void UpdateScrollBars(bool resetScroll, QPoint contentEnd, bool reportCount);
    // Makes the cells of the slots in view (and half a screen around), unless
    // the slots are being moved.
    void MakeCellsInView();
    CThumbnailCell* MakeCell(ThumbnailSlot& slot);
    void ScrollBar(Qt::Orientation orientation, int action);
    bool SortCells(int sortCode);
    // Stores the anchors of the cells at `indices` (folder mode).
    void StoreAnchors(const std::vector<int>& indices);
    void ShowTagged(const char* tag);

    // What a cell drag would drop on.
    using DropKind = DragCursor::Target;
    void DeselectAll();
    void StepBand(QPoint pointer);
    void EndBand();
    void ShowPaneMenu(QPoint global);
    void ArrangeBy(int sortCode);
    // The widget the drag outlines are drawn over, and the outline of a
    // selected cell there.
    QWidget& OutlineHost();
    QRect OutlineOf(const ThumbnailSlot& slot);
    void SetDropTargetCell(int index);
    void RepaintCell(int index);
    void MoveDraggedCells(const std::vector<QRect>& outlines);
    void DropOnCell(int target);
    // Forgets the documents at `indices` (cells and holder entries) and
    // numbers the rest anew.
    void RemoveEntries(std::vector<int> indices);
    // The record a merge into `target` makes: title, position and dates.
    std::optional<StackInfo> MergedStack(int target, const std::vector<int>& selected);

    const int mode_;
    ThumbnailRecords& records_;
    PaneHost& host_;
    ProfileStore* profile_;
    bool autoSort_;
    std::vector<std::unique_ptr<ThumbnailSlot>> slots_;
    // Cells shown by no slot.
    std::vector<CThumbnailCell*> spareCells_;
    // While positive, slots are being moved and no cells are made.
    int moving_ = 0;
    QFont normalFont_;
    QFont boldFont_;
    QFont underlinedFont_;
    int lineStep_ = 0;
    bool cellDragArmed_ = false;
    // The rubber band: shown from a background press to its release.
    std::unique_ptr<DragOutlines> band_;
    QPoint bandStart_;
    // A cell drag's outlines, from its first movement to its release.
    std::unique_ptr<DragOutlines> outlines_;
    bool dragMoved_ = false;
    DropKind dropKind_ = DropKind::None;
    PaneDropTarget dropOutside_;
    int dropTargetCell_ = -1;
    DragCursor dragCursor_;
    bool reportPending_ = false;
    bool reflowPending_ = false;
    bool selectPending_ = false;
    bool selectRefused_ = false;
};
