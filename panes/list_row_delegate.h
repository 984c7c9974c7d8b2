// ListRowDelegate: draws the list pane's rows (the icon, then each column's
// text cut with "..." to its width, the selection and the focus frame) and
// makes the in-place title editor of the title column, handing its text to
// the pane when the edit is committed.
#pragma once

#include <QStyledItemDelegate>

class CListPane;

class ListRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Room left of the title for the row's icon.
    static constexpr int kIconRoom = 19;

    explicit ListRowDelegate(CListPane& pane);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    CListPane& pane_;
};
