/*
 * Turns a chosen entry into a HitChoice by looking up its folder path and its stack or item
 * record.
 */
#include "search/hit_choice.h"

#include "search/search_db.h"

namespace search {

HitChoice ReadHitChoice(CSearchDB& db, const ItemEntry& entry, int action) {
    HitChoice choice{.action = action, .kind = entry.Kind};
    // Left empty when the search no longer knows the folder.
    (void)db.GetFolderPath(entry.FolderNo, choice.folder);
    // entry.Number only finds the record; the number handed back is the one in the record read.
    if (entry.Kind == ObjectKey::kStack) {
        StackInfo stack;
        if (db.GetStackInfoInFolder(entry.FolderNo, entry.Number, stack))
            choice.number = stack.StackNo;
    } else {
        ItemInfo item;
        if (db.GetItemInfoInFolder(entry.FolderNo, entry.Number, item)) choice.number = item.ItemNo;
    }
    return choice;
}

}  // namespace search
