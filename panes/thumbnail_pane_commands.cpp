// The commands given on the thumbnail pane's documents: opening, deleting,
// taking pages out of a stack, and the commands that the view (folder mode)
// or the search (hit mode) carries out for the pane.
#include <algorithm>

#include "app/core/command_ids.h"
#include "panes/document_deletion.h"
#include "panes/document_opening.h"
#include "panes/locked_updates.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"
#include "panes/thumbnail_slot.h"
#include "platform/ole_date.h"
#include "platform/private_messages.h"
#include "platform/wait_cursor.h"
#include "store/item_holder.h"

namespace {

// The search's actions on a hit.
constexpr int kHitOpen = 1;
constexpr int kHitShowInViewer = 2;
constexpr int kHitShowFolder = 3;

// Where a page taken out of a stack goes, `step` steps from the stack's
// anchor: one pixel right a step when the pane arranges its cells (the
// arrangement then puts the page right after the stack), else 20 pixels
// right and down.
QPoint ReleasedPageAnchor(const StackInfo& stack, int step, bool autoSort) {
    // With the stack at (100, 50), step 2 gives (102, 50) when the pane arranges its cells and
    // (140, 90) when it does not. Step 0 is the stack's own place in both cases.
    if (autoSort) return {stack.StackPosX + step, stack.StackPosY};
    return {stack.StackPosX + 20 * step, stack.StackPosY + 20 * step};
}

void PlaceAt(ItemInfo& page, QPoint anchor) {
    page.SingleItemPosX = anchor.x();
    page.SingleItemPosY = anchor.y();
}

}  // namespace

// Commands about one entry carry its index in wParam and run only if IndexStillNames accepts the
// message. A refused message still returns true: it was this pane's to handle, and false is kept
// for messages that are no thumbnail command.
bool CThumbnailPane::OnCommandMessage(const platform::PrivateMessageEvent& message) {
    const auto index = static_cast<int>(message.wParam());
    switch (message.message()) {
        case WM_THUMB_OPEN:
            if (IndexStillNames(message)) OnOpenItem(index);
            return true;
        case WM_THUMB_DELETE:
            OnDeleteItems();
            return true;
        case WM_THUMB_UNSTACK_PAGE:
            if (IndexStillNames(message)) OnUnstackPage(index);
            return true;
        case WM_THUMB_UNSTACK_ALL:
            if (IndexStillNames(message)) OnUnstackAll(index);
            return true;
        case WM_THUMB_DUPLICATE:
        case WM_THUMB_DUPLICATE_ALL:
            OnDuplicate();
            return true;
        case WM_THUMB_DUPLICATE_PAGE:
            if (IndexStillNames(message)) OnDuplicatePage(index);
            return true;
        case WM_THUMB_MAKE_STACK:
            OnMakeStack();
            return true;
        // Here wParam holds a rotation command, not an entry index, so IndexStillNames must not be
        // asked about it.
        case WM_THUMB_ROTATE:
            OnRotate(index);
            return true;
        case WM_THUMB_SHOW_IN_VIEWER:
            if (IndexStillNames(message)) OnShowInViewer(index);
            return true;
        case WM_THUMB_SHOW_FOLDER:
            if (IndexStillNames(message)) OnShowFolder(index);
            return true;
        default:
            return false;
    }
}

// In folder mode the opening is handed on whole. For a hit the record is read first, and a failed
// read is shown and stops the command; the facts read are not used further.
void CThumbnailPane::OnOpenItem(int index) {
    if (mode_ == kFolderMode) return document_opening::OpenDocument(records_, host_, index);
    StackInfo stack;
    ItemInfo item;
    if (records_.ShowFailure(records_.GetObjectInfo(records_.Holder().GetAt(index), stack, item)))
        return;
    host_.OpenHit(index, kHitOpen);
}

// The wait cursor comes after the question: over the question it would
// stand for the whole program, the message box too.
void CThumbnailPane::OnDeleteItems() {
    const std::vector<int> selected = SelectedEntries();
    // An empty answer ends the command before anything has changed; otherwise the value says
    // whether the deletion is permanent.
    const std::optional<bool> permanent = document_deletion::AskDeletion(!selected.empty());
    if (!permanent) return;
    const WaitCursor wait;
    if (mode_ == kFolderMode && !records_.KeepFolderCurrent()) return ShowTagged("TVDT:01");
    std::vector<std::string> refused;
    int removed = 0;
    {
        const LockedUpdates locked(*this);
        // Removing an entry moves those behind it down by one, so the loop runs from the back.
        // With 2, 5 and 7 selected, 7 goes first and 2 and 5 still name the right entries. This
        // relies on SelectedEntries listing the indices in ascending order.
        for (auto i = selected.rbegin(); i != selected.rend(); ++i)
            if (DeleteElement(*i, *permanent, refused)) ++removed;
        // DeleteElement leaves the slots' own indices as they were, so they are set once here,
        // after the last removal.
        RenumberSlots();
    }
    if (mode_ == kHitMode) host_.HitsRemoved(removed);
    // The status bar may show the facts of a document just removed.
    if (mode_ == kFolderMode && removed > 0) host_.UpdateImageStatus(-1);
    ReflowAfterCommand();
    document_deletion::ReportRefusedFiles(refused);
}

// The record is deleted first; a document that could not be deleted keeps its cell and its entry.
// Cell and entry go together because slots and holder entries share one index. The caller has to
// renumber the slots afterwards and report what was gathered in `refused`.
bool CThumbnailPane::DeleteElement(int index, bool permanent, std::vector<std::string>& refused) {
    ItemHolder& holder = records_.Holder();
    if (document_deletion::DeleteDocument(records_, holder.GetAt(index), permanent, refused) !=
        document_deletion::Deletion::Deleted)
        return false;
    RemoveCell(index);
    holder.RemoveAt(index);
    return true;
}

// Takes the page out in the records first, then adds a cell for it and refreshes the cell of the
// stack that remains. Entries that are not stacks are passed over silently.
void CThumbnailPane::OnUnstackPage(int index) {
    if (mode_ != kFolderMode) return;
    const WaitCursor wait;
    if (!records_.KeepFolderCurrent()) return ShowTagged("TVOTU1:01");
    ItemEntry& entry = records_.Holder().GetAt(index);
    if (entry.Kind != ObjectKey::kStack) return;
    StackInfo stack;
    ItemInfo page;
    if (records_.ShowFailure(records_.GetObjectInfo(entry, stack, page))) return;
    // Taking a page out of a two-page stack would leave a stack of one, so the whole stack is
    // dissolved. With three pages the stack stays and keeps two.
    if (stack.PageCount <= 2) return DissolveStack(index);
    std::vector<ThumbnailSlot*> released;
    {
        const LockedUpdates locked(*this);
        UnstackResult result;
        // A failure here returns before any cell or entry was touched. The later failures are
        // shown but do not stop the work, since the page has by then left the stack and needs a
        // cell of its own.
        if (records_.ShowFailure(records_.Unstack1(entry, result))) return;
        const std::int32_t today = platform::OleDate::Now().ToYmd();
        stack.LastModifiedDate = today;
        stack.LastAccessedDate = today;
        records_.ShowFailure(records_.SetStackInfo(
            entry, stack, fieldmask::kStackLastModifiedDate | fieldmask::kStackLastAccessedDate));
        // The place is put into `page` before it is both stored and handed to AddReleasedPage, so
        // that the record and the new cell agree. A stack at (100, 50) releases its page to (101,
        // 50) or (120, 70).
        PlaceAt(page, ReleasedPageAnchor(stack, 1, autoSort_));
        records_.ShowFailure(
            records_.SetItemInfo(ItemEntry::ForItem(page), page, fieldmask::kItemPosition));
        bool measure = true;
        released.push_back(&AddReleasedPage(page, measure));
        // Read again because `stack` still holds the facts from before the page left. If this read
        // fails, the stack's cell keeps its former size and binding.
        StackInfo rest;
        if (!records_.ShowFailure(records_.GetStackInfo(entry, rest))) {
            std::int32_t width = 0;
            std::int32_t height = 0;
            records_.StackThumbSize(rest, width, height);
            entry.ThumbSizeX = std::max(width, ItemEntry::kMinThumbSide);
            entry.ThumbSizeY = std::max(height, ItemEntry::kMinThumbSide);
            RebindCell(index, rest);
        }
        DeselectAll();
        released.front()->SetSelected(true);
    }
    // Cells are raised after the reflow, outside the block that holds the updates. The slot
    // pointers stay good although slots were added, as the pane holds each slot by unique_ptr.
    ReflowAfterCommand();
    RaiseCells(released);
}

// The page the stack showed goes one step from the anchor, the others onto the anchor itself. For
// two pages with page 2 shown and a stack at (100, 50), without arranging, page 1 lands on (100,
// 50) and page 2 on (120, 70).
void CThumbnailPane::DissolveStack(int index) {
    std::vector<ThumbnailSlot*> bottomToTop;
    {
        const LockedUpdates locked(*this);
        const std::optional<ReleasedPages> released = ReleaseAllPages(
            index, "TVOTU2:01", [](int pageNo, int shown) { return pageNo == shown ? 1 : 0; });
        if (!released) return;
        DeselectAll();
        ThumbnailSlot* shown = released->pageSlots[released->shown];
        shown->SetSelected(true);
        for (ThumbnailSlot* slot : released->pageSlots)
            if (slot != shown) bottomToTop.push_back(slot);
        // The shown page comes last in the list, so RaiseCells leaves it on top of the others.
        bottomToTop.push_back(shown);
    }
    ReflowAfterCommand();
    RaiseCells(bottomToTop);
}

// Page p goes p - 1 steps from the anchor: without arranging, three pages of a stack at (100, 50)
// land on (100, 50), (120, 70) and (140, 90). All of them end up selected.
void CThumbnailPane::OnUnstackAll(int index) {
    if (mode_ != kFolderMode) return;
    const WaitCursor wait;
    std::vector<ThumbnailSlot*> bottomToTop;
    {
        const LockedUpdates locked(*this);
        const std::optional<ReleasedPages> released =
            ReleaseAllPages(index, "TVOTUA:01", [](int pageNo, int) { return pageNo - 1; });
        if (!released) return;
        DeselectAll();
        // The reversed order raises page 1 last, which leaves it on top of the cascade.
        bottomToTop.assign(released->pageSlots.rbegin(), released->pageSlots.rend());
        for (ThumbnailSlot* slot : bottomToTop)
            slot->SetSelected(true);
    }
    ReflowAfterCommand();
    RaiseCells(bottomToTop);
}

// The stack is dissolved first: the pane changes only once its records
// did.
std::optional<CThumbnailPane::ReleasedPages> CThumbnailPane::ReleaseAllPages(
    int index, const char* tag, const std::function<int(int, int)>& placeStep) {
    if (!records_.KeepFolderCurrent()) {
        ShowTagged(tag);
        return std::nullopt;
    }
    ItemHolder& holder = records_.Holder();
    const ItemEntry& entry = holder.GetAt(index);
    if (entry.Kind != ObjectKey::kStack) return std::nullopt;
    StackInfo stack;
    std::vector<ItemInfo> pages;
    // The order matters: the stack's facts and pages are read while the stack still exists, and
    // UnstackAll runs only if both reads succeeded and there is at least one page.
    if (records_.ShowFailure(records_.GetStackInfo(entry, stack)) ||
        records_.ShowFailure(records_.GetPages(entry, pages)) || pages.empty() ||
        records_.ShowFailure(records_.UnstackAll(entry))) {
        return std::nullopt;
    }
    const int count = static_cast<int>(pages.size());
    // A current page number outside 1 to `count` falls back to page 1, so `shown` can index the
    // pages without a further check. With three pages, 0 and 4 both give 1.
    const int shown = stack.CurPageNo >= 1 && stack.CurPageNo <= count ? stack.CurPageNo : 1;
    for (int p = 1; p <= count; ++p) {
        PlaceAt(pages[static_cast<std::size_t>(p - 1)],
                ReleasedPageAnchor(stack, placeStep(p, shown), autoSort_));
    }
    // A failure to store the places is shown, but the cells are still exchanged: the stack is
    // already gone from the records.
    records_.ShowFailure(records_.StoreItemPositions(pages));
    // `entry` refers to the holder's element and must not be used once that element is removed.
    RemoveCell(index);
    holder.RemoveAt(index);
    RenumberSlots();
    ReleasedPages released{.shown = static_cast<std::size_t>(shown - 1)};
    bool measure = true;
    for (const ItemInfo& page : pages)
        released.pageSlots.push_back(&AddReleasedPage(page, measure));
    return released;
}

// Appends the page's entry to the holder and then a cell for it. `measure` is shared by the calls
// of one command: once ItemThumbSize returns false, later pages are not measured, and sizes left
// at 0 are raised to kMinThumbSide.
ThumbnailSlot& CThumbnailPane::AddReleasedPage(const ItemInfo& page, bool& measure) {
    ItemEntry entry = ItemEntry::ForItem(page);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (measure) measure = records_.ItemThumbSize(page, width, height);
    entry.ThumbSizeX = std::max(width, ItemEntry::kMinThumbSide);
    entry.ThumbSizeY = std::max(height, ItemEntry::kMinThumbSide);
    ItemHolder& holder = records_.Holder();
    // The entry has to be in the holder before AddCell, which is given its index as the last one.
    holder.Add(std::move(entry));
    const int index =
        AddCell(holder.GetSize() - 1, nullptr, &page, nullptr, holder.GetPath(), false);
    return *slots_[static_cast<std::size_t>(index)];
}

// Restores the rule that a slot's index is its position in the list; needed after removals.
void CThumbnailPane::RenumberSlots() {
    for (int i = 0; i < CellCount(); ++i)
        slots_[static_cast<std::size_t>(i)]->SetIndex(i);
}

// Each cell is raised above those before it, so the last one ends on top. Slots without a cell are
// skipped.
void CThumbnailPane::RaiseCells(const std::vector<ThumbnailSlot*>& bottomToTop) {
    for (ThumbnailSlot* slot : bottomToTop)
        if (CThumbnailCell* cell = slot->Cell()) cell->BringToTop();
}

// With auto sort the cells are arranged anew; without it they stay where they are and just the
// scroll range is worked out again.
void CThumbnailPane::ReflowAfterCommand() {
    if (autoSort_) {
        ArrangeThumbnails(kVisualOrder, false, true);
    } else {
        RecalcScrollExtent(false, true);
    }
    viewport()->update();
}

void CThumbnailPane::OnDuplicate() {
    if (mode_ == kFolderMode) host_.PostCommandToView(kCmdDuplicate);
}

void CThumbnailPane::OnMakeStack() {
    if (mode_ == kFolderMode) host_.PostCommandToView(kCmdMakeStack);
}

// `command` is the view's rotation command the cell menu chose.
void CThumbnailPane::OnRotate(int command) {
    if (mode_ == kFolderMode) host_.PostCommandToView(command);
}

// The host is told whether the pane arranges its cells, since that setting is the pane's own
// state.
void CThumbnailPane::OnDuplicatePage(int index) {
    if (mode_ == kFolderMode) host_.DuplicatePage(index, autoSort_);
}

void CThumbnailPane::OnShowInViewer(int index) {
    if (mode_ == kHitMode) host_.OpenHit(index, kHitShowInViewer);
}

void CThumbnailPane::OnShowFolder(int index) {
    if (mode_ == kHitMode) host_.OpenHit(index, kHitShowFolder);
}
