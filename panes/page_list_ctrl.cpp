/*
 * Sets up a plain list with single selection and filters the mouse before the base class sees it.
 * Presses and double-clicks both go through Handled, and those it turns down are swallowed,
 * leaving the selection as it is.
 */
#include "panes/page_list_ctrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

CPageListCtrl::CPageListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("c10241"));
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("タイトル")});
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // The rows must keep the order they were added in, because the chosen row number is turned
    // into a page number.
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(16, 16));
}

int CPageListCtrl::FirstSelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    // Qt promises no order for the selected rows, so the smallest is searched for.
    int first = rows.front().row();
    for (const QModelIndex& index : rows)
        first = std::min(first, index.row());
    return first;
}

void CPageListCtrl::SelectRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    // A row outside the list, such as -1, changes nothing.
    if (item == nullptr) return;
    setCurrentItem(item);
    item->setSelected(true);
}

bool CPageListCtrl::Handled(const QMouseEvent& event) const {
    return event.button() == Qt::LeftButton && indexAt(event.position().toPoint()).isValid();
}

void CPageListCtrl::mousePressEvent(QMouseEvent* event) {
    // Accepting the event keeps Qt from passing it on to the parent widget.
    if (!Handled(*event)) return event->accept();
    QTreeWidget::mousePressEvent(event);
}

void CPageListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!Handled(*event)) return event->accept();
    // The base class goes first, so the selection is up to date when rowChosen is emitted.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (FirstSelectedRow() != -1) emit rowChosen();
}
