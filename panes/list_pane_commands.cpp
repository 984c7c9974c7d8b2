// The list pane's commands: the context menu and what its items do on the
// selected rows.
#include <QContextMenuEvent>

#include "panes/list_pane.h"
#include "panes/list_pane_rows.h"

bool CListPane::HasCommand(int id) const {
    return (id >= kCmdSortByTitle && id <= kCmdSortByAccessedDate) || id == kCmdSelectAll ||
           id == kCmdRenameItem;
}

void CListPane::OnCommand(int id) {
    switch (id) {
        case kCmdSortByTitle:
            return SortRows(list_pane_rows::kTitleColumn, false);
        case kCmdSortByOfficialDate:
            return SortRows(3, false);
        case kCmdSortByModifiedDate:
            return SortRows(list_pane_rows::kModifiedDateColumn, false);
        case kCmdSortByAccessedDate:
            return SortRows(list_pane_rows::kAccessedDateColumn, false);
        case kCmdSelectAll:
            return selectAll();
        case kCmdRenameItem: {
            setFocus();
            const QModelIndexList rows = selectionModel()->selectedRows();
            int first = -1;
            for (const QModelIndex& row : rows)
                if (first < 0 || row.row() < first) first = row.row();
            if (first >= 0) edit(model_.index(first, 0));
            return;
        }
        default:
            return;
    }
}

void CListPane::contextMenuEvent(QContextMenuEvent* event) {
    OnRightClick(event->pos());
}

void CListPane::OnRightClick(QPoint) {}

void CListPane::OnDeleteItems() {}

void CListPane::OnExport() {}

void CListPane::OnProperties() {}

void CListPane::OnPageOrder() {}

void CListPane::OnRenameStack() {}
