// The library's progress window of a buffered transfer: a bar from 0 to 16
// and a Cancel button. Pressing Cancel (or Escape) sets the cancel state to
// 2, which the transfer's pump answers; the window stays until the transfer
// closes it.
#pragma once

#include "twainport/library_window.h"

class QProgressBar;
class QPushButton;

namespace twainport {

class ProgressWindow final : public LibraryWindow {
public:
    static constexpr int kBarEnd = 16;

    ProgressWindow();

    // The bar at `position`, kept within 0 to 16.
    void SetPosition(int position);
    // 0 none, 1 OK, 2 Cancel.
    int cancelState() const { return cancelState_; }
    // The Cancel button takes the focus back whenever it loses it.
    void KeepCancelFocus();

    QProgressBar* bar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

    // OK and Cancel only set the cancel state.
    void done(int result) override;

private:
    QProgressBar* bar_;
    QPushButton* cancel_;
    int cancelState_ = 0;
};

}  // namespace twainport
