/*
 * Expands a folder entry into print pages, with one record read for a single item or one for each
 * page of a stack, and shows a read failure before the page is dropped or left blank.
 */
#include "app/core/print_list.h"

#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/show_folder_db_error.h"

void PrintList::AddDocument(CFolderDB& db, const std::string& folder, const ItemEntry& entry) {
    const auto failed = [&db](std::int32_t code) {
        return ShowFolderDbError(code, false, &db) != 0;
    };
    if (entry.Kind != ObjectKey::kStack) {
        ItemInfo item;
        if (!failed(db.GetItemInfo(entry.Number, item))) Add(folder, item);
        return;
    }
    StackInfo stack;
    if (failed(db.GetStackInfo(entry.Number, stack))) return;
    for (std::int32_t page = 1; page <= stack.PageCount; ++page) {
        ItemInfo item;
        if (failed(db.Stack2Item(entry.Number, page, item))) {
            // The default page is already Unreadable. If page 2 of a 3-page stack fails, the stack
            // still adds three entries and page 3 stays third.
            pages_.push_back({});
        } else {
            Add(folder, item);
        }
    }
}

void PrintList::Add(const std::string& folder, const ItemInfo& item) {
    pages_.push_back({platform::JoinPath(folder, ItemFileName(item)),
                      item.ImageLevel == 1 ? Kind::Image : Kind::Other});
}
