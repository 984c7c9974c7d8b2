// ListPaneModel: the rows of the list pane, one per shown document, each
// with the index of its entry in the item holder (Qt::UserRole), its icon
// and its six texts. Sorting reorders the rows themselves (stable, so rows
// of equal keys keep their order), so a row and its entry stay one index
// apart from any proxy, and the selection follows its rows.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "panes/list_pane_rows.h"

class ListPaneModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void Clear();
    // The row of holder entry `entry`, appended when there is none, gets
    // the icon and texts.
    void SetRow(int entry, int icon, const list_pane_rows::RowTexts& texts);
    // One text of a row.
    void SetText(int row, int column, const std::string& text);
    // The row of holder entry `entry`; -1 when none.
    int RowOf(int entry) const;
    int EntryAt(int row) const { return rows_[static_cast<std::size_t>(row)].entry; }
    int IconAt(int row) const { return rows_[static_cast<std::size_t>(row)].icon; }
    const std::string& TextAt(int row, int column) const;

    void Sort(int column, bool descending);

    // Removes the rows of the entries `removed` (ascending) and gives every
    // other row the index its entry has once those entries are gone.
    void RemoveEntries(const std::vector<int>& removed);

private:
    struct Row {
        int entry = 0;
        int icon = 0;
        list_pane_rows::RowTexts texts;
    };
    std::vector<Row> rows_;
};
