/*
 * Writes today's date as the last access date of documents, either in the open folder or across
 * the folders of a search. The folder version collects records and sends one update for the stacks
 * and one for the items, reporting the outcome through ShowFolderDbError. The search version
 * updates record by record, because each hit names its own folder, and also reaches the pages
 * inside each stack.
 */
#include "ocr/reference_date.h"

#include <vector>

#include "platform/ole_date.h"
#include "search/search_db.h"
#include "store/folder_db.h"
#include "store/records.h"
#include "store/show_folder_db_error.h"

std::int32_t TodayYmd() {
    return platform::OleDate::Now().ToYmd();
}

void StampReferenceDate(CFolderDB& db, std::span<const std::int32_t> stackNos,
                        std::span<const std::int32_t> itemNos) {
    // Read once, so that both updates carry the same date even when midnight passes between them.
    const std::int32_t today = TodayYmd();
    if (!stackNos.empty()) {
        std::vector<StackInfo> stacks;
        for (const std::int32_t stackNo : stackNos)
            stacks.push_back({.StackNo = stackNo, .LastAccessedDate = today});
        // The records hold just a number and the date, so the mask names the date as the one field
        // to write.
        ShowFolderDbError(db.SetStackInfoArray(stacks, fieldmask::kStackLastAccessedDate), false,
                          &db);
    }
    if (!itemNos.empty()) {
        std::vector<ItemInfo> items;
        for (const std::int32_t itemNo : itemNos)
            items.push_back({.ItemNo = itemNo, .LastAccessedDate = today});
        ShowFolderDbError(db.SetItemInfoArray(items, fieldmask::kItemLastAccessedDate), false, &db);
    }
}

void StampReferenceDateInSearch(search::CSearchDB& searchDb, std::span<const HitDocument> stacks,
                                std::span<const HitDocument> items) {
    const std::int32_t today = TodayYmd();
    for (const HitDocument& stack : stacks) {
        searchDb.SetStackInfoInFolder(stack.folderNo,
                                      {.StackNo = stack.number, .LastAccessedDate = today},
                                      fieldmask::kStackLastAccessedDate);
    }
    for (const HitDocument& stack : stacks) {
        StackInfo info;
        // The page count has to be read from the stack first; a stack that cannot be read is
        // skipped and the rest go on. Pages count from 1, so a PageCount of 3 stamps pages 1, 2
        // and 3, and 0 stamps none.
        if (!searchDb.GetStackInfoInFolder(stack.folderNo, stack.number, info)) continue;
        for (std::int32_t pageNo = 1; pageNo <= info.PageCount; ++pageNo) {
            ItemInfo page{.LastAccessedDate = today};
            searchDb.SetPageInfoInFolder(stack.folderNo, stack.number, pageNo, page,
                                         fieldmask::kItemLastAccessedDate);
        }
    }
    for (const HitDocument& item : items) {
        searchDb.SetItemInfoInFolder(item.folderNo,
                                     {.ItemNo = item.number, .LastAccessedDate = today},
                                     fieldmask::kItemLastAccessedDate);
    }
}
