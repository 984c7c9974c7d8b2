// Disables a window for as long as the guard lives, so that every way out of
// a long or modal piece of work enables it again.
#pragma once

#include <QPointer>
#include <QWidget>

class DisabledWindow {
public:
    explicit DisabledWindow(QWidget& window) : window_(&window) { window.setEnabled(false); }
    ~DisabledWindow() {
        if (window_) window_->setEnabled(true);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    QPointer<QWidget> window_;
};
