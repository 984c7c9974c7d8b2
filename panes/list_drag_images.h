// The pictures that follow the pointer while rows of a list are dragged (the
// list pane's rows, the page-order dialog's): one row's icon and label, or
// an outline of every selected row, a box for each icon and a line through
// each label. Made from the rows' rectangles in the list's client
// coordinates; transparent wherever nothing is drawn.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace list_drag_images {

// One row as the list shows it.
struct DragRow {
    QRect iconRect;
    QRect labelRect;
    QPixmap icon;
    QString label;
};

// A drag's picture and where its top left corner stood in the list.
struct DragImage {
    QPixmap picture;
    QPoint origin;
};

// The row's icon and its label in `font` and `textColour`, the label cut
// with "..." when it does not fit its rectangle.
DragImage MakeRowDragImage(const DragRow& row, const QFont& font, const QColor& textColour);

// A grey box on each row's icon rectangle and a grey line through the middle
// of each row's label rectangle, over the union of all of them.
DragImage MakeSelectionDragImage(const std::vector<DragRow>& rows);

}  // namespace list_drag_images
