/*
 * Shows each entry as an icon with a caption and leaves the placing to Qt's icon view. Two kinds
 * of number are in use: AddCell returns a cell's position, which CellAnchor, CellExtent and
 * SelectOnly take, while openRequested and FirstSelected give the entry index stored in the cell.
 * Cells stay in the order they were added; arranging them means a fresh layout, then the optional
 * scroll to the top and report of the count.
 */
#include "panes/minimal_thumbnail_pane.h"

#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int kEntryRole = Qt::UserRole;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

MinimalThumbnailPane::MinimalThumbnailPane(QWidget* parent)
    : QListWidget(parent),
      stackIcon_(style()->standardIcon(QStyle::SP_FileDialogDetailedView)),
      itemIcon_(style()->standardIcon(QStyle::SP_FileIcon)) {
    setViewMode(QListView::IconMode);
    // Adjust lays the grid out again when the pane is resized; Static keeps the user from dragging
    // cells about.
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setGridSize(QSize(136, 100));
    setIconSize(QSize(48, 48));
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit openRequested(item->data(kEntryRole).toInt()); });
}

void MinimalThumbnailPane::SetRedraw(bool on) {
    setUpdatesEnabled(on);
}

void MinimalThumbnailPane::RepaintNow() {
    // Paints at once instead of queueing an update. Qt skips this while updates are off, so
    // SetRedraw(true) has to come first.
    viewport()->repaint();
}

void MinimalThumbnailPane::ClearCells() {
    clear();
}

int MinimalThumbnailPane::AddCell(int index, const StackInfo* stack, const ItemInfo* item,
                                  const ThumbInfo*, const std::string&, bool) {
    // The stack wins when both are given; with neither, the caption is empty.
    const bool isStack = stack != nullptr;
    const QString name = isStack ? Utf8(stack->StackTitle)
                                 : Utf8(item != nullptr ? item->Title + "." + item->ItemExt : "");
    // The list as parent appends the cell and owns it, which is why the position returned is
    // count() - 1.
    auto* cell = new QListWidgetItem(isStack ? stackIcon_ : itemIcon_, name, this);
    cell->setData(kEntryRole, index);
    return count() - 1;
}

void MinimalThumbnailPane::ArrangeThumbnails(int, bool resetScroll, bool reportCount) {
    // The sort code is ignored, so this does the same as RecalcScrollExtent.
    RecalcScrollExtent(resetScroll, reportCount);
}

void MinimalThumbnailPane::RecalcScrollExtent(bool resetScroll, bool reportCount) {
    // Qt would otherwise put the layout off, and the scroll bars would still have their old ranges
    // in the next step.
    doItemsLayout();
    if (resetScroll) ScrollOriginTo(QPoint(0, 0));
    if (reportCount) emit countReported(count());
}

QRect MinimalThumbnailPane::ClientRect() const {
    return viewport()->rect();
}

QPoint MinimalThumbnailPane::CellAnchor(int index) const {
    // The rectangle is relative to the viewport, so the anchor moves as the pane scrolls.
    const QRect cell = visualItemRect(item(index));
    return QPoint(cell.center().x(), cell.top());
}

QSize MinimalThumbnailPane::CellExtent(int index) const {
    return visualItemRect(item(index)).size();
}

QPoint MinimalThumbnailPane::ScrollOrigin() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void MinimalThumbnailPane::ScrollOriginTo(QPoint origin) {
    horizontalScrollBar()->setValue(origin.x());
    verticalScrollBar()->setValue(origin.y());
}

void MinimalThumbnailPane::SelectOnly(int index) {
    clearSelection();
    // A position outside the list gives null and leaves nothing selected. NoUpdate moves the
    // current cell without touching the selection just made.
    if (QListWidgetItem* cell = item(index)) {
        cell->setSelected(true);
        setCurrentItem(cell, QItemSelectionModel::NoUpdate);
    }
}

int MinimalThumbnailPane::FirstSelected() const {
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected()) return item(row)->data(kEntryRole).toInt();
    }
    return -1;
}

void MinimalThumbnailPane::SetCaptionFontSize(int tenths) {
    QFont captions = font();
    // 105 tenths make 10.5 points.
    captions.setPointSizeF(tenths / 10.0);
    setFont(captions);
}
