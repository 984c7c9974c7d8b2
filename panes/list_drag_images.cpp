/*
 * Paints rows into a transparent pixmap just large enough for the union of their rectangles. Both
 * makers shift each rectangle by minus the union's top left corner before painting, and return
 * that corner as the origin, so the picture can be laid exactly over the rows it was made from.
 */
#include "panes/list_drag_images.h"

#include <QPainter>

#include "panes/list_pane_rows.h"

namespace list_drag_images {

namespace {

constexpr int kTextIndent = 2;
const QColor kOutlineGrey(128, 128, 128);

QRect RowBounds(const DragRow& row) {
    return row.iconRect.united(row.labelRect);
}

// Never smaller than 1 by 1: an empty selection gives an empty union, and QPainter cannot paint on
// a null pixmap. The fill is needed because a new pixmap's content is undefined.
QPixmap TransparentPixmap(QSize size) {
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

DragImage MakeRowDragImage(const DragRow& row, const QFont& font, const QColor& textColour) {
    const QRect bounds = RowBounds(row);
    DragImage image{TransparentPixmap(bounds.size()), bounds.topLeft()};
    QPainter painter(&image.picture);
    const QRect icon = row.iconRect.translated(-bounds.topLeft());
    // Measured in device independent pixels, so that a high-density icon is centred by the size it
    // is drawn at.
    QRect iconPlace(QPoint(), row.icon.deviceIndependentSize().toSize());
    iconPlace.moveCenter(icon.center());
    painter.drawPixmap(iconPlace.topLeft(), row.icon);
    const QRect label = row.labelRect.translated(-bounds.topLeft());
    painter.setFont(font);
    painter.setPen(textColour);
    painter.setClipRect(label);
    const QString text =
        list_pane_rows::CutToWidth(row.label, QFontMetrics(font), row.labelRect.width());
    painter.drawText(label.adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

DragImage MakeSelectionDragImage(const std::vector<DragRow>& rows) {
    QRect bounds;
    for (const DragRow& row : rows)
        bounds = bounds.united(RowBounds(row));
    DragImage image{TransparentPixmap(bounds.size()), bounds.topLeft()};
    QPainter painter(&image.picture);
    painter.setPen(QPen(kOutlineGrey, 1));
    painter.setBrush(Qt::NoBrush);
    for (const DragRow& row : rows) {
        // A one pixel pen draws one pixel beyond a rectangle's width and height, so a 16 by 16 box
        // is drawn as 15 by 15 and covers pixels 0 to 15.
        painter.drawRect(row.iconRect.translated(-bounds.topLeft()).adjusted(0, 0, -1, -1));
        const QRect label = row.labelRect.translated(-bounds.topLeft());
        const int middle = label.top() + label.height() / 2;
        painter.drawLine(label.left(), middle, label.right(), middle);
    }
    return image;
}

}  // namespace list_drag_images
