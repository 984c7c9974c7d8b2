/*
 * Shows a dialog over an owner that is chosen and disabled when the dialog is not yet visible, and
 * that the destructor enables again.
 */
#include "twainport/library_window.h"

#include <QApplication>
#include <QWindow>

#include "twainport/qt_parent_window.h"

namespace twainport {
namespace {

QWidget* OwnerFor(void* parent, bool showUi) {
    QWidget* parentWidget = LiveWidget(parent);
    QWidget* active = QApplication::activeWindow();
    if (showUi) return active != nullptr ? active : parentWidget;
    return parentWidget != nullptr ? parentWidget : active;
}

}  // namespace

LibraryWindow::LibraryWindow() {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

LibraryWindow::~LibraryWindow() {
    // The QPointer is null when the owner was destroyed first.
    if (owner_ != nullptr) owner_->setEnabled(true);
}

void LibraryWindow::ShowOver(void* parent, bool showUi) {
    if (!isVisible()) {
        owner_ = OwnerFor(parent, showUi);
        if (owner_ != nullptr) {
            owner_->setEnabled(false);
            QWidget* ownerWindow = owner_->window();
            // Forces the native window into being; before the first show windowHandle() would
            // otherwise be null and the transient parent could not be set.
            winId();
            if (QWindow* handle = windowHandle())
                handle->setTransientParent(ownerWindow->windowHandle());
            // The size must be settled before the move, which centres by it.
            adjustSize();
            move(ownerWindow->geometry().center() - rect().center());
        }
    }
    show();
    raise();
}

}  // namespace twainport
