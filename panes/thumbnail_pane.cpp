/*
 * Keeps one slot for each document, in the order of the holder's entries, and gives a slot a cell
 * with real windows when it comes near the view. Positions live in the slots in content
 * coordinates; scrolling, resizing and sorting change slots or scroll bars first, and
 * MakeCellsInView then supplies the cells. Cells of dropped slots are pooled in spareCells_ for
 * later ones. In folder mode the records' folder must be current before anything is read or
 * stored, so those paths ask KeepFolderCurrent first. Work that must not run inside a paint or a
 * resize is queued, with a pending flag that merges repeated requests.
 */
#include "panes/thumbnail_pane.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "app/core/profile_store.h"
#include "app/core/settings_block.h"
#include "panes/cell_layout.h"
#include "panes/document_properties.h"
#include "panes/drag_outlines.h"
#include "panes/export_files.h"
#include "panes/locked_updates.h"
#include "panes/message_key.h"
#include "panes/moving_slots.h"
#include "panes/pane_art.h"
#include "panes/pane_host.h"
#include "panes/pane_layout.h"
#include "panes/pane_menu.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_records.h"
#include "panes/thumbnail_slot.h"
#include "panes/thumbnail_text_line.h"
#include "platform/imaging/image.h"
#include "platform/ole_date.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/item_holder.h"

namespace {

constexpr const char* kAutoSortKey = "AutoSort";

// The folder's sort key of a sort code; none for a code the folder does not
// sort by.
std::optional<std::int32_t> SortMaskOf(int sortCode) {
    switch (sortCode) {
        case 1:
            return sortmask::kTitle;
        case 7:
            return sortmask::kOfficialDate;
        case 9:
            return sortmask::kLastModifiedDate;
        case 11:
            return sortmask::kLastAccessedDate;
        default:
            return std::nullopt;
    }
}

// The hits' own order for a sort code: display names or one of the dates.
std::vector<int> HitOrder(ItemHolder& holder, int sortCode) {
    const int count = holder.GetSize();
    if (sortCode == 1) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(holder.GetAt(i).Name);
        return pane_layout::OrderOfTexts(names);
    }
    std::vector<std::int32_t> dates;
    for (int i = 0; i < count; ++i) {
        const ItemEntry& entry = holder.GetAt(i);
        dates.push_back(sortCode == 7   ? entry.OfficialDate
                        : sortCode == 9 ? entry.LastModifiedDate
                                        : entry.LastAccessedDate);
    }
    return pane_layout::OrderOfNumbers(dates);
}

// Gives nothing for an action without a scroll code, and ScrollBar then leaves Qt's own position
// alone.
std::optional<pane_layout::ScrollCode> CodeOfAction(int action) {
    using Code = pane_layout::ScrollCode;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return Code::LineBack;
        case QAbstractSlider::SliderSingleStepAdd:
            return Code::LineForward;
        case QAbstractSlider::SliderPageStepSub:
            return Code::PageBack;
        case QAbstractSlider::SliderPageStepAdd:
            return Code::PageForward;
        case QAbstractSlider::SliderToMinimum:
            return Code::ToStart;
        case QAbstractSlider::SliderToMaximum:
            return Code::ToEnd;
        case QAbstractSlider::SliderMove:
            return Code::ThumbTrack;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Auto sort is forced on in hit mode; in folder mode it comes from the profile and is off when
// there is no profile or no stored value.
CThumbnailPane::CThumbnailPane(int mode, ThumbnailRecords& records, PaneHost& host,
                               ProfileStore* profile, QWidget* parent)
    : QAbstractScrollArea(parent),
      mode_(mode),
      records_(records),
      host_(host),
      profile_(profile),
      autoSort_(mode == kHitMode || (profile != nullptr && profile->GetInt(kAutoSortKey, 0) != 0)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt then does not erase the viewport before a paint, so paintEvent has to fill the whole
    // exposed rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(mode == kFolderMode);
    setFocusPolicy(Qt::StrongFocus);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar =
            orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        // The bars start with nothing to scroll; UpdateScrollBars sets their ranges once there is
        // content.
        bar->setRange(0, 0);
        bar->setSingleStep(pane_layout::kScrollStep);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, orientation](int action) { ScrollBar(orientation, action); });
    }
    // There are no slots yet, so this only sets the fonts and the line step, which the cells need
    // later.
    SetCaptionFontSize(records_.Settings().KankyoShowFontSize);
}

CThumbnailPane::~CThumbnailPane() {
    // Hit mode forces the flag on, so writing it from there would overwrite the user's choice for
    // folders.
    if (mode_ == kFolderMode && profile_ != nullptr) {
        profile_->WriteInt(kAutoSortKey, autoSort_ ? 1 : 0);
    }
}

// While drawing is off the cells' container is hidden too: cells bound,
// shown and hidden then change only the widgets' state, with nothing to tell
// the display server (under X11 each shown cell would otherwise ask where the
// pointer is); they all appear with the container, in one step.
void CThumbnailPane::SetRedraw(bool on) {
    if (on) {
        // The cells are made while the container is still hidden, so that they appear together
        // with it.
        MakeCellsInView();
        viewport()->show();
    }
    setUpdatesEnabled(on);
    if (!on) viewport()->hide();
}

void CThumbnailPane::RepaintNow() {
    viewport()->repaint();
}

// Each cell lets go of its slot before the slots are destroyed, and stays a hidden child of the
// viewport for reuse. Clearing selectRefused_ lets the next content try to make its folder current
// again after an earlier refusal.
void CThumbnailPane::ClearCells() {
    const LockedUpdates locked(*this);
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_) {
        if (CThumbnailCell* cell = slot->Cell()) {
            cell->Attach(nullptr);
            spareCells_.push_back(cell);
        }
    }
    slots_.clear();
    selectRefused_ = false;
}

// A hit's picture is made from what the search hands over, so its cell is
// made at once; a folder's documents get theirs once they come into view.
int CThumbnailPane::AddCell(int index, const StackInfo* stack, const ItemInfo* item,
                            const ThumbInfo* thumb, const std::string& folderPath, bool annotated) {
    slots_.push_back(std::make_unique<ThumbnailSlot>(*this, mode_));
    ThumbnailSlot& slot = *slots_.back();
    // The slot is bound before a cell is made, since the cell takes its place and captions from
    // it.
    const ItemInfo page = slot.Bind(index, stack, item);
    if (mode_ == kHitMode) MakeCell(slot)->ShowGivenPicture(page, thumb, folderPath, annotated);
    return CellCount() - 1;
}

// Gives the slot's own cell if it has one, so callers may ask repeatedly; otherwise a pooled cell
// is taken before a new one is created.
CThumbnailCell* CThumbnailPane::MakeCell(ThumbnailSlot& slot) {
    if (slot.Cell() != nullptr) return slot.Cell();
    CThumbnailCell* cell = nullptr;
    if (spareCells_.empty()) {
        cell = new CThumbnailCell(*this, mode_, viewport());
    } else {
        cell = spareCells_.back();
        spareCells_.pop_back();
    }
    cell->Attach(&slot);
    return cell;
}

// Does nothing while moving_ is above zero: slots in the middle of a move would get cells for
// places they are about to leave. Whoever moves them calls this again afterwards.
void CThumbnailPane::MakeCellsInView() {
    if (moving_ > 0) return;
    const QSize client = viewport()->size();
    // The view is widened by half a client size on each side, so short scrolls find their cells
    // ready. With a client of 800 by 600 scrolled to (0, 1000), slots touching x -400 to 1199 and
    // y 700 to 1899 get cells.
    const QRect view = QRect(ScrollOrigin(), client)
                           .adjusted(-client.width() / 2, -client.height() / 2, client.width() / 2,
                                     client.height() / 2);
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_) {
        if (slot->Cell() == nullptr && slot->Bounds().intersects(view)) MakeCell(*slot);
    }
}

int CThumbnailPane::MadeCellCount() const {
    return static_cast<int>(std::count_if(
        slots_.begin(), slots_.end(),
        [](const std::unique_ptr<ThumbnailSlot>& slot) { return slot->Cell() != nullptr; }));
}

// Takes away the slot only; the holder's entry is the caller's concern. The cell is detached
// before its slot is destroyed, or it would keep pointing at it.
bool CThumbnailPane::RemoveCell(int index) {
    if (index < 0 || index >= CellCount()) return false;
    const auto slot = slots_.begin() + index;
    if (CThumbnailCell* cell = (*slot)->Cell()) {
        cell->Attach(nullptr);
        spareCells_.push_back(cell);
    }
    slots_.erase(slot);
    return true;
}

// The new stack's picture size is the largest width and the largest height among the merged
// entries, taken separately: 120 by 160 and 160 by 110 give 160 by 160, unless the minimum side is
// larger.
void CThumbnailPane::ReplaceWithStack(std::vector<int> merged, const StackInfo& stack) {
    ItemHolder& holder = records_.Holder();
    ItemEntry entry = ItemEntry::ForStack(stack);
    entry.ThumbSizeX = ItemEntry::kMinThumbSide;
    entry.ThumbSizeY = ItemEntry::kMinThumbSide;
    for (const int i : merged) {
        entry.ThumbSizeX = std::max(entry.ThumbSizeX, holder.GetAt(i).ThumbSizeX);
        entry.ThumbSizeY = std::max(entry.ThumbSizeY, holder.GetAt(i).ThumbSizeY);
    }
    // The sizes had to be read before this, as removing entries makes the indices in `merged`
    // stale.
    RemoveEntries(std::move(merged));
    // The entry goes into the holder first, because the slot is then bound to its index.
    holder.Add(entry);
    AddCell(holder.GetSize() - 1, nullptr, nullptr, nullptr, holder.GetPath(), false);
    slots_.back()->SetSelected(true);
    MakeCellsInView();
}

// Makes the cell even when its slot is far out of view, so a caller gets null only for an index
// out of range.
CThumbnailCell* CThumbnailPane::Cell(int index) {
    if (index < 0 || index >= CellCount()) return nullptr;
    return MakeCell(*slots_[static_cast<std::size_t>(index)]);
}

int CThumbnailPane::FirstSelected() const {
    for (int i = 0; i < CellCount(); ++i)
        if (slots_[static_cast<std::size_t>(i)]->IsSelected()) return i;
    return -1;
}

void CThumbnailPane::RefreshCell(const ObjectKey& key) {
    ItemHolder& holder = records_.Holder();
    for (int index = 0; index < holder.GetSize(); ++index) {
        ItemEntry& entry = holder.GetAt(index);
        if (entry.Key() != key) continue;
        // The size known so far belongs to the old thumbnail; it is dropped here, and the reload
        // below reads captions and picture again.
        entry.ThumbSizeX = 0;
        entry.ThumbSizeY = 0;
        if (CThumbnailCell* cell = Cell(index)) cell->SetReloadPending(true);
        return;
    }
}

// Many cells may change size in one round of painting; the flag lets the first of them queue a
// single reflow for all.
void CThumbnailPane::CellResized() {
    if (!autoSort_ || reflowPending_) return;
    reflowPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reflowPending_ = false;
            // Auto sort may have been switched off between the request and this call, so it is
            // checked again.
            if (autoSort_) ArrangeThumbnails(kVisualOrder, false, false);
        },
        Qt::QueuedConnection);
}

std::vector<int> CThumbnailPane::SelectedEntries() const {
    std::vector<int> selected;
    for (int i = 0; i < CellCount(); ++i)
        if (slots_[static_cast<std::size_t>(i)]->IsSelected()) selected.push_back(i);
    return selected;
}

// An index that names no slot, such as -1, clears the whole selection.
void CThumbnailPane::SelectOnly(int index) {
    for (int i = 0; i < CellCount(); ++i)
        slots_[static_cast<std::size_t>(i)]->SetSelected(i == index);
}

void CThumbnailPane::RebindCell(int index, const StackInfo& stack) {
    if (index < 0 || index >= CellCount()) return;
    ThumbnailSlot& slot = *slots_[static_cast<std::size_t>(index)];
    slot.Bind(index, &stack, nullptr);
    // A slot without a cell needs no more than the binding; its cell will read the new stack when
    // it is made.
    if (CThumbnailCell* cell = slot.Cell()) {
        cell->Relayout();
        cell->SetReloadPending(true);
        cell->BringToTop();
    }
    slot.SetSelected(true);
}

// The area includes the space the scroll bars take, so the layout can decide which bars are needed
// without its input changing as they come and go.
QSize CThumbnailPane::FullArea() const {
    return contentsRect().size();
}

QSize CThumbnailPane::BarSizes() const {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(extent, extent);
}

std::vector<QSize> CThumbnailPane::Extents() const {
    std::vector<QSize> extents;
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_)
        extents.push_back(slot->Extent());
    return extents;
}

std::vector<QPoint> CThumbnailPane::ContentAnchors() const {
    std::vector<QPoint> anchors;
    for (const std::unique_ptr<ThumbnailSlot>& slot : slots_)
        anchors.push_back(slot->Anchor());
    return anchors;
}

QRect CThumbnailPane::ClientRect() const {
    return viewport()->rect();
}

// Turns content coordinates into client ones: an anchor at (300, 900) with the origin at (0, 700)
// lies at (300, 200). A bad index, negative ones included, throws from at().
QPoint CThumbnailPane::CellAnchor(int index) const {
    return slots_.at(static_cast<std::size_t>(index))->Anchor() - ScrollOrigin();
}

QSize CThumbnailPane::CellExtent(int index) const {
    return slots_.at(static_cast<std::size_t>(index))->Extent();
}

QPoint CThumbnailPane::ScrollOrigin() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CThumbnailPane::ScrollOriginTo(QPoint origin) {
    horizontalScrollBar()->setValue(origin.x());
    verticalScrollBar()->setValue(origin.y());
}

void CThumbnailPane::scrollContentsBy(int dx, int dy) {
    // Scrolling a widget this way moves its child windows too, so existing cells need no new
    // placing; only slots that came near the view need cells.
    viewport()->scroll(dx, dy);
    MakeCellsInView();
}

// Sorts if asked (code 0 keeps the order), flows the cells anew through the full area, fits the
// scroll bars and, in folder mode, stores the positions that changed.
void CThumbnailPane::ArrangeThumbnails(int sortCode, bool resetScroll, bool reportCount) {
    // An empty pane still has to lose its scroll bars and report a count of zero.
    if (slots_.empty()) return RecalcScrollExtent(resetScroll, reportCount);
    const WaitCursor wait;
    if (sortCode != 0) SortCells(sortCode);
    // Read after the sort, because extents and anchors are matched to slots by position in the
    // list.
    const std::vector<QSize> extents = Extents();
    std::vector<int> moved;
    {
        const LockedUpdates locked(*this);
        const MovingSlots moving(moving_);
        const std::vector<QPoint> old = ContentAnchors();
        if (resetScroll) ScrollOriginTo(QPoint(0, 0));
        const std::vector<QPoint> anchors = pane_layout::FlowCells(extents, FullArea(), BarSizes());
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            // Slots that stay where they were are neither moved nor written to the records, which
            // keeps a reflow with few changes cheap.
            if (anchors[i] == old[i]) continue;
            slots_[i]->MoveTo(anchors[i]);
            moved.push_back(static_cast<int>(i));
        }
        UpdateScrollBars(resetScroll, pane_layout::ContentEnd(anchors, extents), reportCount);
    }
    // Cells are made only here, after the guards of the block are gone and the slots and the
    // scroll origin are final.
    MakeCellsInView();
    viewport()->update();
    if (mode_ != kFolderMode) return;
    // On refusal the new arrangement stays on screen but is not stored.
    if (!records_.KeepFolderCurrent()) return ShowTagged("TVAT:01");
    StoreAnchors(moved);
}

void CThumbnailPane::RecalcScrollExtent(bool resetScroll, bool reportCount) {
    UpdateScrollBars(resetScroll, pane_layout::ContentEnd(ContentAnchors(), Extents()),
                     reportCount);
}

void CThumbnailPane::UpdateScrollBars(bool resetScroll, QPoint contentEnd, bool reportCount) {
    const pane_layout::ScrollBars bars = pane_layout::LayoutScrollBars(
        contentEnd, FullArea(), BarSizes(), ScrollOrigin(), resetScroll);
    setHorizontalScrollBarPolicy(bars.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(bars.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Each range is set before its value, since a scroll bar clamps the value to its range: moving
    // to 500 under an old maximum of 300 would stop at 300.
    horizontalScrollBar()->setRange(0, bars.maximum.x());
    horizontalScrollBar()->setPageStep(bars.page.width());
    horizontalScrollBar()->setValue(bars.origin.x());
    verticalScrollBar()->setRange(0, bars.maximum.y());
    verticalScrollBar()->setPageStep(bars.page.height());
    verticalScrollBar()->setValue(bars.origin.y());
    MakeCellsInView();
    if (mode_ == kFolderMode && reportCount) emit countReported(CellCount());
}

// Qt signals an action after it has moved the slider position but before the value follows. So
// value() is still the old place here, and setting the slider position replaces Qt's step with the
// pane's own.
void CThumbnailPane::ScrollBar(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const std::optional<pane_layout::ScrollCode> code = CodeOfAction(action);
    if (!code) return;
    const std::optional<int> position = pane_layout::ScrollPositionFor(
        *code, bar->value(), bar->maximum(), bar->pageStep(), bar->sliderPosition());
    if (position) bar->setSliderPosition(*position);
}

void CThumbnailPane::wheelEvent(QWheelEvent* event) {
    event->accept();
    const QPoint angle = event->angleDelta();
    // Vertical turning counts first; the horizontal angle is used only when there is none.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    QScrollBar* bar = nullptr;
    // The wheel drives the vertical bar if it can scroll and otherwise the horizontal one, so a
    // pane that only scrolls sideways can be wheeled too.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn && verticalScrollBar()->maximum() > 0) {
        bar = verticalScrollBar();
    } else if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
               horizontalScrollBar()->maximum() > 0) {
        bar = horizontalScrollBar();
    }
    if (bar == nullptr || delta == 0) return;
    const pane_layout::WheelScroll wheel = pane_layout::WheelScrollFor(delta);
    const std::optional<int> position = pane_layout::ScrollPositionFor(
        wheel.code, bar->value(), bar->maximum(), bar->pageStep(), wheel.amount);
    // Setting the value directly triggers no slider action, so this does not pass through
    // ScrollBar.
    if (position) bar->setValue(*position);
}

void CThumbnailPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const LockedUpdates locked(*this);
    // With auto sort the cells flow anew into the new width; without it they keep their places and
    // only the scroll bars are refitted.
    if (autoSort_) {
        ArrangeThumbnails(kVisualOrder, false, false);
    } else {
        RecalcScrollExtent(false, false);
    }
}

// Gives places to the slots that have none yet and leaves the placed ones alone.
void CThumbnailPane::PositionNewItems() {
    if (mode_ != kFolderMode) return;
    std::optional<int> placedBottom;
    std::vector<int> unplaced;
    std::vector<QSize> extents;
    for (int i = 0; i < CellCount(); ++i) {
        const ThumbnailSlot& slot = *slots_[static_cast<std::size_t>(i)];
        const QSize extent = slot.Extent();
        if (slot.IsPlaced()) {
            const int bottom = slot.Anchor().y() + extent.height();
            // Finds the lowest bottom edge of the placed cells: anchor 300 with height 150 gives
            // 450, and a later 200 with 180, making 380, leaves it at 450. It stays empty when
            // nothing is placed, which differs from a bottom of 0.
            placedBottom = std::max(placedBottom.value_or(bottom), bottom);
        } else {
            unplaced.push_back(i);
            extents.push_back(extent);
        }
    }
    if (unplaced.empty()) return;
    // Room for a vertical bar is left out from the start, so new cells still fit in the width if
    // one appears.
    const int width = FullArea().width() - BarSizes().width();
    const std::vector<QPoint> anchors = pane_layout::PlaceNewCells(extents, placedBottom, width);
    {
        const LockedUpdates locked(*this);
        for (std::size_t k = 0; k < unplaced.size(); ++k)
            slots_[static_cast<std::size_t>(unplaced[k])]->MoveTo(anchors[k]);
        if (!records_.KeepFolderCurrent()) {
            ShowTagged("TVNIP:01");
        } else {
            // Slots are marked as placed only once the folder is current; after a refusal they
            // still count as new, and the next call places them again.
            for (const int i : unplaced)
                slots_[static_cast<std::size_t>(i)]->SetPlaced(true);
            StoreAnchors(unplaced);
        }
    }
    MakeCellsInView();
    viewport()->update();
}

// Callers make the folder current first. Documents and single items are stored by separate calls,
// and a failure of one is shown without holding back the other.
void CThumbnailPane::StoreAnchors(const std::vector<int>& indices) {
    std::vector<ItemInfo> items;
    std::vector<StackInfo> stacks;
    for (const int i : indices) {
        const ThumbnailSlot& slot = *slots_[static_cast<std::size_t>(i)];
        const QPoint anchor = slot.Anchor();
        if (slot.IsDocument()) {
            stacks.push_back(
                {.StackNo = slot.Key().Number, .StackPosX = anchor.x(), .StackPosY = anchor.y()});
        } else {
            items.push_back({.ItemNo = slot.Key().Number,
                             .SingleItemPosX = anchor.x(),
                             .SingleItemPosY = anchor.y()});
        }
    }
    if (!items.empty()) {
        if (auto text = records_.FailureText(records_.StoreItemPositions(items)))
            platform::Warn(*text);
    }
    if (!stacks.empty()) {
        if (auto text = records_.FailureText(records_.StoreStackPositions(stacks))) {
            platform::Warn(*text);
        }
    }
}

// Brings slots and holder entries into a new order together. False means only that the folder
// could not be made current; an unknown code, or a holder whose size differs from the slots,
// leaves the order alone and gives true.
bool CThumbnailPane::SortCells(int sortCode) {
    const int count = CellCount();
    if (count <= 1) return true;
    if (mode_ == kFolderMode && !records_.KeepFolderCurrent()) {
        ShowTagged("TVSL:01");
        return false;
    }
    ItemHolder& holder = records_.Holder();
    if (holder.GetSize() != count) return true;
    std::vector<int> order;
    if (sortCode == kVisualOrder) {
        order = pane_layout::VisualOrder(ContentAnchors());
    } else if (const std::optional<std::int32_t> mask = SortMaskOf(sortCode)) {
        if (mode_ == kFolderMode) {
            std::vector<ObjectKey> sorted;
            // A failure is shown but does not end the sort; the order is then worked out from the
            // keys received so far.
            if (auto text = records_.FailureText(records_.SortedKeys(*mask, sorted))) {
                platform::Warn(*text);
            }
            std::vector<ObjectKey> present;
            for (int i = 0; i < count; ++i)
                present.push_back(holder.GetAt(i).Key());
            // The records sort by key, so their list has to be turned into indices of the entries
            // present here.
            order = pane_layout::OrderOfKeys(present, sorted);
        } else {
            order = HitOrder(holder, sortCode);
        }
    } else {
        return true;
    }
    // order[i] is the old index of the slot that goes to place i: {2, 0, 1} puts the third slot
    // first. It must name each index exactly once, as a repeated one would move from an emptied
    // pointer and a left-out one would lose its slot.
    std::vector<std::unique_ptr<ThumbnailSlot>> sorted;
    for (const int i : order)
        sorted.push_back(std::move(slots_[static_cast<std::size_t>(i)]));
    slots_ = std::move(sorted);
    // The holder takes the same order and the slots are renumbered after it; otherwise a slot
    // would show one document and act on another.
    holder.Reorder(order);
    for (int i = 0; i < count; ++i)
        slots_[static_cast<std::size_t>(i)]->SetIndex(i);
    return true;
}

void CThumbnailPane::ShowTagged(const char* tag) {
    platform::Warn(std::string("パスが不正です。(") + tag + ")");
}

void CThumbnailPane::SetCaptionFontSize(int tenthsOfPoint) {
    normalFont_ = QFont(pane_art::kJapaneseFamily);
    // The size comes in tenths of a point, so 95 gives 9.5 points.
    normalFont_.setPointSizeF(tenthsOfPoint / 10.0);
    underlinedFont_ = normalFont_;
    underlinedFont_.setUnderline(true);
    boldFont_ = normalFont_;
    boldFont_.setWeight(QFont::Bold);
    // One line step serves both fonts, so it is taken from the taller of them.
    const int textHeight =
        std::max(QFontMetrics(normalFont_).height(), QFontMetrics(boldFont_).height());
    lineStep_ = cell_layout::CaptionLineStep(textHeight + 2);
    if (slots_.empty()) return;
    {
        const LockedUpdates locked(*this);
        const MovingSlots moving(moving_);
        // New fonts change the height of the captions and with it the extents, so the slots are
        // refitted before the arrangement below measures them.
        for (const std::unique_ptr<ThumbnailSlot>& slot : slots_)
            slot->RefitCaptions();
    }
    if (autoSort_) {
        ArrangeThumbnails(kVisualOrder, false, false);
    } else {
        RecalcScrollExtent(false, false);
    }
    viewport()->update();
}

QColor CThumbnailPane::BackColor() const {
    return QColor(imaging::RgbFromColorRef(
        static_cast<imaging::ColorRef>(records_.Settings().KankyoColorBackColor)));
}

QColor CThumbnailPane::ItemColor() const {
    const int colour = records_.Settings().KankyoColorItemColor;
    // -1 means that no colour is set, and the palette's button colour is used.
    if (colour == -1) return palette().color(QPalette::Button);
    return QColor(imaging::RgbFromColorRef(static_cast<imaging::ColorRef>(colour)));
}

void CThumbnailPane::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), BackColor());
}

// The message is queued so that no box opens in the middle of a paint. The flag comes down only
// after the box has been dealt with, so failures reported until then are dropped instead of piling
// up boxes.
void CThumbnailPane::ReportFailure(const std::optional<std::string>& text) {
    if (!text || reportPending_) return;
    reportPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, shown = *text] {
            platform::Warn(shown);
            reportPending_ = false;
        },
        Qt::QueuedConnection);
}

// However many waiting cells ask, the folder is made current once, and then each made cell is
// told. After a refusal, requests are ignored until ClearCells; otherwise every repaint would try
// again.
void CThumbnailPane::SelectFolderLater() {
    if (selectPending_ || selectRefused_) return;
    selectPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            selectPending_ = false;
            if (!KeepFolderCurrentAfterPaint()) return;
            for (const std::unique_ptr<ThumbnailSlot>& slot : slots_)
                if (CThumbnailCell* cell = slot->Cell()) cell->FolderBecameCurrent();
        },
        Qt::QueuedConnection);
}

bool CThumbnailPane::KeepFolderCurrentAfterPaint() {
    if (selectRefused_) return false;
    if (records_.KeepFolderCurrent()) return true;
    selectRefused_ = true;
    return false;
}

bool CThumbnailPane::event(QEvent* event) {
    if (const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event)) {
        return OnPrivateMessage(*message);
    }
    return QAbstractScrollArea::event(event);
}

// Messages are posted, so entries may have been sorted or removed before one arrives. The index
// must still be in range and, if the message carries a key, the entry there must still have that
// key.
bool CThumbnailPane::IndexStillNames(const platform::PrivateMessageEvent& message) const {
    const auto index = static_cast<int>(message.wParam());
    ItemHolder& holder = records_.Holder();
    if (!holder.IsValidIndex(index) || index >= CellCount()) return false;
    return !message.key() || ToMessageKey(holder.GetAt(index).Key()) == *message.key();
}

void CThumbnailPane::OnPageOrder(int index) {
    if (mode_ != kFolderMode) return;
    // Busy is set around the host's work, and requests that were held back meanwhile are drained
    // at the end.
    host_.SetBusy();
    host_.ReorderStackPages(index);
    host_.DrainPendingRequests();
}

void CThumbnailPane::OnProperties(int index) {
    const bool folderMode = mode_ == kFolderMode;
    if (folderMode) {
        // A refusal returns before busy is set, so there is nothing to drain on that path.
        if (!records_.KeepFolderCurrent()) return ShowTagged("TVOTP:01");
        host_.SetBusy();
    }
    ItemEntry& entry = records_.Holder().GetAt(index);
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    if (entry.Kind == ObjectKey::kStack)
        document_properties::EditStackProperties(records_, entry, this, today);
    else
        document_properties::EditItemProperties(records_, entry, this, today);
    if (folderMode) host_.DrainPendingRequests();
}

// Works on the selection at the time the message arrives, so there is no index to check.
void CThumbnailPane::OnExport() {
    if (mode_ == kFolderMode) {
        if (!records_.KeepFolderCurrent()) return ShowTagged("TVOTE:01");
        host_.SetBusy();
    }
    ExportEntries(this, records_, host_, SelectedEntries());
    if (mode_ == kFolderMode) host_.DrainPendingRequests();
}

void CThumbnailPane::OnRename(int index) {
    if (records_.Holder().GetAt(index).Key().Kind == ObjectKey::kStack)
        return host_.RenameDocumentTitle(index);
    // Asking through Cell makes the windows of a slot that has none, since the editor opens over a
    // caption line.
    if (CThumbnailCell* cell = Cell(index)) cell->BeginTitleEdit(CThumbnailTextLine::kPageTitle);
}

bool CThumbnailPane::OnPrivateMessage(const platform::PrivateMessageEvent& message) {
    switch (message.message()) {
        case WM_THUMB_PAGE_ORDER:
            if (IndexStillNames(message)) OnPageOrder(static_cast<int>(message.wParam()));
            return true;
        case WM_THUMB_PROPERTIES:
            if (IndexStillNames(message)) OnProperties(static_cast<int>(message.wParam()));
            return true;
        case WM_THUMB_EXPORT:
            OnExport();
            return true;
        case WM_THUMB_RENAME:
            if (IndexStillNames(message)) OnRename(static_cast<int>(message.wParam()));
            return true;
        case WM_THUMB_HOVER:
            // -1 says the pointer is over no cell and has no entry to be checked against, so it
            // goes straight to the host.
            if (mode_ == kFolderMode && (message.wParam() == -1 || IndexStillNames(message))) {
                host_.UpdateImageStatus(static_cast<int>(message.wParam()));
            }
            return true;
        case WM_THUMB_SELECT_ALL:
            OnSelectAll();
            return true;
        case WM_COMMAND:
            OnPaneCommand(static_cast<int>(message.wParam()));
            return true;
        default:
            return OnCommandMessage(message);
    }
}
