// CFB3Doc: duplicating an item, the page a stack shows, or a whole stack
// inside the current folder, under the first free copy name.
#include <algorithm>
#include <optional>
#include <vector>

#include "app/core/settings_block.h"
#include "app/document/copy_names.h"
#include "app/document/copy_progress.h"
#include "app/document/document_files.h"
#include "app/document/document_windows.h"
#include "app/document/fb3_doc.h"
#include "app/document/item_duplicator.h"
#include "app/document/registration_limit.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"
#include "store/folder_transaction.h"
#include "store/item_entry.h"
#include "store/show_folder_db_error.h"

namespace {

// A default Position is the origin, which Placed gives back when the copy gets no position of its
// own.
struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The offset is counted from the source's stored position: a source at (40, 60) gives (41, 60) to
// the right, (60, 80) below right, and (0, 0) without a position.
Position Placed(CopyPlacement placement, std::int32_t x, std::int32_t y) {
    switch (placement) {
        case CopyPlacement::NoPosition:
            return {};
        case CopyPlacement::RightOfSource:
            return {x + 1, y};
        case CopyPlacement::BelowRightOfSource:
            return {x + 20, y + 20};
    }
    // A value matching none of the cases falls back to the origin too.
    return {};
}

// `page` counts from 1, so the caller passes its loop index plus one; the total comes from the
// stack's record, not from the pages already copied.
std::string CountText(const StackInfo& stack, std::size_t page) {
    return "文書「 " + stack.StackTitle + " 」：全 " + std::to_string(stack.PageCount) +
           " ファイル中 " + std::to_string(page) + " ファイル目";
}

// Shows the texts and asks whether the user cancelled; never without a
// dialog.
bool Cancelled(CopyProgress* progress, const std::string& name, const std::string& count) {
    if (progress == nullptr) return false;
    progress->SetTexts(name, count);
    return progress->CheckCancel();
}

void SetProgressTexts(CopyProgress* progress, const std::string& name, const std::string& count) {
    if (progress != nullptr) progress->SetTexts(name, count);
}

// The files of the copies of a stack's pages made so far; removed again
// unless kept (their rows go with the transaction's rollback).
class PageCopies {
public:
    PageCopies() = default;
    // Runs on each early return of DuplicateStack once copies exist. Declared after the
    // transaction there, this object is destroyed first, so the files go before the transaction
    // ends.
    ~PageCopies() {
        if (kept_) return;
        for (const ItemDuplicator::Copy& copy : copies_)
            RemoveFilesTellingKept(copy.files);
    }
    // A second instance holding the same list would remove the files again, or remove files the
    // first was told to keep.
    PageCopies(const PageCopies&) = delete;
    PageCopies& operator=(const PageCopies&) = delete;

    void Add(ItemDuplicator::Copy copy) { copies_.push_back(std::move(copy)); }
    void Keep() { kept_ = true; }
    std::size_t Count() const { return copies_.size(); }
    // The keys come in the order of Add, which is the page order of the source stack; the merge is
    // handed them in that order.
    std::vector<ObjectKey> Keys() const {
        std::vector<ObjectKey> keys;
        for (const ItemDuplicator::Copy& copy : copies_)
            keys.push_back({ObjectKey::kItem, copy.item.ItemNo});
        return keys;
    }

private:
    std::vector<ItemDuplicator::Copy> copies_;
    bool kept_ = false;
};

}  // namespace

// Returns true when no copy was made, whether through a failure, a refusal or a cancel, and false
// once the copy is committed. For a stack, only the page at CurPageNo is duplicated, and it
// becomes a single item rather than a new stack.
bool CFB3Doc::DuplicateItem(CopyProgress* progress, int index, CopyPlacement placement,
                            bool addToPane, bool rearrange) {
    if (!holder_.IsValidIndex(index)) return true;
    const ItemEntry source = holder_.GetAt(index);
    const std::string folder = holder_.GetPath();
    if (!SelectFolder(folder, true)) {
        platform::Warn("パスが不正です。(DDI:01)");
        return true;
    }
    ItemInfo item;
    if (source.Kind == ObjectKey::kStack) {
        StackInfo stack;
        if (ShowFolderDbErrorIfAny(folderDb_.GetStackInfo(source.Number, stack)) ||
            ShowFolderDbErrorIfAny(folderDb_.Stack2Item(stack.StackNo, stack.CurPageNo, item)))
            return true;
        // The page is placed relative to where its stack stands, so the stack's position replaces
        // the one in the page's own record before Placed reads it.
        item.SingleItemPosX = stack.StackPosX;
        item.SingleItemPosY = stack.StackPosY;
    } else if (ShowFolderDbErrorIfAny(folderDb_.GetItemInfo(source.Number, item))) {
        return true;
    }
    if (RegistrationLimitReached(folderDb_, 1, Settings().RegistrationLimit) ||
        CheckDiskFreeSpace(folder))
        return true;
    // The only question about cancelling comes before the transaction begins, so there is nothing
    // to undo here.
    if (Cancelled(progress, ItemFileName(item), {})) return true;
    FolderTransaction transaction(folderDb_);
    if (ShowFolderDbErrorIfAny(transaction.Begin())) return true;
    ItemDuplicator duplicator(folderDb_, folder, today_());
    const Position at = Placed(placement, item.SingleItemPosX, item.SingleItemPosY);
    const std::optional<ItemDuplicator::Copy> copy = duplicator.Duplicate(item, at.x, at.y);
    if (!copy) return true;
    // Dropping the transaction takes back rows but not files, so the files already copied have to
    // be removed by hand when the commit fails.
    if (ShowFolderDbErrorIfAny(transaction.Commit())) {
        RemoveFilesTellingKept(copy->files);
        return true;
    }
    // The copy exists from here on, so both remaining returns report false whether or not the pane
    // shows it.
    if (!addToPane) return false;
    ItemEntry entry = ItemEntry::ForItem(copy->item);
    entry.ThumbSizeX = source.ThumbSizeX;
    entry.ThumbSizeY = source.ThumbSizeY;
    // A stack's entry is sized over all its pages; the copy's thumbnail came
    // with its record.
    if (source.Kind == ObjectKey::kStack)
        GetItemThumbSize(folder, copy->item, entry.ThumbSizeX, entry.ThumbSizeY);
    AddEntryToPane(std::move(entry), nullptr, copy->item, rearrange);
    return false;
}

// Copies the pages one by one as single items, then merges them into a new stack, all in one
// transaction. True means failure or cancel, but the two differ: a failure leaves nothing, while a
// cancel keeps the pages finished so far. Cancelling a five-page stack before page 4 leaves a new
// stack of three pages and still returns true.
bool CFB3Doc::DuplicateStack(CopyProgress* progress, int index, CopyPlacement placement,
                             bool addToPane, bool rearrange) {
    if (!holder_.IsValidIndex(index)) return true;
    const ItemEntry source = holder_.GetAt(index);
    if (source.Kind != ObjectKey::kStack) return true;
    const std::string folder = holder_.GetPath();
    if (!SelectFolder(folder, true)) {
        platform::Warn("パスが不正です。(DDS:01)");
        return true;
    }
    StackInfo stack;
    std::vector<ItemInfo> pages;
    if (ShowFolderDbErrorIfAny(folderDb_.GetStackInfo(source.Number, stack)) ||
        !ReadStackPages(stack.StackNo, pages))
        return true;
    // The limit is tested for the whole stack up front, so the loop doesn't have to test it for
    // each page.
    if (RegistrationLimitReached(folderDb_, stack.PageCount, Settings().RegistrationLimit) ||
        CheckDiskFreeSpace(folder))
        return true;
    // One transaction over every row, so that a failure part-way leaves no
    // row behind; the files copied so far are removed by `copies`.
    FolderTransaction transaction(folderDb_);
    if (ShowFolderDbErrorIfAny(transaction.Begin())) return true;
    ItemDuplicator duplicator(folderDb_, folder, today_());
    PageCopies copies;
    bool cancelled = false;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Asked before each page, so a cancel never interrupts a page half copied; the break leads
        // on to the merge and commit instead of returning.
        cancelled = Cancelled(progress, ItemFileName(pages[p]), CountText(stack, p + 1));
        if (cancelled) break;
        // The pages get no position of their own here; the merged stack's position is set in
        // MergeStackCopy.
        std::optional<ItemDuplicator::Copy> copy = duplicator.Duplicate(pages[p], 0, 0);
        if (!copy) return true;
        copies.Add(std::move(*copy));
    }
    std::optional<StackInfo> made;
    // One copied page stays a single item, and `made` stays empty; with none, an empty transaction
    // is committed.
    if (copies.Count() >= 2) {
        SetProgressTexts(progress, stack.StackTitle, "スタック処理中");
        made = MergeStackCopy(stack, copies.Keys(), placement);
        // Returning without Commit or Keep drops the rows and the files of all the pages copied.
        if (!made) return true;
    }
    // Keep must follow a successful commit: called earlier, a failed commit would leave files that
    // no row names.
    if (ShowFolderDbErrorIfAny(transaction.Commit())) return true;
    copies.Keep();
    if (addToPane) {
        SetProgressTexts(progress, {}, "表示更新処理中");
        if (made) {
            ItemInfo shown;
            // The stack is committed by now, so an error is only shown and the entry is added all
            // the same.
            ShowFolderDbErrorIfAny(folderDb_.Stack2Item(made->StackNo, made->CurPageNo, shown));
            ItemEntry entry = ItemEntry::ForStack(*made);
            entry.ThumbSizeX = source.ThumbSizeX;
            entry.ThumbSizeY = source.ThumbSizeY;
            AddEntryToPane(std::move(entry), &*made, shown, rearrange);
        } else if (copies.Count() == 1) {
            // A lone copy has no stack entry to add, so the list is built anew from the folder;
            // with no copies the pane is left as it is.
            MakeListForThumbView(platform::WithTrailingSeparator(folder), false);
        }
    }
    return cancelled;
}

// Works inside the transaction DuplicateStack has open and never commits; an empty result makes
// that caller give up the whole copy. The new record starts as a copy of the source's, then gets
// its own title, position and dates.
std::optional<StackInfo> CFB3Doc::MergeStackCopy(const StackInfo& source,
                                                 const std::vector<ObjectKey>& pages,
                                                 CopyPlacement placement) {
    const CopyName name = ChooseStackCopyName(folderDb_, source.StackTitle);
    if (name.outcome == CopyNameOutcome::TooLong) {
        platform::Warn("複製するにはスタックタイトル名が長すぎます。", {},
                       platform::Raise::MainWindow);
    } else if (name.outcome == CopyNameOutcome::UsedUp) {
        platform::Warn("複製に失敗しました。", {}, platform::Raise::MainWindow);
    }
    if (name.outcome != CopyNameOutcome::Chosen) return std::nullopt;
    StackInfo stack = source;
    stack.StackTitle = name.title;
    const Position at = Placed(placement, source.StackPosX, source.StackPosY);
    stack.StackPosX = at.x;
    stack.StackPosY = at.y;
    stack.LastModifiedDate = today_();
    stack.LastAccessedDate = stack.LastModifiedDate;
    if (ShowFolderDbErrorIfAny(folderDb_.MergeN(stack, pages))) return std::nullopt;
    // After a cancel the copy may have fewer pages than the source. With page 5 shown and three
    // pages copied, the copy shows page 3; with page 2 shown it stays at 2.
    stack.CurPageNo = std::min(source.CurPageNo, static_cast<std::int32_t>(pages.size()));
    // Failing to store the shown page is reported but does not undo the merge.
    ShowFolderDbErrorIfAny(folderDb_.SetStackInfo(stack, fieldmask::kCurPageNo));
    return stack;
}

void CFB3Doc::AddEntryToPane(ItemEntry entry, const StackInfo* stack, const ItemInfo& item,
                             bool rearrange) {
    // Raises each side to the smallest allowed size on its own, so an entry whose size could not
    // be read still gets a usable cell.
    entry.ThumbSizeX = std::max(entry.ThumbSizeX, ItemEntry::kMinThumbSide);
    entry.ThumbSizeY = std::max(entry.ThumbSizeY, ItemEntry::kMinThumbSide);
    // The size is taken before Add, since it is the index the new entry will have and AddToPane
    // needs it.
    const int index = holder_.GetSize();
    holder_.Add(std::move(entry));
    AddToPane(index, stack, item);
    if (rearrange) FinishPane(false);
}
