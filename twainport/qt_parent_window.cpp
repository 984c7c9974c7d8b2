/*
 * Resolves each opaque handle by searching the application's current widgets, and repeats the
 * search in every call because a widget may have gone in between. An unknown handle reads as
 * disabled and inactive, and changes to it are ignored.
 */
#include "twainport/qt_parent_window.h"

#include <QApplication>
#include <QWidget>

namespace twainport {

QWidget* LiveWidget(void* handle) {
    if (handle == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    // Only addresses are compared, so a handle to a destroyed widget is never dereferenced.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget == handle) return widget;
    }
    return nullptr;
}

bool QtParentWindow::IsWindow(void* handle) const {
    return LiveWidget(handle) != nullptr;
}

bool QtParentWindow::IsEnabled(void* handle) const {
    QWidget* widget = LiveWidget(handle);
    return widget != nullptr && widget->isEnabled();
}

void QtParentWindow::SetEnabled(void* handle, bool enabled) {
    if (QWidget* widget = LiveWidget(handle)) widget->setEnabled(enabled);
}

bool QtParentWindow::IsActive(void* handle) const {
    QWidget* widget = LiveWidget(handle);
    return widget != nullptr && widget->isActiveWindow();
}

void QtParentWindow::Activate(void* handle) {
    if (QWidget* widget = LiveWidget(handle)) widget->activateWindow();
}

void InstallQtParentWindow() {
    static QtParentWindow windows;
    // The static initialiser performs the installation on the first call only.
    static const bool installed = (InstallParentWindow(&windows), true);
    (void)installed;
}

}  // namespace twainport
