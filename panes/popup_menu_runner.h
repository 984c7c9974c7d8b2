// PopupMenuRunner: the seam through which the panes show a context menu and
// learn the command chosen in it. The program shows the menu at the pointer
// and waits for the choice; tests install a runner that looks at the menu
// and answers a command of their own, so that no menu is ever shown there.
#pragma once

#include <QPoint>

class QMenu;

class PopupMenuRunner {
public:
    virtual ~PopupMenuRunner() = default;
    // Shows `menu` at the screen point `global` until the user chooses or
    // dismisses it: the command id of the chosen entry (its data), 0 for
    // none.
    virtual int Run(QMenu& menu, QPoint global) = 0;
};

// Shows the menu through the runner installed now (the menu itself when
// none is).
int RunPopupMenu(QMenu& menu, QPoint global);

// Installs `runner` for the lifetime of this object and puts the previous
// one back afterwards.
class ScopedPopupMenuRunner {
public:
    explicit ScopedPopupMenuRunner(PopupMenuRunner& runner);
    ~ScopedPopupMenuRunner();
    ScopedPopupMenuRunner(const ScopedPopupMenuRunner&) = delete;
    ScopedPopupMenuRunner& operator=(const ScopedPopupMenuRunner&) = delete;

private:
    PopupMenuRunner* previous_;
};
