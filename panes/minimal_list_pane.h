// MinimalListPane: a plain list of the current folder's documents, one row
// per holder entry with its title and dates, that stands behind the list
// pane's interface until the list pane with its columns and sorting is
// built. The main view owns it; a double click asks the view to open the
// document.
#pragma once

#include <QTreeWidget>

#include "panes/list_pane_api.h"

class MinimalListPane final : public QTreeWidget, public ListPaneApi {
    Q_OBJECT

public:
    explicit MinimalListPane(QWidget* parent = nullptr);

    void DeleteAllRows() override;
    void AddRow(int index, const StackInfo* stack, const ItemInfo& item) override;
    int RowCount() const override { return topLevelItemCount(); }
    void SortRows(int column, bool reportCount) override;
    int SortColumn() const override { return -1; }
    bool SortDescending() const override { return false; }
    QPoint ScrollPosition() const override;
    void RestoreScrollPosition(QPoint position) override;
    void SelectOnlyEntry(int index) override;

    // The entry of the first selected row; -1 when none is selected.
    int FirstSelected() const;

signals:
    void openRequested(int index);
    // The number of documents shown, for the status bar.
    void countReported(int count);
};
