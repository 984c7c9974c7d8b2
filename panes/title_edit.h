// CTitleEdit: the list pane's in-place title editor. Tab stays in the editor
// (Enter commits and Escape cancels through the view); a click outside it
// takes the focus away, which commits the edit.
#pragma once

#include <QLineEdit>

class CTitleEdit final : public QLineEdit {
    Q_OBJECT

public:
    explicit CTitleEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
