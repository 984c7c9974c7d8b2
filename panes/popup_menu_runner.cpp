/*
 * Sends every menu through one process-wide runner pointer, falling back to a runner that executes
 * the menu itself. The pointer is borrowed, so an installed runner must outlive its scope object,
 * and nested scopes must end in reverse order.
 */
#include "panes/popup_menu_runner.h"

#include <QAction>
#include <QMenu>

namespace {

class ShownMenu final : public PopupMenuRunner {
public:
    int Run(QMenu& menu, QPoint global) override {
        const QAction* chosen = menu.exec(global);
        return chosen != nullptr ? chosen->data().toInt() : 0;
    }
};

PopupMenuRunner*& Installed() {
    static PopupMenuRunner* runner = nullptr;
    return runner;
}

}  // namespace

int RunPopupMenu(QMenu& menu, QPoint global) {
    static ShownMenu shown;
    PopupMenuRunner* runner = Installed();
    return (runner != nullptr ? *runner : shown).Run(menu, global);
}

ScopedPopupMenuRunner::ScopedPopupMenuRunner(PopupMenuRunner& runner) : previous_(Installed()) {
    Installed() = &runner;
}

ScopedPopupMenuRunner::~ScopedPopupMenuRunner() {
    Installed() = previous_;
}
