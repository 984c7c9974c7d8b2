// CDragSortListCtrl: the page-order dialog's list of pages. Its selected
// rows are dragged with the left button, tracked on the list itself, and
// put where they are dropped, a line marking the place they would go; a
// place next to the selection is refused (it would change nothing). A click
// on the heading sorts the rows by title, ascending first, then the other
// way on each click. Each row's data is its page's position in the
// dialog's pages. Owned by its dialog.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "panes/list_drag_images.h"

class QLabel;

class CDragSortListCtrl final : public QTreeWidget {
public:
    explicit CDragSortListCtrl(QWidget* parent);

    // Appends a row for the page at `position` of the dialog's pages.
    void AddRow(const QString& text, const QPixmap& icon, int position);
    // The rows' data from the top row to the bottom.
    std::vector<int> Order() const;

    // Sorts the rows by their texts, the other way than the sort before.
    void SortByTitle();

    // The running drag, for the dialog and tests.
    bool Dragging() const { return dragging_; }
    // The row the dragged rows would go before (the row count: after the
    // last); -1 none.
    int InsertionIndex() const { return insertionIndex_; }
    bool InsertionAllowed() const { return insertionAllowed_; }
    // The picture that follows the pointer; null when no drag runs.
    QPixmap DragPicture() const;
    // Where the insertion line runs (viewport coordinates); nothing when
    // none is shown.
    std::optional<int> InsertionLineY() const;

    // Which rows a drop before row `index` puts where: the positions, top to
    // bottom, of the unselected rows above the index, the selected rows, and
    // the unselected rows at or below it.
    static std::vector<int> DroppedOrder(const std::vector<bool>& selected, int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnBeginDrag(int row, QPoint point);
    void OnTrack(QPoint point);
    void OnDrop();
    // The insertion index for a pointer at `point` in the viewport.
    int IndexAt(QPoint point) const;
    // Whether a drop before `index` would move anything.
    bool Allowed(int index) const;
    // The list's rows in the order of `positions` (row positions now), their
    // selection and current row kept.
    void ReorderRows(const std::vector<int>& positions);
    std::vector<bool> SelectedRows() const;
    // The drag pictures of one row and of the selected rows.
    list_drag_images::DragImage MakeRowDragImage(int row) const;
    list_drag_images::DragImage MakeSelectionDragImage() const;
    list_drag_images::DragRow DragRowOf(int row) const;

    // The direction of the next title sort: flipped before each sort.
    bool sortFlag_ = true;
    bool dragging_ = false;
    // A left press on a row that may become a drag, and where it was.
    int pressedRow_ = -1;
    QPoint pressPoint_;
    QLabel* dragImage_;
    QPoint hotSpot_;
    int insertionIndex_ = -1;
    bool insertionAllowed_ = false;
};
