// CPageListCtrl: the page selection dialog's list of pages, one column
// without a header. A left press or double-click beside the rows does
// nothing, so that the selection cannot be cleared that way; right presses
// do nothing at all; a double-click on a row chooses it (`rowChosen`, which
// the dialog takes once the event is handled). Owned by its dialog.
#pragma once

#include <QTreeWidget>

class CPageListCtrl final : public QTreeWidget {
    Q_OBJECT

public:
    explicit CPageListCtrl(QWidget* parent);

    // The first selected row; -1 when none is selected.
    int FirstSelectedRow() const;
    // Selects and focuses `row`.
    void SelectRow(int row);

signals:
    void rowChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Whether a press or double-click is left to the list: a left one on a
    // row.
    bool Handled(const QMouseEvent& event) const;
};
