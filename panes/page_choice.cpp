/*
 * Reads the pages, asks the user and writes the choice into the stack as the last step, so each
 * exit with false leaves the stack as it was.
 */
#include "panes/page_choice.h"

#include "app/core/settings_block.h"
#include "panes/dlg_page_select.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_records.h"

bool ChooseShownPage(CThumbnailPane& pane, const CThumbnailCell& cell, const ItemEntry& entry,
                     StackInfo& stack) {
    // Copied before the dialog opens, to be compared with the cell's key afterwards.
    const ObjectKey key = cell.Key();
    ThumbnailRecords& records = pane.Records();
    std::vector<ItemInfo> pages;
    const std::int32_t read = records.GetPages(entry, pages);
    if (read != 0) {
        pane.ReportFailure(records.FailureText(read));
        return false;
    }
    CDlgPageSelect dialog(pane.window());
    dialog.SetPages(std::move(pages), records.Settings().KankyoShowExtMode != 0);
    // Pages count from 1 and rows from 0: page 3 preselects row 2, and row 2 chosen gives page 3
    // again.
    dialog.SetSelectedRow(stack.CurPageNo - 1);
    // The dialog's loop runs the other events meanwhile, which may give the
    // cell to another document.
    if (dialog.DoModal() != QDialog::Accepted || cell.Key() != key) return false;
    stack.CurPageNo = dialog.SelectedRow() + 1;
    return true;
}
