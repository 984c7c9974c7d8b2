// LockedUpdates: a widget's updates stay off while one lives, and come back
// on every way out. When they are off already (the widget's own, or the
// window's while it changes its bars) nothing is touched: turning them off
// here would pin them off, and the window, turning its own back on, would
// pass the widget by.
#pragma once

#include <QWidget>

class LockedUpdates {
public:
    explicit LockedUpdates(QWidget& widget) : widget_(widget), locking_(widget.updatesEnabled()) {
        if (locking_) widget_.setUpdatesEnabled(false);
    }
    ~LockedUpdates() {
        if (locking_) widget_.setUpdatesEnabled(true);
    }
    LockedUpdates(const LockedUpdates&) = delete;
    LockedUpdates& operator=(const LockedUpdates&) = delete;

private:
    QWidget& widget_;
    bool locking_;
};
