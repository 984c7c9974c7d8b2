// ThumbnailSlot: one document of a thumbnail pane, a stack or a single item,
// as the pane lays it out: its captions, the size of its picture window,
// its anchor in the pane's content, whether it is placed and selected. The
// pane keeps a slot for every document it shows but makes the document's
// windows (a CThumbnailCell and its parts) only once the slot comes into
// view, so a folder of many documents costs windows for what is seen.
// A slot with a cell keeps that cell's windows where the slot says.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>

#include "panes/cell_layout.h"
#include "store/records.h"

class CThumbnailCell;
class CThumbnailPane;
class ThumbnailRecords;
struct ItemEntry;

class ThumbnailSlot {
public:
    // A caption line's text, its style and the size of its line.
    struct Caption {
        std::string text;
        bool underlined = false;
        QSize size;
    };

    ThumbnailSlot(CThumbnailPane& pane, int mode);
    ThumbnailSlot(const ThumbnailSlot&) = delete;
    ThumbnailSlot& operator=(const ThumbnailSlot&) = delete;

    // Binds the slot to holder entry `index` with its records: a stack's and
    // the page it shows (read when not given), or an item's (read when
    // neither is given); sets the captions, the page bar's pages and the
    // picture window's size, and places the slot at its stored position.
    // The page (or item) shown.
    ItemInfo Bind(int index, const StackInfo* stack, const ItemInfo* item);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    ObjectKey Key() const { return key_; }
    bool IsDocument() const { return key_.Kind == ObjectKey::kStack; }
    bool IsSelected() const { return selected_; }
    // Sets the selection; the cell, if any, repaints its frame. The new state.
    bool SetSelected(bool selected);
    bool IsPlaced() const { return placed_; }
    void SetPlaced(bool placed) { placed_ = placed; }

    // The anchor (the middle of the top edge) in the pane's content.
    QPoint Anchor() const { return anchor_; }
    // Moves the slot's anchor to `anchor` in the content.
    void MoveTo(QPoint anchor);
    // The width and height the slot takes from its anchor.
    QSize Extent() const;
    // The rectangle the slot takes in the content.
    QRect Bounds() const;
    // Where the parts stand when the content is scrolled to `origin`.
    cell_layout::CellParts Parts(QPoint origin) const;
    QSize PictureWindow() const { return pictureWindow_; }
    void SetPictureWindow(QSize size);

    const Caption& DocumentTitle() const { return documentTitle_; }
    const Caption& PageTitle() const { return pageTitle_; }
    int PageCount() const { return pageCount_; }
    int CurrentPage() const { return currentPage_; }

    // The captions from the records read again (after their change).
    void ReloadCaptions(const ItemInfo& page);
    // The caption fonts changed: the lines are measured anew, the anchor
    // kept.
    void RefitCaptions();
    bool ReloadPending() const { return reloadPending_; }
    void SetReloadPending(bool pending) { reloadPending_ = pending; }

    // The cell showing the slot; null while the slot is out of view.
    CThumbnailCell* Cell() const { return cell_; }
    void SetCell(CThumbnailCell* cell) { cell_ = cell; }

    CThumbnailPane& Pane() const { return pane_; }
    ThumbnailRecords& Records() const;
    ItemEntry& Entry() const;
    bool FolderMode() const;

private:
    std::string PageTitleText(const ItemInfo& page) const;
    Caption Measured(std::string text, bool bold, bool underlined) const;
    // Moves the slot to its stored anchor (also (0, 0) when `always`) and
    // marks it placed, or to the top left of what is shown, unplaced.
    void Place(QPoint stored, bool always);
    void Relayout();

    CThumbnailPane& pane_;
    const int mode_;
    int index_ = -1;
    ObjectKey key_;
    bool selected_ = false;
    bool placed_ = false;
    bool reloadPending_ = false;
    QPoint anchor_;
    QSize pictureWindow_;
    Caption documentTitle_;
    Caption pageTitle_;
    int pageCount_ = 0;
    int currentPage_ = 0;
    CThumbnailCell* cell_ = nullptr;
};
