/*
 * Looks the owner handle up among the live Qt widgets on each call, so that a handle naming none
 * of them makes the call do nothing or answer false.
 */
#include "scanfront/qt_owner_window.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "platform/private_messages.h"

namespace scanfront {

QWidget* OwnerWidget(void* owner) {
    // The cast also fails under a plain QCoreApplication, which has no widgets to search.
    if (owner == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    const QWidgetList widgets = QApplication::allWidgets();
    // Only addresses are compared, so a handle left over from a destroyed widget is not
    // dereferenced during the search.
    const auto found = std::find(widgets.begin(), widgets.end(), owner);
    return found != widgets.end() ? *found : nullptr;
}

bool QtOwnerWindow::IsEnabled(void* owner) const {
    const QWidget* widget = OwnerWidget(owner);
    return widget != nullptr && widget->isEnabled();
}

void QtOwnerWindow::SetEnabled(void* owner, bool enabled) {
    if (QWidget* widget = OwnerWidget(owner)) widget->setEnabled(enabled);
}

// Raising a window does not activate it; one already active is in front.
void QtOwnerWindow::RaiseWithoutFocus(void* owner) {
    QWidget* widget = OwnerWidget(owner);
    if (widget == nullptr) return;
    // The owner may be a child widget, while stacking and activation belong to its top-level
    // window.
    QWidget* window = widget->window();
    if (window->isVisible() && !window->isActiveWindow()) window->raise();
}

bool QtOwnerWindow::Send(void* owner, int message, std::intptr_t wParam, std::intptr_t lParam) {
    QWidget* widget = OwnerWidget(owner);
    return widget != nullptr && platform::SendPrivateMessage(widget, message, wParam, lParam);
}

void InstallQtOwnerWindow() {
    static QtOwnerWindow windows;
    // The comma expression makes the install call part of a static's initialisation, which runs
    // once; later calls change nothing.
    static const bool installed = (InstallOwnerWindow(&windows), true);
    (void)installed;
}

}  // namespace scanfront
