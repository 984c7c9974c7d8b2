/*
 * Each function reads the records, runs a dialog on them, and writes back through a field mask
 * that says how much the user's visit changed. The day's date goes in as last access whether the
 * dialog was accepted or cancelled. The modified date moves only when something differs from what
 * was read. The caller's entry is updated after a successful write, so it does not run ahead of
 * the records.
 */
#include "panes/document_properties.h"

#include <QDialog>
#include <algorithm>
#include <vector>

#include "panes/dlg_item_property.h"
#include "panes/dlg_stack_property.h"
#include "panes/page_image_facts.h"
#include "panes/page_words.h"
#include "panes/thumbnail_records.h"
#include "platform/paths.h"
#include "store/item_entry.h"
#include "store/records.h"

namespace document_properties {
namespace {

// The masks of what a property edit writes.
constexpr std::int32_t kItemEdited = fieldmask::kItemOfficialDate |
                                     fieldmask::kItemLastModifiedDate |
                                     fieldmask::kItemLastAccessedDate;
// For an OK that altered nothing: the modified date stays out of the mask, so the stored one
// survives.
constexpr std::int32_t kItemLooked =
    fieldmask::kItemOfficialDate | fieldmask::kItemLastAccessedDate;
constexpr std::int32_t kStackEdited = fieldmask::kStackOfficialDate |
                                      fieldmask::kStackLastModifiedDate |
                                      fieldmask::kStackLastAccessedDate;
constexpr std::int32_t kStackLooked =
    fieldmask::kStackOfficialDate | fieldmask::kStackLastAccessedDate;

void TakeDates(ItemEntry& entry, std::int32_t official, std::int32_t modified,
               std::int32_t accessed) {
    entry.OfficialDate = official;
    entry.LastModifiedDate = modified;
    entry.LastAccessedDate = accessed;
}

}  // namespace

Ending EditItemProperties(ThumbnailRecords& records, ItemEntry& entry, QWidget* parent,
                          std::int32_t today) {
    StackInfo unused;
    ItemInfo item;
    if (ShowRecordsFailure(records, records.GetObjectInfo(entry, unused, item)))
        return Ending::NotRead;
    // The words are kept as read, because the comparison after OK needs them.
    const PageWords read = ReadPageWords(records, entry, item.ItemNo);
    const std::string path = platform::JoinPath(records.FolderOf(entry), ItemFileName(item));

    CDlgItemProperty dialog(parent);
    dialog.SetTexts(path, MakePageTexts(item, read, ReadPageImageFacts(records, item, path)));
    const bool accepted = dialog.DoModal() == QDialog::Accepted;

    item.LastAccessedDate = today;
    std::int32_t mask = fieldmask::kItemLastAccessedDate;
    if (accepted) {
        const PageWords words = dialog.Words();
        WritePageWords(records, entry, item.ItemNo, words);
        const std::int32_t official = JoinDate(dialog.OfficialDate());
        // Compared before the next line overwrites item.OfficialDate; afterwards the two would be
        // equal and a new date would go unnoticed. If 20240105 is stored and the dialog gives
        // 20240106, `changed` is true and the mask becomes kItemEdited.
        const bool changed = words != read || official != item.OfficialDate;
        item.OfficialDate = official;
        if (changed) item.LastModifiedDate = today;
        mask = changed ? kItemEdited : kItemLooked;
    }
    // After Cancel `item` still holds the official and modified dates as read, so the entry gains
    // only the new access date.
    if (!ShowRecordsFailure(records, records.SetItemInfo(entry, item, mask)))
        TakeDates(entry, item.OfficialDate, item.LastModifiedDate, item.LastAccessedDate);
    return accepted ? Ending::Stored : Ending::Cancelled;
}

Ending EditStackProperties(ThumbnailRecords& records, ItemEntry& entry, QWidget* parent,
                           std::int32_t today) {
    StackInfo stack;
    if (ShowRecordsFailure(records, records.GetStackInfo(entry, stack))) return Ending::NotRead;
    std::vector<ItemInfo> pages;
    if (ShowRecordsFailure(records, records.GetPages(entry, pages))) return Ending::NotRead;

    CDlgStackProperty dialog(records, entry, parent);
    dialog.SetStack(stack, records.FolderOf(entry), pages);
    const bool accepted = dialog.DoModal() == QDialog::Accepted;

    stack.LastAccessedDate = today;
    std::int32_t mask = fieldmask::kStackLastAccessedDate;
    // One state per page, in the order of `pages`; the loop below relies on the same index meaning
    // the same page in the states, the words and `pages`.
    const std::vector<int>& states = dialog.PageStates();
    if (accepted) {
        const std::int32_t official = JoinDate(dialog.OfficialDate());
        // One changed page is enough to make the whole stack modified, even with its own official
        // date untouched.
        const bool changed = official != stack.OfficialDate ||
                             std::ranges::find(states, CDlgStackProperty::kChanged) != states.end();
        stack.OfficialDate = official;
        if (changed) stack.LastModifiedDate = today;
        mask = changed ? kStackEdited : kStackLooked;
    }
    if (!ShowRecordsFailure(records, records.SetStackInfo(entry, stack, mask)))
        TakeDates(entry, stack.OfficialDate, stack.LastModifiedDate, stack.LastAccessedDate);
    // Cancel ends here: the stack has its access date, and no page record is written.
    if (!accepted) return Ending::Cancelled;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        // Pages not marked kChanged keep their words and all their dates, including last access.
        if (states[index] != CDlgStackProperty::kChanged) continue;
        ItemInfo& page = pages[index];
        WritePageWords(records, entry, page.ItemNo, dialog.Words()[index]);
        page.LastModifiedDate = today;
        page.LastAccessedDate = today;
        // The mask includes the official date, which this function leaves as it is in `page`. A
        // failure is shown and the loop goes on to the next page.
        ShowRecordsFailure(records, records.SetItemInfo(entry, page, kItemEdited));
    }
    return Ending::Stored;
}

}  // namespace document_properties
