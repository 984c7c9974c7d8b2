/*
 * Checks proposed page names against the folder's records and files, then renames the files and
 * stores the new titles. The constructor gathers the item numbers and names of the pages being
 * changed, so that Holds reports only clashes with other documents. Store renames on disk first
 * and writes the records after; when that write fails it takes the renames back. The disk names
 * are a snapshot that Store does not refresh, so Rescan must run before Holds can see later
 * changes.
 */
#include "panes/title_change_folder.h"

#include <sys/stat.h>

#include "import/import_names.h"
#include "panes/thumbnail_records.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/item_entry.h"
#include "store/rename_page_files.h"

namespace {

// The extension of an item whose file would be another's attached text.
constexpr std::string_view kTextExtension = "TXT";

title_change::PageName NameOf(const ItemInfo& page) {
    return {page.Title, page.ItemExt, page.TextExt};
}

// Without an extension no dot is added: "plan" stays "plan", while "plan" with "TIF" becomes
// "plan.TIF".
std::string FileName(const std::string& title, const std::string& extension) {
    return extension.empty() ? title : title + "." + extension;
}

}  // namespace

// nameLimit_ is computed from folder_, so the class must declare folder_ before it: members are
// initialized in declaration order.
TitleChangeFolder::TitleChangeFolder(ThumbnailRecords& records, const ItemEntry& entry,
                                     const std::vector<ItemInfo>& pages)
    : records_(records),
      entry_(entry),
      folder_(records.FolderOf(entry)),
      nameLimit_(FileNameLimit(folder_)) {
    for (const ItemInfo& page : pages) {
        ownItems_.insert(page.ItemNo);
        for (std::string& name : title_change::HeldNames(page.Title, NameOf(page)))
            ownNames_.insert(std::move(name));
    }
    Rescan();
}

// If the folder cannot be listed the set stays empty, and Holds then rests on the records alone.
// Lower-casing makes "Plan.TIF" and "plan.tif" one name.
void TitleChangeFolder::Rescan() {
    onDisk_.clear();
    if (const auto entries = platform::ListFolder(folder_))
        for (const platform::FolderEntry& entry : *entries)
            onDisk_.insert(platform::ToLowerAscii(entry.name));
}

bool TitleChangeFolder::Holds(const title_change::PageName& name) const {
    // A record that cannot be looked up holds nothing: the renames never
    // replace a file, so a clash missed here is refused on disk.
    const auto recorded = [&](std::string_view title, std::string_view ext) {
        std::int32_t found = 0;
        std::int32_t itemNo = 0;
        return records_.FindItem(entry_, title, ext, found, itemNo) == 0 && found != 0 &&
               !ownItems_.contains(itemNo);
    };
    // For "plan" with "TIF" this looks for the item plan.TIF and then for an item titled
    // "plan.TIF" with extension TXT.
    if (recorded(name.title, name.ext) || recorded(FileName(name.title, name.ext), kTextExtension))
        return true;
    // Catches files that no record mentions; names the changed pages hold themselves do not count,
    // which lets pages exchange names.
    for (const std::string& held : title_change::HeldNames(name.title, name)) {
        if (onDisk_.contains(held) && !ownNames_.contains(held)) return true;
    }
    return false;
}

bool TitleChangeFolder::IsReadOnly(const ItemInfo& page) const {
    // Tests the owner's write bit only; a file whose status cannot be read counts as not
    // read-only.
    struct stat status {};
    const std::string path = platform::JoinPath(folder_, ItemFileName(page));
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

std::vector<std::string> TitleChangeFolder::Store(std::vector<ItemInfo>& pages,
                                                  const std::vector<title_change::Move>& moves,
                                                  std::int32_t today) {
    std::vector<std::string> failed;
    std::vector<Renamed> done;
    // Tracks the title each row's files bear right now, while `pages` keeps the recorded one. A
    // row may move twice: to swap A and B, A goes to a spare name, B to A, then the spare to B,
    // and that last move must start from the spare name.
    std::vector<std::string> titles;
    for (const ItemInfo& page : pages)
        titles.push_back(page.Title);
    std::set<std::size_t> failedRows;
    for (const title_change::Move& move : moves) {
        // Once a move of a row fails, its later moves are skipped, as they would start from a name
        // the row never got.
        if (failedRows.contains(move.row)) continue;
        const ItemInfo& page = pages[move.row];
        const std::string present = FileName(titles[move.row], page.ItemExt);
        const std::string target = FileName(move.title, page.ItemExt);
        const PageRename rename = RenamePageFiles(folder_, present, target, page.TextExt);
        if (rename.outcome != PageRenameOutcome::Renamed) {
            failedRows.insert(move.row);
            failed.push_back(target);
            continue;
        }
        done.push_back({move.row, move.title, present, target, rename});
        titles[move.row] = move.title;
    }
    // Undone last to first, because a later rename may occupy a name an earlier one gave up: in
    // the swap, B must be vacated before the second page can return to it.
    if (!StoreRecords(pages, done, today)) {
        // The records still name the files as they were: every file goes back.
        for (auto step = done.rbegin(); step != done.rend(); ++step) {
            UndoPageRename(folder_, step->from, step->to, pages[step->row].TextExt, step->rename);
        }
        // `pages` is unchanged after a failed write, so a differing title marks a row whose rename
        // was taken back; rows that failed earlier are already listed.
        for (std::size_t row = 0; row < pages.size(); ++row) {
            if (titles[row] != pages[row].Title && !failedRows.contains(row))
                failed.push_back(FileName(titles[row], pages[row].ItemExt));
        }
    }
    return failed;
}

bool TitleChangeFolder::StoreRecords(std::vector<ItemInfo>& pages, const std::vector<Renamed>& done,
                                     std::int32_t today) {
    // With no file renamed there is nothing to write, and that counts as success.
    if (done.empty()) return true;
    // In the order of the renames, so that no two records bear one name
    // at any step.
    std::vector<ItemInfo> steps;
    for (const Renamed& step : done) {
        // Each step works on a copy, so a failed write leaves the caller's pages as they were.
        ItemInfo page = pages[step.row];
        page.Title = step.title;
        page.LastModifiedDate = today;
        page.LastAccessedDate = today;
        steps.push_back(std::move(page));
    }
    const std::int32_t code = records_.SetItemInfos(entry_, steps, fieldmask::kItemRenamed);
    if (code != 0) {
        if (const std::optional<std::string> text = records_.FailureText(code))
            platform::Warn(*text);
        return false;
    }
    // Runs in step order, so a page that moved twice ends with its final title.
    for (std::size_t i = 0; i < done.size(); ++i)
        pages[done[i].row] = std::move(steps[i]);
    return true;
}
