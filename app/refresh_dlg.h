// CRefreshDlg: the progress dialog of refreshing a folder from disk. The
// caller shows it and puts the main window in its modal state; it disables
// nothing itself.
#pragma once

#include "app/document/refresh_progress.h"
#include "app/modeless_dialog.h"

class CCenteredTextStatic;
class QPushButton;

class CRefreshDlg : public ModelessDialog, public RefreshProgress {
    Q_OBJECT

public:
    explicit CRefreshDlg(QWidget* parent = nullptr);

    // The status text, repainted at once when it changes.
    void SetStatusText(const std::string& text) override;
    bool CheckCancel() override;

protected:
    void OnCancel() override;

private:
    CCenteredTextStatic* status_;
    QPushButton* cancel_;
};
