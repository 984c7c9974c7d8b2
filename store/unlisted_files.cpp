/*
 * Finds stray files by comparing names: one pass over the database's items gathers the page and
 * text file names in a set, then each plain file on disk is looked up there. Both sides are
 * upper-cased the same way, or a file differing only in case would count as unlisted. A failed
 * read ends the count before the disk is looked at.
 */
#include "store/unlisted_files.h"

#include <set>
#include <string>

#include "platform/paths.h"
#include "platform/utf8.h"
#include "store/folder_db.h"
#include "store/folder_files.h"
#include "store/item_entry.h"
#include "store/result_codes.h"

namespace {

// The names of the files the database lists, upper-cased: names on disk are
// matched ignoring ASCII case, as the database matches them.
std::int32_t ListedNames(CFolderDB& db, std::set<std::string>& names) {
    std::int32_t total = 0;
    std::int32_t result = db.GetTotalItemCount(total);
    if (result != fdb::kOk || total == 0) return result;
    result = db.GetFirstItem();
    if (result != fdb::kOk) return result;
    for (;;) {
        ItemInfo item;
        std::int32_t end = 0;
        result = db.GetSingleItemNextInfo(item, end);
        if (result != fdb::kOk || end != 0) break;
        const std::string page = platform::ToUpperAscii(ItemFileName(item));
        names.insert(page);
        if (!item.TextExt.empty()) names.insert(page + "." + platform::ToUpperAscii(item.TextExt));
    }
    // The read begun by GetFirstItem is ended even after a failure, and that failure then outranks
    // the result of ending it.
    const std::int32_t closed = db.PostSingleItem();
    return result != fdb::kOk ? result : closed;
}

}  // namespace

std::int32_t CountUnlistedFiles(CFolderDB& db, std::int32_t& count) {
    count = 0;
    std::set<std::string> listed;
    const std::int32_t read = ListedNames(db, listed);
    if (read != fdb::kOk) return read;
    // A folder that cannot be listed is taken as an empty one, giving 0 and kOk.
    for (const platform::FolderEntry& entry :
         platform::ListFolder(db.GetFolderPath()).value_or(std::vector<platform::FolderEntry>{})) {
        if (entry.kind != platform::EntryKind::File || entry.name.starts_with('.') ||
            IsReservedFileName(entry.name)) {
            continue;
        }
        if (!listed.contains(platform::ToUpperAscii(entry.name))) ++count;
    }
    return fdb::kOk;
}
