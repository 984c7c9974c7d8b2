/*
 * Answers a thumbnail pane's reads and writes from one document's current folder. Requests go on
 * to the document or to its folder database, which is asked for anew at each call, so nothing is
 * cached here and a change of folder takes effect at once. Methods take the pane's entry even
 * where it goes unused: its Kind and Number pick the stack or item only where the entry itself is
 * meant, while pages are named by their own item number. Database result codes go back to the
 * pane, and FailureText turns a failed one into text.
 */
#include "app/folder_thumbnail_records.h"

#include "app/document/fb3_doc.h"
#include "app/document/stack_pages.h"
#include "platform/imaging/imaging_control.h"
#include "store/page_title_update.h"
#include "store/result_codes.h"

ItemHolder& FolderThumbnailRecords::Holder() {
    return document_.Holder();
}

const SettingsBlock& FolderThumbnailRecords::Settings() const {
    return document_.Settings();
}

// Only asks; unlike KeepFolderCurrent it does not select the folder when another one is current.
bool FolderThumbnailRecords::CanReadNow() const {
    return document_.IsFolderCurrent(document_.Holder().GetPath());
}

bool FolderThumbnailRecords::KeepFolderCurrent() {
    return document_.SelectFolder(document_.Holder().GetPath(), true);
}

// All entries of this pane lie in the holder's one folder, so the entry makes no difference.
std::string FolderThumbnailRecords::FolderOf(const ItemEntry&) {
    return document_.Holder().GetPath();
}

std::int32_t FolderThumbnailRecords::GetObjectInfo(const ItemEntry& entry, StackInfo& stack,
                                                   ItemInfo& item) {
    return document_.ReadObjectInfo(entry.Key(), stack, item);
}

std::int32_t FolderThumbnailRecords::GetStackInfo(const ItemEntry& entry, StackInfo& stack) {
    return document_.FolderDb().GetStackInfo(entry.Number, stack);
}

std::int32_t FolderThumbnailRecords::Stack2Item(const ItemEntry& entry, std::int32_t pageNo,
                                                ItemInfo& page) {
    return document_.FolderDb().Stack2Item(entry.Number, pageNo, page);
}

// The number alone does not say whether a stack or an item is meant, so Kind chooses the lookup.
std::int32_t FolderThumbnailRecords::GetShownPage(const ItemEntry& entry, ItemInfo& page,
                                                  ThumbInfo& thumb, std::int32_t& hasThumb) {
    CFolderDB& folderDb = document_.FolderDb();
    if (entry.Kind == ObjectKey::kStack) {
        return folderDb.GetThumbInfoFromStackNo(entry.Number, page, thumb, hasThumb);
    }
    return folderDb.GetThumbInfoFromItemNo(entry.Number, page, thumb, hasThumb);
}

std::int32_t FolderThumbnailRecords::GetPages(const ItemEntry& entry,
                                              std::vector<ItemInfo>& pages) {
    return ReadStackPages(document_.FolderDb(), entry.Number, pages);
}

// Asks by the page's item number, since the entry may be a stack whose pages are items of their
// own.
std::int32_t FolderThumbnailRecords::HasAnnBox(const ItemEntry&, std::int32_t itemNo,
                                               std::int32_t& has) {
    return document_.FolderDb().HasAnnBox(itemNo, has);
}

// The mask limits the write to the current page number; the other fields of `stack` are not
// stored, so they may be out of date.
std::int32_t FolderThumbnailRecords::SetCurrentPage(const ItemEntry&, const StackInfo& stack) {
    return document_.FolderDb().SetStackInfo(stack, fieldmask::kCurPageNo);
}

std::int32_t FolderThumbnailRecords::FindStack(const ItemEntry&, std::string_view title,
                                               std::int32_t& found, std::int32_t& stackNo) {
    return document_.FolderDb().FindStack(title, found, stackNo);
}

std::int32_t FolderThumbnailRecords::FindItem(const ItemEntry&, std::string_view title,
                                              std::string_view extension, std::int32_t& found,
                                              std::int32_t& itemNo) {
    return document_.FolderDb().FindItem(title, extension, found, itemNo);
}

std::int32_t FolderThumbnailRecords::SetStackInfo(const ItemEntry&, const StackInfo& stack,
                                                  std::int32_t mask) {
    return document_.FolderDb().SetStackInfo(stack, mask);
}

std::int32_t FolderThumbnailRecords::SetItemInfo(const ItemEntry&, const ItemInfo& item,
                                                 std::int32_t mask) {
    return document_.FolderDb().SetItemInfo(item, mask);
}

std::int32_t FolderThumbnailRecords::GetWord(const ItemEntry&, std::int32_t itemNo,
                                             std::string_view kind, std::string& text) {
    return document_.FolderDb().GetAttribute(itemNo, text, kind);
}

// Creator, keyword and comment have setters of their own; any other kind is stored as a general
// attribute under its name. GetWord reads all kinds through the one attribute call.
std::int32_t FolderThumbnailRecords::SetWord(const ItemEntry&, std::int32_t itemNo,
                                             std::string_view kind, std::string_view text) {
    CFolderDB& folderDb = document_.FolderDb();
    if (kind == attribute::kCreator) return folderDb.SetCreator(itemNo, text);
    if (kind == attribute::kKeyword) return folderDb.SetKeyword(itemNo, text);
    if (kind == attribute::kComment) return folderDb.SetComment(itemNo, text);
    return folderDb.SetAttribute(itemNo, text, kind);
}

imaging::ImagingControl* FolderThumbnailRecords::PrepareImagingControl() {
    return document_.PrepareLeadControl(true);
}

// The code only tells success from failure. The text is the database's last error, so ask right
// after the failed call, before another one can replace it.
std::optional<std::string> FolderThumbnailRecords::FailureText(std::int32_t code) const {
    if (code == fdb::kOk) return std::nullopt;
    return document_.FolderDb().GetLastError().Message;
}

std::int32_t FolderThumbnailRecords::SetItemInfos(const ItemEntry&, std::span<const ItemInfo> items,
                                                  std::int32_t mask) {
    return document_.FolderDb().SetItemInfoArray(items, mask);
}

std::int32_t FolderThumbnailRecords::StoreItemPositions(std::span<const ItemInfo> items) {
    return document_.FolderDb().SetItemInfoArray(items, fieldmask::kItemPosition);
}

std::int32_t FolderThumbnailRecords::StoreStackPositions(std::span<const StackInfo> stacks) {
    return document_.FolderDb().SetStackInfoArray(stacks, fieldmask::kStackPosition);
}

// Walks the database's sort and appends each key to `keys`, which is not cleared first. Keys read
// before a failure stay in it: if the third SortNext fails, two keys have been added and that
// failure is returned.
std::int32_t FolderThumbnailRecords::SortedKeys(std::int32_t sortMask,
                                                std::vector<ObjectKey>& keys) {
    CFolderDB& folderDb = document_.FolderDb();
    const std::int32_t first = folderDb.SortFirst(sortMask);
    if (first != fdb::kOk) return first;
    std::int32_t failure = fdb::kOk;
    for (;;) {
        ObjectKey key;
        std::int32_t end = 0;
        failure = folderDb.SortNext(key, end);
        // The key is dropped when `end` is set, so the call that reports the end adds nothing.
        if (failure != fdb::kOk || end != 0) break;
        keys.push_back(key);
    }
    // A sort that was started is closed by SortPost also after a failed step; the step's failure
    // then outweighs SortPost's own result.
    const std::int32_t posted = folderDb.SortPost();
    return failure != fdb::kOk ? failure : posted;
}

std::int32_t FolderThumbnailRecords::StorePageTitle(const ItemEntry&, const StackInfo* stack,
                                                    const ItemInfo& item) {
    // The leading :: picks the free function; without it the name would find this method itself.
    return ::StorePageTitle(document_.FolderDb(), stack, item);
}

std::int32_t FolderThumbnailRecords::MergeN(StackInfo& stack, std::span<const ObjectKey> keys) {
    return document_.FolderDb().MergeN(stack, keys);
}

std::int32_t FolderThumbnailRecords::TransferTo(const ItemEntry& entry, CFolderDB& destination,
                                                bool move, ObjectKey& key) {
    CFolderDB& source = document_.FolderDb();
    return move ? source.MoveTo(entry.Kind, entry.Number, destination, key)
                : source.DupTo(entry.Kind, entry.Number, destination, key);
}

std::int32_t FolderThumbnailRecords::UnregisterStack(const ItemEntry& entry) {
    return document_.FolderDb().UnregisterStack(entry.Number);
}

// UnregisterItem demands an UnstackResult, but the pane's interface has no place for it here, so
// it is dropped.
std::int32_t FolderThumbnailRecords::UnregisterItem(const ItemEntry& entry) {
    UnstackResult result;
    return document_.FolderDb().UnregisterItem(entry.Number, result);
}

std::int32_t FolderThumbnailRecords::Unstack1(const ItemEntry& entry, UnstackResult& result) {
    return document_.FolderDb().Unstack1(entry.Number, result);
}

std::int32_t FolderThumbnailRecords::UnstackAll(const ItemEntry& entry) {
    return document_.FolderDb().UnstackAll(entry.Number);
}

bool FolderThumbnailRecords::ItemThumbSize(const ItemInfo& item, std::int32_t& width,
                                           std::int32_t& height) {
    return document_.GetItemThumbSize(document_.Holder().GetPath(), item, width, height);
}

bool FolderThumbnailRecords::StackThumbSize(const StackInfo& stack, std::int32_t& width,
                                            std::int32_t& height) {
    return document_.GetStackThumbSize(document_.Holder().GetPath(), stack, width, height);
}

// `thumbnail` is written only when Picture is returned. A missing file is told apart from the
// other failures: a picture that did not load and a lacking control both come back as Failed.
FolderThumbnailRecords::Made FolderThumbnailRecords::MakeThumbnail(const ItemEntry&,
                                                                   const ItemInfo& page,
                                                                   imaging::Image& thumbnail) {
    imaging::ImagingControl* control = nullptr;
    switch (document_.MakeItemThumbnail(document_.Holder().GetPath(), page, control)) {
        case CFB3Doc::ThumbnailMaking::NoFile:
            return Made::FileMissing;
        case CFB3Doc::ThumbnailMaking::NotLoaded:
        case CFB3Doc::ThumbnailMaking::NoControl:
            return Made::Failed;
        case CFB3Doc::ThumbnailMaking::Made:
            break;
    }
    thumbnail = control->image();
    // The picture is taken first, then the control is emptied, so that the document's control does
    // not go on holding it.
    control->SetBitmap({});
    return Made::Picture;
}
