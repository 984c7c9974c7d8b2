/*
 * Keeps the list's rows in one vector, in the order shown, and serves them to the Qt view as
 * texts, icon and entry number. SetRow, SetText, Sort and RemoveEntries change the vector and send
 * the matching Qt notifications, without which the view and its selection would point at the wrong
 * rows. Row numbers and entry numbers part once the list is sorted, and RowOf and EntryAt convert
 * between them. The sort keys and their comparison come from list_pane_rows.
 */
#include "panes/list_pane_model.h"

#include <algorithm>
#include <numeric>

#include "panes/page_row_icons.h"

namespace {

// Indexed by column, so the order has to match the texts that MakeRowTexts lays out.
const char* const kHeadings[list_pane_rows::kColumnCount] = {
    "タイトル", "表示頁のタイトル", "頁数", "正式発行日", "最終更新日", "最終参照日"};

}  // namespace

// A valid parent is a row, and rows have no children; answering with the full count would make a
// tree view see the whole list again under each row.
int ListPaneModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListPaneModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_pane_rows::kColumnCount;
}

QVariant ListPaneModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        // The editor starts from the same text that is shown.
        case Qt::EditRole:
            return QString::fromStdString(row.texts[static_cast<std::size_t>(index.column())]);
        case Qt::DecorationRole:
            if (index.column() == 0) return page_row_icons::Icon(row.icon);
            return {};
        case Qt::UserRole:
            return row.entry;
        default:
            return {};
    }
}

QVariant ListPaneModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromUtf8(kHeadings[section]);
}

Qt::ItemFlags ListPaneModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == 0) flags |= Qt::ItemIsEditable;
    return flags;
}

void ListPaneModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// A row that exists is overwritten where it stands and a new one goes to the end; neither is moved
// to fit an earlier sort.
void ListPaneModel::SetRow(int entry, int icon, const list_pane_rows::RowTexts& texts) {
    const int found = RowOf(entry);
    if (found < 0) {
        const int row = static_cast<int>(rows_.size());
        beginInsertRows({}, row, row);
        rows_.push_back({entry, icon, texts});
        endInsertRows();
        return;
    }
    rows_[static_cast<std::size_t>(found)] = {entry, icon, texts};
    emit dataChanged(index(found, 0), index(found, list_pane_rows::kColumnCount - 1));
}

void ListPaneModel::SetText(int row, int column, const std::string& text) {
    rows_[static_cast<std::size_t>(row)].texts[static_cast<std::size_t>(column)] = text;
    emit dataChanged(index(row, column), index(row, column));
}

// Searches from the top, because entry numbers are in no fixed order after a sort.
int ListPaneModel::RowOf(int entry) const {
    const auto found =
        std::ranges::find_if(rows_, [entry](const Row& row) { return row.entry == entry; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

const std::string& ListPaneModel::TextAt(int row, int column) const {
    return rows_[static_cast<std::size_t>(row)].texts[static_cast<std::size_t>(column)];
}

void ListPaneModel::Sort(int column, bool descending) {
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    // Each key is built once here rather than at every comparison.
    for (const Row& row : rows_)
        keys.push_back(
            list_pane_rows::SortKey(column, row.texts[static_cast<std::size_t>(column)]));
    // `order` lists old row numbers in their new sequence, and newRowOf is its inverse. Keys c, a,
    // b give order 1, 2, 0 and newRowOf 2, 0, 1.
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](int a, int b) {
        const int compared = list_pane_rows::CompareKeys(keys[static_cast<std::size_t>(a)],
                                                         keys[static_cast<std::size_t>(b)]);
        // Descending turns the comparison round instead of reversing the result, so equal rows
        // keep their order in both directions.
        return descending ? compared > 0 : compared < 0;
    });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRowOf(rows_.size());
    for (std::size_t at = 0; at < order.size(); ++at) {
        sorted.push_back(std::move(rows_[static_cast<std::size_t>(order[at])]));
        newRowOf[static_cast<std::size_t>(order[at])] = static_cast<int>(at);
    }
    rows_ = std::move(sorted);
    // The persistent indexes still carry the old row numbers here, even though rows_ is already
    // sorted; newRowOf maps each to its new row before layoutChanged goes out.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.push_back(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListPaneModel::RemoveEntries(const std::vector<int>& removed) {
    // Rows go in runs from the last one up, so that the selection and the
    // current row of the rows that stay follow them.
    const auto isRemoved = [&removed](int entry) {
        // Both this search and the renumbering below need `removed` in ascending order.
        return std::binary_search(removed.begin(), removed.end(), entry);
    };
    for (int last = rowCount() - 1; last >= 0;) {
        if (!isRemoved(EntryAt(last))) {
            --last;
            continue;
        }
        // Widens the run upwards over neighbouring removed rows, so that they leave in one
        // notification. Rows above the run keep their numbers, and the loop goes on from there.
        int first = last;
        while (first > 0 && isRemoved(EntryAt(first - 1)))
            --first;
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
    for (Row& row : rows_) {
        // An entry drops by the number of removed entries below it. With 2 and 5 removed, entry 7
        // becomes 5, entry 4 becomes 3 and entry 1 stays.
        const auto below = std::lower_bound(removed.begin(), removed.end(), row.entry);
        row.entry -= static_cast<int>(below - removed.begin());
    }
}
