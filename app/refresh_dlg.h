// CRefreshDlg: the progress dialog of refreshing a folder from disk. The
// caller shows it and puts the main window in its modal state; it disables
// nothing itself.
#pragma once

#include "app/modeless_dialog.h"

class CCenteredTextStatic;
class QPushButton;

class CRefreshDlg : public ModelessDialog {
    Q_OBJECT

public:
    explicit CRefreshDlg(QWidget* parent = nullptr);

    // The status text, repainted at once when it changes.
    void SetStatusText(const QString& text);
    bool CheckCancel();

protected:
    void OnCancel() override;

private:
    CCenteredTextStatic* status_;
    QPushButton* cancel_;
};
