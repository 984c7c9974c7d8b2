/*
 * Turns a document's records into measured captions, a picture window size and an anchor, from
 * which the rectangles are computed on demand. Bind has to set index_ and key_ first, because
 * Entry and IsDocument depend on them, and it places the slot last. Later changes of anchor,
 * captions or window end in Relayout, which passes them on only when a cell is attached, so a slot
 * out of view has no windows to move.
 */
#include "panes/thumbnail_slot.h"

#include <QFontMetrics>

#include "app/core/settings_block.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"
#include "store/item_holder.h"

ThumbnailSlot::ThumbnailSlot(CThumbnailPane& pane, int mode) : pane_(pane), mode_(mode) {}

ThumbnailRecords& ThumbnailSlot::Records() const {
    return pane_.Records();
}

// Looks the entry up by index_ on each call; index_ is -1 until Bind or SetIndex, so nothing that
// needs the entry may run earlier.
ItemEntry& ThumbnailSlot::Entry() const {
    return Records().Holder().GetAt(index_);
}

bool ThumbnailSlot::FolderMode() const {
    return mode_ == CThumbnailPane::kFolderMode;
}

ItemInfo ThumbnailSlot::Bind(int index, const StackInfo* stack, const ItemInfo* item) {
    index_ = index;
    ThumbnailRecords& records = Records();
    ItemEntry& entry = Entry();
    key_ = entry.Key();
    StackInfo stackInfo = stack != nullptr ? *stack : StackInfo{};
    ItemInfo page = item != nullptr ? *item : ItemInfo{};
    // Records are read only when no item was passed: a stack alone needs its page CurPageNo, and
    // with neither given both come from GetObjectInfo. A failed read is reported to the pane and
    // the binding still goes on.
    if (stack != nullptr && item == nullptr) {
        pane_.ReportFailure(
            records.FailureText(records.Stack2Item(entry, stackInfo.CurPageNo, page)));
    } else if (stack == nullptr && item == nullptr) {
        pane_.ReportFailure(records.FailureText(records.GetObjectInfo(entry, stackInfo, page)));
    }
    selected_ = false;
    reloadPending_ = false;
    pageTitle_ = Measured(PageTitleText(page), false, !page.TextExt.empty());
    pictureWindow_ =
        cell_layout::PictureWindowSize(IsDocument(), QSize(entry.ThumbSizeX, entry.ThumbSizeY));
    if (IsDocument()) {
        documentTitle_ = Measured(stackInfo.StackTitle, true, false);
        pageCount_ = stackInfo.PageCount;
        currentPage_ = stackInfo.CurPageNo;
        // Outside folder mode a stack counts as placed even at (0, 0); in folder mode (0, 0) means
        // it has no stored position.
        Place(QPoint(stackInfo.StackPosX, stackInfo.StackPosY), !FolderMode());
    } else {
        // Measuring an empty title replaces the text and size that an earlier binding to a stack
        // may have left.
        documentTitle_ = Measured(std::string(), true, false);
        pageCount_ = 0;
        currentPage_ = 0;
        // Outside folder mode a single item gets the null point, so it stays unplaced whatever its
        // record holds.
        Place(FolderMode() ? QPoint(page.SingleItemPosX, page.SingleItemPosY) : QPoint(), false);
    }
    return page;
}

std::string ThumbnailSlot::PageTitleText(const ItemInfo& page) const {
    // Title "plan" with ItemExt "TIF" gives "plan" when the setting is 0, otherwise "plan.TIF".
    if (Records().Settings().KankyoShowExtMode == 0) return page.Title;
    return page.Title + "." + page.ItemExt;
}

ThumbnailSlot::Caption ThumbnailSlot::Measured(std::string text, bool bold, bool underlined) const {
    // Bold is tested before underlined. These are the same pane fonts that CThumbnailTextLine
    // paints with, so the measured width fits the drawn text.
    const QFontMetrics metrics(bold         ? pane_.BoldFont()
                               : underlined ? pane_.UnderlinedFont()
                                            : pane_.NormalFont());
    const QSize size =
        cell_layout::CaptionLineRect(0, 0, metrics.horizontalAdvance(QString::fromStdString(text)),
                                     metrics.height())
            .size();
    // The text may be moved only here, after its width has been taken.
    return {.text = std::move(text), .underlined = underlined, .size = size};
}

void ThumbnailSlot::Place(QPoint stored, bool always) {
    // For example, a stored (0, 0) without `always` puts the slot at the scroll origin, where it
    // is in view, and leaves placed_ false.
    placed_ = always || stored != QPoint(0, 0);
    MoveTo(placed_ ? stored : pane_.ScrollOrigin());
}

bool ThumbnailSlot::SetSelected(bool selected) {
    if (selected == selected_) return selected_;
    selected_ = selected;
    if (cell_ != nullptr) cell_->UpdateFrame();
    return selected_;
}

void ThumbnailSlot::MoveTo(QPoint anchor) {
    anchor_ = anchor;
    Relayout();
}

QSize ThumbnailSlot::Extent() const {
    return cell_layout::CellExtent(IsDocument(), pane_.LineStep(), documentTitle_.size.width(),
                                   pageTitle_.size.width(), pictureWindow_);
}

QRect ThumbnailSlot::Bounds() const {
    return cell_layout::TopCentered(anchor_, Extent());
}

// Converts content to view coordinates: an anchor at (150, 500) with the content scrolled to (0,
// 400) is laid out from (150, 100).
cell_layout::CellParts ThumbnailSlot::Parts(QPoint origin) const {
    return cell_layout::LayoutCellParts(anchor_ - origin, IsDocument(), pane_.LineStep(),
                                        documentTitle_.size, pageTitle_.size, pictureWindow_);
}

void ThumbnailSlot::SetPictureWindow(QSize size) {
    pictureWindow_ = size;
    Relayout();
}

// The page title keeps the style it was bound with.
void ThumbnailSlot::ReloadCaptions(const ItemInfo& page) {
    // The page comes from the caller and only the stack's title is read here; pageCount_ and
    // currentPage_ keep their bound values.
    reloadPending_ = false;
    pageTitle_ = Measured(PageTitleText(page), false, pageTitle_.underlined);
    if (IsDocument()) {
        ThumbnailRecords& records = Records();
        StackInfo stack;
        pane_.ReportFailure(records.FailureText(records.GetStackInfo(Entry(), stack)));
        documentTitle_ = Measured(stack.StackTitle, true, false);
    }
    Relayout();
}

void ThumbnailSlot::RefitCaptions() {
    // Works from the stored texts, so a font change needs no database read.
    documentTitle_ = Measured(documentTitle_.text, true, false);
    pageTitle_ = Measured(pageTitle_.text, false, pageTitle_.underlined);
    Relayout();
}

void ThumbnailSlot::Relayout() {
    if (cell_ != nullptr) cell_->Relayout();
}
