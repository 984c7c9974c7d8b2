/*
 * Fills a tree widget with one flat row per entry and stores the entry's index in the row's first
 * column. Double clicks and the selection queries read the index back from there, so callers deal
 * in entry indexes and not in row positions. Rows stay in the order they were added, since
 * SortRows moves nothing and only reports the count when asked.
 */
#include "panes/minimal_list_pane.h"

#include <QScrollBar>
#include <array>

namespace {

constexpr int kEntryRole = Qt::UserRole;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// 20240301 becomes "2024/03/01": 20240301 / 10000 is 2024, 202403 % 100 is 3 and 20240301 % 100 is
// 1, the last two padded to two digits. Zero or a negative date leaves the column empty.
QString DateText(std::int32_t date) {
    if (date <= 0) return {};
    return QString("%1/%2/%3")
        .arg(date / 10000)
        .arg(date / 100 % 100, 2, 10, QChar('0'))
        .arg(date % 100, 2, 10, QChar('0'));
}

}  // namespace

MinimalListPane::MinimalListPane(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHeaderLabels({QString::fromUtf8("タイトル"), QString::fromUtf8("正式発行日"),
                     QString::fromUtf8("最終更新日"), QString::fromUtf8("最終参照日")});
    setColumnWidth(0, 240);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) {
        emit openRequested(row->data(0, kEntryRole).toInt());
    });
}

void MinimalListPane::DeleteAllRows() {
    clear();
}

void MinimalListPane::AddRow(int index, const StackInfo* stack, const ItemInfo& item) {
    // Giving the tree as parent appends the row and makes the tree its owner, so clear() deletes
    // it.
    auto* row = new QTreeWidgetItem(this);
    row->setData(0, kEntryRole, index);
    row->setText(0, Utf8(stack != nullptr ? stack->StackTitle : item.Title + "." + item.ItemExt));
    // A stack, when given, supplies both the title and the dates, and `item` is not read.
    const std::array<std::int32_t, 3> dates = [&]() -> std::array<std::int32_t, 3> {
        if (stack != nullptr)
            return {stack->OfficialDate, stack->LastModifiedDate, stack->LastAccessedDate};
        return {item.OfficialDate, item.LastModifiedDate, item.LastAccessedDate};
    }();
    // Columns 1 to 3 take dates 0 to 2, so the array must keep the order of the header labels.
    for (int column = 1; column <= 3; ++column)
        row->setText(column, DateText(dates[static_cast<std::size_t>(column - 1)]));
}

void MinimalListPane::SortRows(int, bool reportCount) {
    if (reportCount) emit countReported(RowCount());
}

QPoint MinimalListPane::ScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void MinimalListPane::RestoreScrollPosition(QPoint position) {
    // A scroll bar holds its value within its current range, so the rows have to be back before a
    // position far down can be restored.
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

void MinimalListPane::SelectOnlyEntry(int index) {
    // The loop goes on after a match because the other rows still have to be deselected. An index
    // that no row carries leaves nothing selected.
    for (int row = 0; row < RowCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        const bool found = item->data(0, kEntryRole).toInt() == index;
        item->setSelected(found);
        if (found) scrollToItem(item, QAbstractItemView::EnsureVisible);
    }
}

// The entries come in row order from the top, not in the order they were clicked.
std::vector<int> MinimalListPane::SelectedEntries() const {
    std::vector<int> selected;
    for (int row = 0; row < RowCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            selected.push_back(topLevelItem(row)->data(0, kEntryRole).toInt());
    }
    return selected;
}

int MinimalListPane::FirstSelected() const {
    for (int row = 0; row < RowCount(); ++row) {
        if (topLevelItem(row)->isSelected()) return topLevelItem(row)->data(0, kEntryRole).toInt();
    }
    return -1;
}
