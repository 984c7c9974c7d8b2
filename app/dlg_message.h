// CDlgMessage: the modeless notice dialog ("多用途"), a main and a sub
// message over its disabled owner. It cannot be cancelled: its Cancel
// button is never shown, and Escape does nothing.
#pragma once

#include "app/modeless_dialog.h"

class CBufferedTextStatic;

class CDlgMessage : public ModelessDialog {
    Q_OBJECT

public:
    explicit CDlgMessage(QWidget* parent = nullptr);

    bool Create(QWidget* parent);
    // 0: the main message; any other line: the sub message, repainted at once.
    void SetText(int line, const QString& text);

private:
    CBufferedTextStatic* main_;
    CBufferedTextStatic* sub_;
};
