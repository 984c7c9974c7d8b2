/*
 * Passes on a fresh record in which only the number is set, with the position mask, so the
 * position written is the record's default.
 */
#include "store/stored_position.h"

#include "store/folder_db.h"

std::int32_t ClearStoredPosition(CFolderDB& db, const ObjectKey& key) {
    if (key.Kind == ObjectKey::kStack) {
        StackInfo stack;
        stack.StackNo = key.Number;
        return db.SetStackInfo(stack, fieldmask::kStackPosition);
    }
    // Any kind other than kStack is treated as an item.
    ItemInfo item;
    item.ItemNo = key.Number;
    return db.SetItemInfo(item, fieldmask::kItemPosition);
}
