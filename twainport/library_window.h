// A modeless window of the library shown over its owner: the owner is
// disabled while the window is shown and enabled again when it goes; the
// window comes to the front without taking the focus. Not a child of the
// owner, so that disabling the owner leaves the window usable.
#pragma once

#include <QDialog>
#include <QPointer>

namespace twainport {

class LibraryWindow : public QDialog {
public:
    LibraryWindow();
    ~LibraryWindow() override;

    // Shows the window over its owner: with the source's user interface the
    // application's active window (else the parent), otherwise the parent
    // when it is one of the application's widgets (else the active window).
    // A window already shown is only brought to the front again.
    void ShowOver(void* parent, bool showUi);
    QWidget* owner() const { return owner_; }

private:
    QPointer<QWidget> owner_;
};

}  // namespace twainport
