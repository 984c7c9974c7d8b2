/*
 * Lets the user reorder a flat list of titles by dragging selected rows or by clicking the
 * heading. A left press notes the row, a long enough move starts the drag, OnTrack follows the
 * pointer and keeps the insertion index, and the release drops there. Dragging and sorting both
 * end in ReorderRows, which takes a list of old row numbers in their new order. Each row carries
 * the position it was added with, so Order can report the arrangement at any time.
 */
#include "panes/drag_sort_list_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <numeric>

#include "panes/list_pane_rows.h"
#include "panes/page_row_icons.h"

namespace {

// Rows are probed at this fixed x, so only the pointer's height decides where a drop goes.
constexpr int kHitX = 2;
constexpr int kLineWidth = 2;
const QColor kLineColour(255, 255, 0);

}  // namespace

// The drag picture is a child of the viewport, so it is placed in the same coordinates as mouse
// positions and row rectangles.
CDragSortListCtrl::CDragSortListCtrl(QWidget* parent)
    : QTreeWidget(parent), dragImage_(new QLabel(viewport())) {
    setObjectName(QStringLiteral("c10371"));
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("タイトル")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // The rows are sorted by the list itself; turning Qt's sorting off makes
    // the heading unclickable, so it is made clickable after.
    setSortingEnabled(false);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CDragSortListCtrl::SortByTitle);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(QSize(page_row_icons::kIconSide, page_row_icons::kIconSide));
    dragImage_->setObjectName(QStringLiteral("DragImage"));
    // The picture lies under the pointer during a drag; without this it would take the mouse
    // events meant for the list.
    dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragImage_->hide();
}

// `position` is stored in the item itself and travels with it through every reordering. The list
// owns the new row.
void CDragSortListCtrl::AddRow(const QString& text, const QPixmap& icon, int position) {
    auto* row = new QTreeWidgetItem({text});
    row->setIcon(0, icon);
    row->setData(0, Qt::UserRole, position);
    addTopLevelItem(row);
}

// The stored positions from top to bottom: rows added as 0, 1, 2 with the last one moved to the
// top give 2, 0, 1.
std::vector<int> CDragSortListCtrl::Order() const {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(topLevelItemCount()));
    for (int row = 0; row < topLevelItemCount(); ++row)
        order.push_back(topLevelItem(row)->data(0, Qt::UserRole).toInt());
    return order;
}

// Each click on the heading flips the direction. Row numbers are sorted rather than rows:
// ascending titles b, a, c give the positions 1, 0, 2.
void CDragSortListCtrl::SortByTitle() {
    sortFlag_ = !sortFlag_;
    const bool descending = sortFlag_;
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(topLevelItemCount()));
    for (int row = 0; row < topLevelItemCount(); ++row)
        keys.push_back(topLevelItem(row)->text(0).toStdString());
    std::vector<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    // The stable sort leaves rows with equal titles in their present order, in either direction.
    // Both comparisons are strict, as the sort requires.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int order = list_pane_rows::CompareKeys(keys[static_cast<std::size_t>(a)],
                                                      keys[static_cast<std::size_t>(b)]);
        return descending ? order > 0 : order < 0;
    });
    ReorderRows(positions);
}

QPixmap CDragSortListCtrl::DragPicture() const {
    if (!dragging_) return {};
    return dragImage_->pixmap();
}

// The line lies on the top edge of the row at the insertion index. An index equal to the row count
// has no such row, so the bottom of the last one serves. QRect's bottom is the last pixel inside,
// hence the 1: top 40 and height 20 give bottom 59 and a line at 60.
std::optional<int> CDragSortListCtrl::InsertionLineY() const {
    if (!insertionAllowed_ || insertionIndex_ < 0) return std::nullopt;
    const int count = topLevelItemCount();
    if (insertionIndex_ < count) return visualItemRect(topLevelItem(insertionIndex_)).top();
    return visualItemRect(topLevelItem(count - 1)).bottom() + 1;
}

// Gathers the selected rows at `index`, counted in the old order, and keeps the relative order of
// both groups. With five rows, 1 and 3 selected and index 4, the unselected 0 and 2 come first,
// then 1 and 3, then 4.
std::vector<int> CDragSortListCtrl::DroppedOrder(const std::vector<bool>& selected, int index) {
    std::vector<int> order;
    order.reserve(selected.size());
    const int count = static_cast<int>(selected.size());
    for (int row = 0; row < index && row < count; ++row)
        if (!selected[static_cast<std::size_t>(row)]) order.push_back(row);
    for (int row = 0; row < count; ++row)
        if (selected[static_cast<std::size_t>(row)]) order.push_back(row);
    for (int row = std::max(index, 0); row < count; ++row)
        if (!selected[static_cast<std::size_t>(row)]) order.push_back(row);
    return order;
}

void CDragSortListCtrl::mousePressEvent(QMouseEvent* event) {
    // Right presses are ignored while a drag runs.
    if (dragging_) return;
    // The base class goes first so that the selection is up to date before a drag can start from
    // this press.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    pressedRow_ = item != nullptr ? indexOfTopLevelItem(item) : -1;
    pressPoint_ = event->position().toPoint();
}

void CDragSortListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_) return OnTrack(point);
    // While the left button is held on a row, moves are kept from the base class, which would
    // otherwise extend the selection. A press on empty space leaves pressedRow_ at -1 and keeps
    // the normal behaviour.
    if (pressedRow_ == -1 || !(event->buttons() & Qt::LeftButton))
        return QTreeWidget::mouseMoveEvent(event);
    if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
        OnBeginDrag(pressedRow_, point);
}

void CDragSortListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // During a drag only the left button ends it, and the base class does not see the release.
    if (dragging_) {
        if (event->button() == Qt::LeftButton) OnDrop();
        return;
    }
    if (event->button() == Qt::LeftButton) pressedRow_ = -1;
    QTreeWidget::mouseReleaseEvent(event);
}

void CDragSortListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!dragging_) QTreeWidget::mouseDoubleClickEvent(event);
}

void CDragSortListCtrl::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    const std::optional<int> line = InsertionLineY();
    if (!line) return;
    // Drawn over the rows so that it shows on any colour.
    QPainter painter(viewport());
    // Exclusive or with yellow turns white into blue and black into yellow. The line is centred on
    // its y: for 40 it covers pixels 39 and 40.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(0, *line - kLineWidth / 2, viewport()->width(), kLineWidth),
                     kLineColour);
}

void CDragSortListCtrl::OnBeginDrag(int row, QPoint point) {
    dragging_ = true;
    const list_drag_images::DragImage image = selectionModel()->selectedRows().size() == 1
                                                  ? MakeRowDragImage(row)
                                                  : MakeSelectionDragImage();
    // The offset from the picture's origin to the pressed point, so that point stays under the
    // pointer. A press at (30, 50) with origin (4, 40) gives (26, 10); with the pointer at (35,
    // 58) the picture goes to (9, 48).
    hotSpot_ = pressPoint_ - image.origin;
    dragImage_->setPixmap(image.picture);
    dragImage_->resize(image.picture.size());
    dragImage_->move(point - hotSpot_);
    dragImage_->raise();
    dragImage_->show();
    OnTrack(point);
}

void CDragSortListCtrl::OnTrack(QPoint point) {
    const bool inside = viewport()->rect().contains(point);
    const int index = inside ? IndexAt(point) : -1;
    const bool allowed = inside && Allowed(index);
    // Scrolling and repainting are done only when the target changes. Both rows next to the gap
    // are brought into view, so the user sees what the drop would land between.
    if (index != insertionIndex_ || allowed != insertionAllowed_) {
        insertionIndex_ = index;
        insertionAllowed_ = allowed;
        const int count = topLevelItemCount();
        if (index >= 0 && index < count)
            scrollToItem(topLevelItem(index), QAbstractItemView::EnsureVisible);
        if (index > 0) scrollToItem(topLevelItem(index - 1), QAbstractItemView::EnsureVisible);
        viewport()->update();
    }
    dragImage_->move(point - hotSpot_);
    viewport()->setCursor(allowed ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void CDragSortListCtrl::OnDrop() {
    dragImage_->hide();
    dragImage_->clear();
    dragging_ = false;
    pressedRow_ = -1;
    viewport()->unsetCursor();
    // The base class handled the press but not the release, so its state is put back by hand.
    setState(QAbstractItemView::NoState);
    // Must run before the insertion index and flag are cleared. A refused place leaves the order
    // alone.
    if (insertionAllowed_) ReorderRows(DroppedOrder(SelectedRows(), insertionIndex_));
    insertionIndex_ = -1;
    insertionAllowed_ = false;
    viewport()->update();
}

// Finds the gap nearest the pointer by probing half a row below it, then half a row above. With
// rows 20 high from y 0, y 5 probes 15 and gives 0, while y 12 probes 22 and gives 1. Near the end
// only the upper probe hits, which gives the row count; further down, or with no rows, the result
// is -1.
int CDragSortListCtrl::IndexAt(QPoint point) const {
    if (topLevelItemCount() == 0) return -1;
    const int rowHeight = visualItemRect(topLevelItem(0)).height();
    if (QTreeWidgetItem* below = itemAt(QPoint(kHitX, point.y() + rowHeight / 2)))
        return indexOfTopLevelItem(below);
    if (QTreeWidgetItem* above = itemAt(QPoint(kHitX, point.y() - rowHeight / 2)))
        return indexOfTopLevelItem(above) + 1;
    return -1;
}

// A gap touching a selected row is refused: with only row 2 selected, indexes 2 and 3 are out. The
// index may equal the row count, so the row below is looked at only when there is one.
bool CDragSortListCtrl::Allowed(int index) const {
    if (index == -1) return false;
    if (index < topLevelItemCount() && topLevelItem(index)->isSelected()) return false;
    return index == 0 || !topLevelItem(index - 1)->isSelected();
}

// `positions` must name each present row exactly once: a row left out would be taken from the list
// and not put back. Selection and current row are noted first, because taking items out loses
// them.
void CDragSortListCtrl::ReorderRows(const std::vector<int>& positions) {
    const std::vector<bool> selected = SelectedRows();
    const int current = currentItem() != nullptr ? indexOfTopLevelItem(currentItem()) : -1;
    QList<QTreeWidgetItem*> rows;
    // Taken from the end so the remaining indexes stay valid; prepending restores the old order,
    // so rows.at(position) is the row that stood there.
    for (int row = topLevelItemCount() - 1; row >= 0; --row)
        rows.prepend(takeTopLevelItem(row));
    QList<QTreeWidgetItem*> ordered;
    ordered.reserve(rows.size());
    for (const int position : positions)
        ordered.append(rows.at(position));
    addTopLevelItems(ordered);
    for (const int position : positions) {
        QTreeWidgetItem* row = rows.at(position);
        // NoUpdate moves the current row without touching the selection, which is restored row by
        // row.
        if (position == current) setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        row->setSelected(selected[static_cast<std::size_t>(position)]);
    }
}

std::vector<bool> CDragSortListCtrl::SelectedRows() const {
    std::vector<bool> selected(static_cast<std::size_t>(topLevelItemCount()));
    for (int row = 0; row < topLevelItemCount(); ++row)
        selected[static_cast<std::size_t>(row)] = topLevelItem(row)->isSelected();
    return selected;
}

// Fills a style option for the row so that the style can say where its icon and text lie. Without
// the two feature flags the style would treat the row as having neither.
list_drag_images::DragRow CDragSortListCtrl::DragRowOf(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(item);
    option.rect = visualRect(index);
    option.index = index;
    option.text = item->text(0);
    option.icon = item->icon(0);
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    return {style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this),
            style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this),
            item->icon(0).pixmap(iconSize()), item->text(0)};
}

list_drag_images::DragImage CDragSortListCtrl::MakeRowDragImage(int row) const {
    return list_drag_images::MakeRowDragImage(DragRowOf(row), font(),
                                              palette().color(QPalette::WindowText));
}

// Collects the selected rows from top to bottom, whatever order they were selected in.
list_drag_images::DragImage CDragSortListCtrl::MakeSelectionDragImage() const {
    std::vector<list_drag_images::DragRow> rows;
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected()) rows.push_back(DragRowOf(row));
    return list_drag_images::MakeSelectionDragImage(rows);
}
