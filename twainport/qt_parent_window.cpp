#include "twainport/qt_parent_window.h"

#include <QApplication>
#include <QWidget>

namespace twainport {
namespace {

// The widget the handle names, only when it is one of the application's.
QWidget* WidgetOf(void* handle) {
    if (handle == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget == handle) return widget;
    }
    return nullptr;
}

}  // namespace

bool QtParentWindow::IsWindow(void* handle) const {
    return WidgetOf(handle) != nullptr;
}

bool QtParentWindow::IsEnabled(void* handle) const {
    QWidget* widget = WidgetOf(handle);
    return widget != nullptr && widget->isEnabled();
}

void QtParentWindow::SetEnabled(void* handle, bool enabled) {
    if (QWidget* widget = WidgetOf(handle)) widget->setEnabled(enabled);
}

bool QtParentWindow::IsActive(void* handle) const {
    QWidget* widget = WidgetOf(handle);
    return widget != nullptr && widget->isActiveWindow();
}

void QtParentWindow::Activate(void* handle) {
    if (QWidget* widget = WidgetOf(handle)) widget->activateWindow();
}

void InstallQtParentWindow() {
    static QtParentWindow windows;
    static const bool installed = (InstallParentWindow(&windows), true);
    (void)installed;
}

}  // namespace twainport
