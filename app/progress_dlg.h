// CProgressDlg: the progress dialog of regenerating thumbnails: a bar the
// caller moves, a text and Cancel, over the disabled main window. The caller
// shows it. With its Cancel button hidden the operation cannot be cancelled.
#pragma once

#include "app/document/regeneration_progress.h"
#include "app/modeless_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CProgressDlg : public ModelessDialog, public RegenerationProgress {
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    // Disables the main window (given back by DestroyWindow).
    bool Create();
    void SetText(const std::string& text) override;
    void SetPos(int percent) override;
    // 0 at once, pumping nothing, while the Cancel button is hidden;
    // otherwise pumps the waiting events and answers the request.
    bool CheckCancel() override;

    QProgressBar* progressBar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void OnCancel() override;

private:
    QProgressBar* bar_;
    QLabel* text_;
    QPushButton* cancel_;
};
