/*
 * Walks a stack with the database's first/next enumeration, collecting pages until the end flag is
 * set or a read fails.
 */
#include "app/document/stack_pages.h"

#include "store/folder_db.h"
#include "store/result_codes.h"

std::int32_t ReadStackPages(CFolderDB& db, std::int32_t stackNo, std::vector<ItemInfo>& pages) {
    const std::int32_t first = db.GetFirstPage(stackNo);
    if (first != fdb::kOk) return first;
    std::int32_t failure = fdb::kOk;
    for (;;) {
        ItemInfo page;
        std::int32_t end = 0;
        failure = db.GetSingleItemNextInfo(page, end);
        if (failure != fdb::kOk || end != 0) break;
        pages.push_back(std::move(page));
    }
    // Runs after a failed read too, so that a started enumeration is closed; pages read before the
    // failure stay in `pages`.
    const std::int32_t posted = db.PostSingleItem();
    return failure != fdb::kOk ? failure : posted;
}
