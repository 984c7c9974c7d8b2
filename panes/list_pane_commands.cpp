// The list pane's commands: the context menu and what its items do on the
// selected rows, top to bottom. Deleting, exporting and the properties run
// the engines the thumbnail pane runs; copy, paste, duplicating and OCR are
// the view's, the launch entries the main frame's.
#include <QContextMenuEvent>
#include <QMenu>
#include <optional>

#include "app/core/command_ids.h"
#include "panes/document_deletion.h"
#include "panes/document_properties.h"
#include "panes/export_files.h"
#include "panes/list_menus.h"
#include "panes/list_pane.h"
#include "panes/list_pane_rows.h"
#include "panes/locked_updates.h"
#include "panes/pane_host.h"
#include "panes/popup_menu_runner.h"
#include "panes/thumbnail_records.h"
#include "platform/clipboard_format.h"
#include "platform/ole_date.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/item_holder.h"

namespace {

// Zero-based position of the official date, the fourth heading in the list model. The sort command
// and ShowDates both rely on it, so it has to move with the column order.
constexpr int kOfficialDateColumn = 3;

}  // namespace

// This list and the cases of OnCommand have to agree: an id claimed here without a case there
// would fall to the default and do nothing.
bool CListPane::HasCommand(int id) const {
    if (id >= kCmdLaunchFirst && id <= kCmdLaunchLast) return true;
    switch (id) {
        case kCmdSortByTitle:
        case kCmdSortByOfficialDate:
        case kCmdSortByModifiedDate:
        case kCmdSortByAccessedDate:
        case kCmdSelectAll:
        case kCmdRenameItem:
        case kCmdOcr:
        case kCmdDelete:
        case kCmdExport:
        case kCmdDuplicateItem:
        case kCmdProperties:
        case kCmdDuplicateStack:
        case kCmdPageOrder:
        case kCmdCopy:
        case kCmdPaste:
        case kCmdRenameStack:
            return true;
        default:
            return false;
    }
}

// Runs a command on the current selection, or passes it on. Launch ids go to the frame unchanged,
// and an id without a case is dropped silently.
void CListPane::OnCommand(int id) {
    if (id >= kCmdLaunchFirst && id <= kCmdLaunchLast) return host_.PostCommandToFrame(id);
    switch (id) {
        case kCmdSortByTitle:
            return SortRows(list_pane_rows::kTitleColumn, false);
        case kCmdSortByOfficialDate:
            return SortRows(kOfficialDateColumn, false);
        case kCmdSortByModifiedDate:
            return SortRows(list_pane_rows::kModifiedDateColumn, false);
        case kCmdSortByAccessedDate:
            return SortRows(list_pane_rows::kAccessedDateColumn, false);
        case kCmdSelectAll:
            return selectAll();
        case kCmdRenameItem: {
            setFocus();
            // selectedRows() promises no order from top to bottom, so the loop looks for the
            // smallest row number: rows 7, 2 and 5 give 2. With nothing selected `first` stays -1
            // and no editor opens. Column 0 is the one the model marks editable.
            const QModelIndexList rows = selectionModel()->selectedRows();
            int first = -1;
            for (const QModelIndex& row : rows)
                if (first < 0 || row.row() < first) first = row.row();
            if (first >= 0) edit(model_.index(first, 0));
            return;
        }
        case kCmdDelete:
            return OnDeleteItems();
        case kCmdExport:
            return OnExport();
        case kCmdProperties:
            return OnProperties();
        case kCmdPageOrder:
            return OnPageOrder();
        case kCmdRenameStack:
            return OnRenameStack();
        case kCmdCopy:
        case kCmdPaste:
        case kCmdOcr:
            return host_.PostCommandToView(id);
        // Both duplicate commands reach the view as the same kCmdDuplicate, so the view is not
        // told which of the two was chosen.
        case kCmdDuplicateItem:
        case kCmdDuplicateStack:
            return host_.PostCommandToView(kCmdDuplicate);
        default:
            return;
    }
}

void CListPane::contextMenuEvent(QContextMenuEvent* event) {
    OnRightClick(event->pos());
}

// The point is in viewport coordinates, as indexAt() expects; only the menu's position is
// converted to the screen.
void CListPane::OnRightClick(QPoint point) {
    const QPoint global = viewport()->mapToGlobal(point);
    const QModelIndex hit = indexAt(point);
    if (!hit.isValid()) return ShowSpaceMenu(global);
    ShowRowMenu(hit.row(), global);
}

void CListPane::ShowSpaceMenu(QPoint global) {
    const std::unique_ptr<QMenu> menu = list_menus::BuildSpaceMenu(
        {.rowCount = RowCount(), .pasteAvailable = platform::ClipboardDocuments() != nullptr});
    // An id of 0 means that nothing was chosen. The chosen command runs after the menu has
    // returned, through the same OnCommand as other commands.
    if (const int id = RunPopupMenu(*menu, global); id != 0) OnCommand(id);
}

// The row joins the selection and becomes the current one; the menu opens
// only while the list's folder can be made current.
void CListPane::ShowRowMenu(int row, QPoint global) {
    const QModelIndex index = model_.index(row, 0);
    // Select adds the row without clearing the others: a right click on row 5 with rows 1 and 2
    // selected leaves all three selected. NoUpdate on the next line keeps setCurrentIndex from
    // changing that selection.
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (!records_.KeepFolderCurrent()) return;
    // Counted after the clicked row has joined, so a click outside a selection of one row counts
    // two. The menu's commands act on that whole selection, not just on the clicked row.
    const bool oneSelected = selectionModel()->selectedRows().size() == 1;
    const std::unique_ptr<QMenu> menu =
        list_menus::BuildRowMenu({.document = !IsItemRow(row), .oneSelected = oneSelected}, host_);
    if (const int id = RunPopupMenu(*menu, global); id != 0) OnCommand(id);
}

// The question comes before the wait cursor, which would otherwise stand
// over the message box too. A row goes only once its records are gone;
// rows whose records cannot be read, or whose folder cannot be made
// current, end the deletion with the rest of the selection kept.
void CListPane::OnDeleteItems() {
    const std::vector<int> selected = SelectedEntries();
    // An empty optional ends the command before anything is deleted. False is an answer as well,
    // so the test is on the optional and not on the value in it.
    const std::optional<bool> permanent = document_deletion::AskDeletion(!selected.empty());
    if (!permanent) return;
    const WaitCursor wait;
    std::vector<std::string> refused;
    std::vector<int> gone;
    {
        // The inner block ends the lock's life once the rows are out, before the status bar is
        // updated and the refused files are reported.
        const LockedUpdates locked(*this);
        for (const int index : selected) {
            // Checked again before each document. The break still leads to RemoveEntries, so the
            // rows of documents already deleted leave the list even when the rest is given up.
            if (!records_.KeepFolderCurrent()) {
                platform::Warn("パスが不正です。(LPDLI:01)");
                break;
            }
            const document_deletion::Deletion deletion = document_deletion::DeleteDocument(
                records_, records_.Holder().GetAt(index), *permanent, refused);
            if (deletion == document_deletion::Deletion::NotRead) break;
            // Indexes are only collected here and removed together after the loop. Removing inside
            // it would shift the numbers still waiting in `selected`: with entry 2 gone, entry 5
            // would have become 4. Any result other than Deleted and NotRead keeps the row and
            // goes on.
            if (deletion == document_deletion::Deletion::Deleted) gone.push_back(index);
        }
        RemoveEntries(gone);
    }
    // The status bar may show the facts of a document just removed.
    if (!gone.empty()) host_.UpdateImageStatus(-1);
    document_deletion::ReportRefusedFiles(refused);
}

// The folder check comes before SetBusy, so the early return leaves no busy state that
// DrainPendingRequests would have to follow.
void CListPane::OnExport() {
    if (!records_.KeepFolderCurrent()) return platform::Warn("パスが不正です。(LPMLE:01)");
    host_.SetBusy();
    ExportEntries(this, records_, host_, SelectedEntries());
    host_.DrainPendingRequests();
}

// Edits only the first selected document, however many are selected. Both early returns stand
// before SetBusy, which keeps it paired with DrainPendingRequests.
void CListPane::OnProperties() {
    if (!records_.KeepFolderCurrent()) return platform::Warn("パスが不正です。(LPMLP:01)");
    const int first = FirstSelected();
    if (first < 0) return;
    host_.SetBusy();
    // The editor works on the holder's own entry, by reference. ShowDates later reads the same
    // entry by its index, which is how edited dates reach the row.
    ItemEntry& entry = records_.Holder().GetAt(first);
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    const document_properties::Ending ending =
        entry.Kind == ObjectKey::kStack
            ? document_properties::EditStackProperties(records_, entry, this, today)
            : document_properties::EditItemProperties(records_, entry, this, today);
    if (ending != document_properties::Ending::NotRead) ShowDates(first);
    host_.DrainPendingRequests();
}

// Takes a holder index, not a row number; after a sort the two differ, so RowOf translates. An
// entry that has no row is skipped. Only the three date texts are replaced, and the row keeps its
// place even if the list was sorted by one of them.
void CListPane::ShowDates(int index) {
    const int row = model_.RowOf(index);
    if (row < 0) return;
    const ItemEntry& entry = records_.Holder().GetAt(index);
    model_.SetText(row, kOfficialDateColumn, list_pane_rows::DateText(entry.OfficialDate));
    model_.SetText(row, list_pane_rows::kModifiedDateColumn,
                   list_pane_rows::DateText(entry.LastModifiedDate));
    model_.SetText(row, list_pane_rows::kAccessedDateColumn,
                   list_pane_rows::DateText(entry.LastAccessedDate));
}

void CListPane::OnPageOrder() {
    const int first = FirstSelected();
    if (first < 0) return;
    host_.SetBusy();
    // The host gets the index of the entry in the holder, not the row on the screen.
    host_.ReorderStackPages(first);
    host_.DrainPendingRequests();
}

// Unlike kCmdRenameItem, which opens the editor in the row, this leaves the whole renaming to the
// host. Without a selection nothing happens.
void CListPane::OnRenameStack() {
    if (const int first = FirstSelected(); first >= 0) host_.RenameDocumentTitle(first);
}
