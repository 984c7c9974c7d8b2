/*
 * Paints the rows cell by cell and runs the in-place edit of a title. Painting narrows one
 * rectangle as it goes: the title column first gives up the icon's room at its left, and the fill,
 * the clip, the text and the focus frame then use what is left. Editing passes by the model: the
 * editor is filled from the pane's own edit text for the row, and the committed text goes back to
 * the pane under the same row number.
 */
#include "panes/list_row_delegate.h"

#include <QPainter>

#include "panes/list_pane.h"
#include "panes/list_pane_rows.h"
#include "panes/title_edit.h"

namespace {

constexpr int kTextLeft = 2;
constexpr int kTextTop = 1;

}  // namespace

ListRowDelegate::ListRowDelegate(CListPane& pane) : QStyledItemDelegate(&pane), pane_(pane) {}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    const QColor background = palette.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const bool title = index.column() == list_pane_rows::kTitleColumn;
    QRect cell = option.rect;
    painter->save();
    if (title) {
        const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
        // The icon's room gets the plain background in a selected row too; the highlight is filled
        // only after the cell has been narrowed.
        painter->fillRect(QRect(cell.left(), cell.top(), kIconRoom, cell.height()),
                          palette.color(QPalette::Base));
        painter->drawPixmap(cell.left(), cell.top(), icon);
        if (selected) {
            // The tint goes over the icon, so it must follow drawPixmap. Alpha 96 of 255 is a
            // little over a third, which lets the icon show through.
            painter->fillRect(QRect(cell.left(), cell.top(), icon.width(), icon.height()),
                              QColor(background.red(), background.green(), background.blue(), 96));
        }
        // Only the left edge moves: a title column 240 pixels wide leaves 221 for the text.
        cell.setLeft(cell.left() + kIconRoom);
    }
    painter->fillRect(cell, background);
    // CutToWidth keeps at least one character however narrow the column is, so the clip is what
    // holds the text inside its own cell.
    painter->setClipRect(cell);
    painter->setPen(text);
    painter->setFont(option.font);
    const QString shown =
        list_pane_rows::CutToWidth(index.data().toString(), option.fontMetrics, cell.width());
    painter->drawText(cell.adjusted(kTextLeft, kTextTop, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      shown);
    painter->setClipping(false);
    if ((option.state & QStyle::State_HasFocus) != 0) {
        // The frame around the whole row: its top and bottom in every cell,
        // its ends in the first and last column.
        painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
        const QRect frame = cell.adjusted(0, 0, -1, -1);
        painter->drawLine(frame.topLeft(), frame.topRight());
        painter->drawLine(frame.bottomLeft(), frame.bottomRight());
        // The title's cell was narrowed above, so the frame begins right of the icon.
        if (title) painter->drawLine(frame.topLeft(), frame.bottomLeft());
        if (index.column() == list_pane_rows::kColumnCount - 1)
            painter->drawLine(frame.topRight(), frame.bottomRight());
    }
    painter->restore();
}

QWidget* ListRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
    return new CTitleEdit(parent);
}

void ListRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The cast relies on createEditor, which makes no other kind of editor.
    static_cast<CTitleEdit*>(editor)->setText(QString::fromStdString(pane_.EditText(index.row())));
}

void ListRowDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                   const QModelIndex& index) const {
    pane_.OnEndLabelEdit(index.row(), static_cast<CTitleEdit*>(editor)->text().toStdString());
}

void ListRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    // Starts the editor where paint starts the title's text area, so the icon stays visible during
    // the edit.
    editor->setGeometry(option.rect.adjusted(kIconRoom, 0, 0, 0));
}
