/*
 * Reads and writes the records of search hits, whose entries may lie in different folders. Each
 * database operation passes the entry's FolderNo to the search database, so no folder stays
 * current between calls, and its plain success or failure is turned into a result code by Code().
 * The page walk in GetPages is the one operation that spans several database calls and must be
 * closed again. Members that make sense only for an open folder answer kFolderModeOnly, false or
 * Failed without touching the database.
 */
#include "app/hit_thumbnail_records.h"

#include <string>

#include "search/search_db.h"
#include "store/result_codes.h"

namespace {

// The code a hit-folder operation's failure gives the pane: only its being
// nonzero matters, since hit mode tells no failure.
std::int32_t Code(bool succeeded) {
    return succeeded ? fdb::kOk : fdb::kEngineError;
}

// What the folder-mode members answer.
constexpr std::int32_t kFolderModeOnly = fdb::kWrongState;

}  // namespace

// The sources hold references to the database, the hits and the settings, so those three must
// outlive this object; only the imaging control's function is owned here.
HitThumbnailRecords::HitThumbnailRecords(HitRecordSources sources) : sources_(std::move(sources)) {}

ItemHolder& HitThumbnailRecords::Holder() {
    return sources_.hits;
}

const SettingsBlock& HitThumbnailRecords::Settings() const {
    return sources_.settings;
}

bool HitThumbnailRecords::CanReadNow() const {
    return !sources_.db.Enumerating();
}

bool HitThumbnailRecords::KeepFolderCurrent() {
    return true;
}

// The path alone carries the outcome, so the call's result is dropped on purpose.
std::string HitThumbnailRecords::FolderOf(const ItemEntry& entry) {
    // Empty when the search no longer knows the folder.
    std::string path;
    (void)sources_.db.GetFolderPath(entry.FolderNo, path);
    return path;
}

// An entry is either a single item or a stack, and the caller gets both records either way.
// Clearing them first means that an item entry leaves `stack` blank and that nothing of a
// previously read cell remains.
std::int32_t HitThumbnailRecords::GetObjectInfo(const ItemEntry& entry, StackInfo& stack,
                                                ItemInfo& item) {
    stack = StackInfo{};
    item = ItemInfo{};
    search::CSearchDB& db = sources_.db;
    if (entry.Kind == ObjectKey::kItem)
        return Code(db.GetItemInfoInFolder(entry.FolderNo, entry.Number, item));
    // The order matters: the first call fills `stack`, and its CurPageNo then picks the page for
    // the second. A stack whose CurPageNo is 3 gives page 3 in `item`. If the stack cannot be
    // read, no page is looked up; if only the page fails, `stack` may be filled although the code
    // is a failure.
    return Code(db.GetStackInfoInFolder(entry.FolderNo, entry.Number, stack) &&
                db.Stack2ItemInFolder(entry.FolderNo, entry.Number, stack.CurPageNo, item));
}

std::int32_t HitThumbnailRecords::GetStackInfo(const ItemEntry& entry, StackInfo& stack) {
    return Code(sources_.db.GetStackInfoInFolder(entry.FolderNo, entry.Number, stack));
}

std::int32_t HitThumbnailRecords::Stack2Item(const ItemEntry& entry, std::int32_t pageNo,
                                             ItemInfo& page) {
    return Code(sources_.db.Stack2ItemInFolder(entry.FolderNo, entry.Number, pageNo, page));
}

std::int32_t HitThumbnailRecords::GetShownPage(const ItemEntry& entry, ItemInfo& page,
                                               ThumbInfo& thumb, std::int32_t& hasThumb) {
    return Code(
        sources_.db.GetShownPageInFolder(entry.FolderNo, entry.Key(), page, thumb, hasThumb));
}

// Walks the stack's pages with a cursor kept in the search database: GetFirstPageInFolder opens
// it, GetNextInfoInFolder steps it and PostInfoInFolder closes it. Pages are appended to `pages`,
// which is not cleared first, and those read before a failure stay there, so callers must check
// the code.
std::int32_t HitThumbnailRecords::GetPages(const ItemEntry& entry, std::vector<ItemInfo>& pages) {
    search::CSearchDB& db = sources_.db;
    // A walk that never opened is not closed, hence the return before PostInfoInFolder.
    if (!db.GetFirstPageInFolder(entry.FolderNo, entry.Number)) return Code(false);
    bool read = true;
    for (;;) {
        // A fresh record each round, since the previous one was moved into `pages`.
        ItemInfo page;
        std::int32_t end = 0;
        read = db.GetNextInfoInFolder(page, end);
        // The end is reported by a call of its own that brings no page, so it is tested before the
        // push: three pages take four calls. At the end `read` is still true, which tells a
        // finished walk from a broken one.
        if (!read || end != 0) break;
        pages.push_back(std::move(page));
    }
    // Closing has its own statement so that it also runs after a failed read; folded into `read &&
    // ...` it would be skipped and the walk left open.
    const bool closed = db.PostInfoInFolder();
    return Code(read && closed);
}

std::int32_t HitThumbnailRecords::HasAnnBox(const ItemEntry& entry, std::int32_t itemNo,
                                            std::int32_t& has) {
    return Code(sources_.db.HasAnnBoxInFolder(entry.FolderNo, itemNo, has));
}

// The mask names the current page number as the only field to write, so the rest of `stack` need
// not be up to date.
std::int32_t HitThumbnailRecords::SetCurrentPage(const ItemEntry& entry, const StackInfo& stack) {
    return Code(sources_.db.SetStackInfoInFolder(entry.FolderNo, stack, fieldmask::kCurPageNo));
}

std::int32_t HitThumbnailRecords::FindStack(const ItemEntry& entry, std::string_view title,
                                            std::int32_t& found, std::int32_t& stackNo) {
    return Code(sources_.db.FindStackInFolder(entry.FolderNo, std::string(title), found, stackNo));
}

std::int32_t HitThumbnailRecords::FindItem(const ItemEntry& entry, std::string_view title,
                                           std::string_view extension, std::int32_t& found,
                                           std::int32_t& itemNo) {
    return Code(sources_.db.FindItemInFolder(entry.FolderNo, std::string(title),
                                             std::string(extension), found, itemNo));
}

std::int32_t HitThumbnailRecords::SetStackInfo(const ItemEntry& entry, const StackInfo& stack,
                                               std::int32_t mask) {
    return Code(sources_.db.SetStackInfoInFolder(entry.FolderNo, stack, mask));
}

std::int32_t HitThumbnailRecords::SetItemInfo(const ItemEntry& entry, const ItemInfo& item,
                                              std::int32_t mask) {
    return Code(sources_.db.SetItemInfoInFolder(entry.FolderNo, item, mask));
}

// All the items are written to the one folder of `entry`, so they must belong to that folder; hits
// of other folders need calls of their own.
std::int32_t HitThumbnailRecords::SetItemInfos(const ItemEntry& entry,
                                               std::span<const ItemInfo> items, std::int32_t mask) {
    return Code(sources_.db.SetItemInfoArrayInFolder(entry.FolderNo, items, mask));
}

// Here `entry` supplies only the folder, and `itemNo` names the item, which lets a page inside a
// stack be read. A kind other than creator, keyword or comment answers kBadArgument and leaves
// `text` untouched.
std::int32_t HitThumbnailRecords::GetWord(const ItemEntry& entry, std::int32_t itemNo,
                                          std::string_view kind, std::string& text) {
    search::CSearchDB& db = sources_.db;
    if (kind == attribute::kCreator)
        return Code(db.GetCreatorInFolder(entry.FolderNo, itemNo, text));
    if (kind == attribute::kKeyword)
        return Code(db.GetKeywordInFolder(entry.FolderNo, itemNo, text));
    if (kind == attribute::kComment)
        return Code(db.GetCommentInFolder(entry.FolderNo, itemNo, text));
    return fdb::kBadArgument;
}

// Takes the same three kinds as GetWord, and an unknown one writes nothing.
std::int32_t HitThumbnailRecords::SetWord(const ItemEntry& entry, std::int32_t itemNo,
                                          std::string_view kind, std::string_view text) {
    search::CSearchDB& db = sources_.db;
    const std::string word(text);
    if (kind == attribute::kCreator)
        return Code(db.SetCreatorInFolder(entry.FolderNo, itemNo, word));
    if (kind == attribute::kKeyword)
        return Code(db.SetKeywordInFolder(entry.FolderNo, itemNo, word));
    if (kind == attribute::kComment)
        return Code(db.SetCommentInFolder(entry.FolderNo, itemNo, word));
    return fdb::kBadArgument;
}

// The function may be unset, and calling an empty std::function throws, so it is tested first; the
// caller must be ready for null.
imaging::ImagingControl* HitThumbnailRecords::PrepareImagingControl() {
    return sources_.imagingControl ? sources_.imagingControl() : nullptr;
}

// No code has a text, which is why Code() can merge all database failures into one value.
std::optional<std::string> HitThumbnailRecords::FailureText(std::int32_t) const {
    return std::nullopt;
}

std::int32_t HitThumbnailRecords::StorePageTitle(const ItemEntry& entry, const StackInfo* stack,
                                                 const ItemInfo& item) {
    return Code(sources_.db.StorePageTitleInFolder(entry.FolderNo, stack, item));
}

std::int32_t HitThumbnailRecords::UnregisterStack(const ItemEntry& entry) {
    return Code(sources_.db.UnregisterStackInFolder(entry.FolderNo, entry.Number));
}

// The database call requires an UnstackResult, but this interface has no way to hand it back, so
// it is dropped.
std::int32_t HitThumbnailRecords::UnregisterItem(const ItemEntry& entry) {
    UnstackResult result;
    return Code(sources_.db.UnregisterItemInFolder(entry.FolderNo, entry.Number, result));
}

// This and the folder-mode members below leave their output arguments as they were, so a caller
// must not read them after the failure code.
std::int32_t HitThumbnailRecords::StoreItemPositions(std::span<const ItemInfo>) {
    return kFolderModeOnly;
}

std::int32_t HitThumbnailRecords::StoreStackPositions(std::span<const StackInfo>) {
    return kFolderModeOnly;
}

std::int32_t HitThumbnailRecords::SortedKeys(std::int32_t, std::vector<ObjectKey>&) {
    return kFolderModeOnly;
}

std::int32_t HitThumbnailRecords::MergeN(StackInfo&, std::span<const ObjectKey>) {
    return kFolderModeOnly;
}

std::int32_t HitThumbnailRecords::TransferTo(const ItemEntry&, CFolderDB&, bool, ObjectKey&) {
    return kFolderModeOnly;
}

std::int32_t HitThumbnailRecords::Unstack1(const ItemEntry&, UnstackResult&) {
    return kFolderModeOnly;
}

std::int32_t HitThumbnailRecords::UnstackAll(const ItemEntry&) {
    return kFolderModeOnly;
}

// False means that width and height were not set.
bool HitThumbnailRecords::ItemThumbSize(const ItemInfo&, std::int32_t&, std::int32_t&) {
    return false;
}

bool HitThumbnailRecords::StackThumbSize(const StackInfo&, std::int32_t&, std::int32_t&) {
    return false;
}

HitThumbnailRecords::Made HitThumbnailRecords::MakeThumbnail(const ItemEntry&, const ItemInfo&,
                                                             imaging::Image&) {
    return Made::Failed;
}
