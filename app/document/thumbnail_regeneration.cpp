/*
 * Walks the chosen documents page by page and has the document object remake the thumbnail of each
 * page that passes IsPrintedDocument. Run picks the stack or the single-item routine by the key's
 * kind, and both go through RegeneratePage, which shows the progress before the work starts. Their
 * result keeps two facts apart, whether a thumbnail was made and whether the walk goes on, so a
 * stack cancelled halfway can still be reported as changed.
 */
#include "app/document/thumbnail_regeneration.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/document/fb3_doc.h"
#include "app/document/regeneration_progress.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "store/item_entry.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr std::int32_t kPrintedLevel = 2;
constexpr const char* kPrintedExtensions[] = {"PDF", "DOC", "XLS", "XLB"};

}  // namespace

bool IsPrintedDocument(const ItemInfo& item) {
    return item.ImageLevel == kPrintedLevel &&
           std::any_of(std::begin(kPrintedExtensions), std::end(kPrintedExtensions),
                       [&](const char* extension) {
                           return platform::EqualsIgnoreAsciiCase(item.ItemExt, extension);
                       });
}

ThumbnailRegeneration::ThumbnailRegeneration(CFB3Doc& document, std::string folder,
                                             RegenerationProgress& progress, PrinterCapture capture)
    : document_(document),
      folder_(std::move(folder)),
      progress_(progress),
      capture_(std::move(capture)) {}

bool ThumbnailRegeneration::Run(const std::vector<ObjectKey>& documents,
                                const std::function<void(const ObjectKey&)>& regenerated) {
    const int count = static_cast<int>(documents.size());
    for (int done = 0; done < count; ++done) {
        if (progress_.CheckCancel()) return true;
        // Refers into `documents`, so the callback below must not alter that vector.
        const ObjectKey& key = documents[static_cast<std::size_t>(done)];
        // Counts the documents finished before this one: with four, the bar shows 0, 25, 50 and
        // 75. It stands still during the pages of one stack.
        const int percent = 100 * done / count;
        const DocumentResult result = key.Kind == ObjectKey::kStack
                                          ? RegenerateStack(key.Number, percent)
                                          : RegenerateItem(key.Number, percent);
        if (result.walk == Walk::Failed) return false;
        // Comes before the test for a cancel, so that a stack whose first pages were redone is
        // reported before the walk ends.
        if (result.regenerated) regenerated(key);
        if (result.walk == Walk::Cancelled) return true;
    }
    return true;
}

ThumbnailRegeneration::DocumentResult ThumbnailRegeneration::RegenerateStack(std::int32_t stackNo,
                                                                             int percent) {
    CFolderDB& db = document_.FolderDb();
    StackInfo stack;
    if (ShowFolderDbErrorIfAny(db.GetStackInfo(stackNo, stack))) return {false, Walk::Failed};
    DocumentResult result;
    // Stack2Item takes page numbers from 1, not 0.
    for (std::int32_t p = 1; p <= stack.PageCount; ++p) {
        if (progress_.CheckCancel()) {
            result.walk = Walk::Cancelled;
            break;
        }
        ItemInfo page;
        // A page that cannot be read is told to the user and skipped; unlike an unreadable stack
        // record, it does not end the walk.
        if (ShowFolderDbErrorIfAny(db.Stack2Item(stackNo, p, page))) continue;
        // The call must stand left of the ||: the other way round, the first success would keep
        // the later pages from being processed.
        result.regenerated = RegeneratePage(page, percent) || result.regenerated;
    }
    return result;
}

ThumbnailRegeneration::DocumentResult ThumbnailRegeneration::RegenerateItem(std::int32_t itemNo,
                                                                            int percent) {
    ItemInfo item;
    if (ShowFolderDbErrorIfAny(document_.FolderDb().GetItemInfo(itemNo, item)))
        return {false, Walk::Failed};
    return {RegeneratePage(item, percent), Walk::Goes};
}

bool ThumbnailRegeneration::RegeneratePage(const ItemInfo& page, int percent) {
    progress_.SetText(page.Title + "." + page.ItemExt);
    progress_.SetPos(percent);
    // NotPrinted and Failed both come out as false, so neither makes the document count as
    // regenerated.
    return RegenerateItemThumbnail(page, platform::JoinPath(folder_, ItemFileName(page))) ==
           ItemResult::Made;
}

ThumbnailRegeneration::ItemResult ThumbnailRegeneration::RegenerateItemThumbnail(
    const ItemInfo& item, const std::string& path) {
    if (!IsPrintedDocument(item)) return ItemResult::NotPrinted;
    return document_.MakePrintedThumbnail(item, path, capture_) ? ItemResult::Made
                                                                : ItemResult::Failed;
}
