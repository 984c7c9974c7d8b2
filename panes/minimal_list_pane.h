// MinimalListPane: a plain list of the current folder's documents, one row
// per holder entry with its title and dates, that stands in for the list
// pane until the list pane with its columns and sorting is built. The main view owns it; a double
// click asks the view to open the document.
#pragma once

#include <QPoint>
#include <QTreeWidget>

#include "panes/pane_selection.h"
#include "store/records.h"

class MinimalListPane final : public QTreeWidget, public PaneSelection {
    Q_OBJECT

public:
    explicit MinimalListPane(QWidget* parent = nullptr);

    // Filling and scrolling, as the document asks (app/list_pane_port.h
    // binds them to its interface, which tells what each does).
    void DeleteAllRows();
    void AddRow(int index, const StackInfo* stack, const ItemInfo& item);
    int RowCount() const { return topLevelItemCount(); }
    void SortRows(int column, bool reportCount);
    int SortColumn() const { return -1; }
    bool SortDescending() const { return false; }
    QPoint ScrollPosition() const;
    void RestoreScrollPosition(QPoint position);
    void SelectOnlyEntry(int index);

    // The entry of the first selected row; -1 when none is selected.
    int FirstSelected() const;
    std::vector<int> SelectedEntries() const override;

signals:
    void openRequested(int index);
    // The number of documents shown, for the status bar.
    void countReported(int count);
};
