/*
 * Disables the owner's top-level window and remembers it only if it was enabled, so Destroy leaves
 * a window that was already disabled alone.
 */
#include "app/dlg_twain_wait.h"

bool CDlgTwainWait::Create(QWidget* owner) {
    if (owner == nullptr) return false;
    QWidget* window = owner->window();
    if (window->isEnabled()) {
        window->setEnabled(false);
        disabled_ = window;
    }
    return true;
}

void CDlgTwainWait::Destroy() {
    if (disabled_) disabled_->setEnabled(true);
    disabled_ = nullptr;
}
