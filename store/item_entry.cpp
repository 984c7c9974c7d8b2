/*
 * Fills pane entries from stack and item records, leaving fields the record does not supply at
 * their defaults.
 */
#include "store/item_entry.h"

ItemEntry ItemEntry::ForStack(const StackInfo& stack) {
    return {.Kind = ObjectKey::kStack,
            .Number = stack.StackNo,
            .Name = stack.StackTitle,
            .OfficialDate = stack.OfficialDate,
            .LastModifiedDate = stack.LastModifiedDate,
            .LastAccessedDate = stack.LastAccessedDate};
}

ItemEntry ItemEntry::ForItem(const ItemInfo& item) {
    return {.Kind = ObjectKey::kItem,
            .Number = item.ItemNo,
            .Name = item.Title + "." + item.ItemExt,
            .OfficialDate = item.OfficialDate,
            .LastModifiedDate = item.LastModifiedDate,
            .LastAccessedDate = item.LastAccessedDate};
}

// An item titled "memo" with no extension gives "memo" here but "memo." as the name set by
// ForItem, so the two are not interchangeable.
std::string ItemFileName(const ItemInfo& item) {
    return item.ItemExt.empty() ? item.Title : item.Title + "." + item.ItemExt;
}
