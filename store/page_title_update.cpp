/*
 * Writes the stack's dates, when a stack is given, and then the item's renamed columns inside one
 * transaction, and returns the first failing result unchanged.
 */
#include "store/page_title_update.h"

#include "store/folder_db.h"
#include "store/folder_transaction.h"
#include "store/result_codes.h"

std::int32_t StorePageTitle(CFolderDB& db, const StackInfo* stack, const ItemInfo& item) {
    FolderTransaction transaction(db);
    if (const std::int32_t begun = transaction.Begin(); begun != fdb::kOk) return begun;
    if (stack != nullptr) {
        const std::int32_t dated = db.SetStackInfo(
            *stack, fieldmask::kStackLastModifiedDate | fieldmask::kStackLastAccessedDate);
        if (dated != fdb::kOk) return dated;
    }
    const std::int32_t stored = db.SetItemInfo(item, fieldmask::kItemRenamed);
    // This return skips Commit(), so the stack's dates are not kept either.
    if (stored != fdb::kOk) return stored;
    return transaction.Commit();
}
