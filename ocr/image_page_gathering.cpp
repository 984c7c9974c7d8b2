/*
 * Turns a selection of stacks and single items into parallel lists of image pages, once for the
 * current folder and once for search hits. Both gatherers walk the selected entries, open a page
 * cursor for a stack or read one record for an item, and keep only records at the image level.
 * While doing so they note which documents gave pages, and they stamp these together after the
 * walk. Each gatherer serves a single Run, because its lists are moved out at the end.
 */
#include "ocr/image_page_gathering.h"

#include <algorithm>

#include "ocr/reference_date.h"
#include "panes/pane_selection.h"
#include "platform/paths.h"
#include "search/search_db.h"
#include "store/folder_db.h"
#include "store/item_holder.h"
#include "store/records.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr std::int32_t kImagePage = 1;

// The gathering in the current folder: what it took and what it stamps.
class FolderGathering {
public:
    // The request is held by reference and must outlive the gathering; the folder path is read
    // once, as all pages lie in that folder.
    explicit FolderGathering(const PageGathering& request)
        : request_(request), folder_(request.holder.GetPath()) {}

    GatheredPages Run() {
        for (const int index : request_.selection.SelectedEntries()) {
            if (!request_.holder.IsValidIndex(index)) continue;
            const ItemEntry& entry = request_.holder.GetAt(index);
            if (entry.Kind == ObjectKey::kStack)
                AddStack(entry.Number);
            else
                AddItem(entry.Number);
            // Tested after each entry, so the walk ends as soon as AddStack or AddItem has passed
            // the limit; what was taken until then is still stamped.
            if (Full()) break;
        }
        StampReferenceDate(request_.db, stamped_stacks_, stamped_items_);
        return std::move(pages_);
    }

private:
    // Strictly greater on purpose: with a limit of 10 the gathering stops at 11 pages, which lets
    // the caller tell "too many" from "exactly full".
    bool Full() const { return static_cast<int>(pages_.paths.size()) > request_.limit; }

    void Add(const ItemInfo& page, std::int32_t pageNo) {
        pages_.paths.push_back(platform::JoinPath(folder_, ItemFileName(page)));
        pages_.itemNos.push_back(page.ItemNo);
        if (request_.wantPageNos) pages_.pageNos.push_back(pageNo);
        // Holds the pages of stacks as well as single items, whereas stamped_stacks_ holds the
        // stacks themselves.
        stamped_items_.push_back(page.ItemNo);
    }

    void AddStack(std::int32_t stackNo) {
        CFolderDB& db = request_.db;
        // If the cursor cannot be opened, the method leaves without PostSingleItem; after a
        // successful start, every way out of the loop leads to that call.
        if (ShowFolderDbError(db.GetFirstPage(stackNo), false, &db) != 0) return;
        bool noted = false;
        for (;;) {
            ItemInfo page;
            std::int32_t end = 0;
            if (ShowFolderDbError(db.GetSingleItemNextInfo(page, end), false, &db) != 0 || end != 0)
                break;
            if (page.ImageLevel != kImagePage) continue;
            // The stack is noted at its first image page, so a stack without any is not stamped,
            // and one with many is listed once.
            if (!noted) stamped_stacks_.push_back(stackNo);
            noted = true;
            Add(page, page.PageNo);
            // Leaves the loop rather than the method, so that the cursor is still closed below.
            if (Full()) break;
        }
        (void)db.PostSingleItem();
    }

    void AddItem(std::int32_t itemNo) {
        CFolderDB& db = request_.db;
        ItemInfo item;
        if (ShowFolderDbError(db.GetItemInfo(itemNo, item), false, &db) != 0) return;
        if (item.ImageLevel == kImagePage) Add(item, 0);
    }

    const PageGathering& request_;
    const std::string folder_;
    GatheredPages pages_;
    std::vector<std::int32_t> stamped_stacks_;
    std::vector<std::int32_t> stamped_items_;
};

// The gathering among hits.
class HitGathering {
public:
    HitGathering(search::CSearchDB& searchDb, ItemHolder& hits) : search_(searchDb), hits_(hits) {}

    GatheredHitPages Run(const PaneSelection& selection) {
        for (const int index : selection.SelectedEntries()) {
            if (!hits_.IsValidIndex(index)) continue;
            const ItemEntry& entry = hits_.GetAt(index);
            if (entry.Kind == ObjectKey::kStack)
                AddStack(entry.FolderNo, entry.Number);
            else
                AddItem(entry.FolderNo, entry.Number);
        }
        // Here the items list holds single items only; the pages of a stack are not listed
        // separately as they are in FolderGathering.
        StampReferenceDateInSearch(search_, stacks_, items_);
        return std::move(pages_);
    }

private:
    // The five lists grow together, so one index describes the same page in all of them.
    void Add(const std::string& folder, std::int32_t folderNo, const ItemInfo& page,
             std::int32_t flag, std::int32_t objectNo, std::int32_t pageNo) {
        pages_.paths.push_back(platform::JoinPath(folder, ItemFileName(page)));
        pages_.folderNos.push_back(folderNo);
        pages_.pageFlags.push_back(flag);
        pages_.objectNos.push_back(objectNo);
        pages_.pageNos.push_back(pageNo);
    }

    void AddStack(std::int32_t folderNo, std::int32_t stackNo) {
        std::string folder;
        // Hits can come from different folders, so the path is fetched for each document. It comes
        // before the cursor is opened, so a missing path leaves nothing to close.
        if (!search_.GetFolderPath(folderNo, folder) ||
            !search_.GetFirstPageInFolder(folderNo, stackNo))
            return;
        bool noted = false;
        for (;;) {
            ItemInfo page;
            std::int32_t end = 0;
            // A failed read ends the stack just as its last page does; pages already added stay in
            // the result.
            if (!search_.GetNextInfoInFolder(page, end) || end != 0) break;
            if (page.ImageLevel != kImagePage) continue;
            if (!noted) stacks_.push_back({folderNo, stackNo});
            noted = true;
            Add(folder, folderNo, page, 1, stackNo, page.PageNo);
        }
        search_.PostInfoInFolder();
    }

    void AddItem(std::int32_t folderNo, std::int32_t itemNo) {
        std::string folder;
        ItemInfo item;
        // The order matters: ImageLevel means something only after the record has been read.
        if (!search_.GetFolderPath(folderNo, folder) ||
            !search_.GetItemInfoInFolder(folderNo, itemNo, item) || item.ImageLevel != kImagePage)
            return;
        Add(folder, folderNo, item, 0, itemNo, 0);
        items_.push_back({folderNo, itemNo});
    }

    search::CSearchDB& search_;
    ItemHolder& hits_;
    GatheredHitPages pages_;
    std::vector<HitDocument> stacks_;
    std::vector<HitDocument> items_;
};

}  // namespace

GatheredPages CollectSelectedImagePages(const PageGathering& request) {
    return FolderGathering(request).Run();
}

GatheredHitPages CollectSelectedHitImagePages(search::CSearchDB& searchDb, ItemHolder& hits,
                                              const PaneSelection& selection) {
    return HitGathering(searchDb, hits).Run(selection);
}
