/*
 * Holds one shared pointer to the window operations and answers with a do-nothing form while none
 * is installed, so callers need no null test.
 */
#include "scanfront/owner_window.h"

namespace scanfront {
namespace {

class NoWindows final : public OwnerWindow {
public:
    bool IsEnabled(void*) const override { return false; }
    void SetEnabled(void*, bool) override {}
    void RaiseWithoutFocus(void*) override {}
    bool Send(void*, int, std::intptr_t, std::intptr_t) override { return false; }
};

// Returning a reference lets the installers assign through it.
OwnerWindow*& Installed() {
    static OwnerWindow* installed = nullptr;
    return installed;
}

}  // namespace

OwnerWindow& CurrentOwnerWindow() {
    static NoWindows none;
    OwnerWindow* installed = Installed();
    return installed != nullptr ? *installed : none;
}

void InstallOwnerWindow(OwnerWindow* windows) {
    Installed() = windows;
}

// The pointer is borrowed, so `windows` must outlive this object, and nested scopes must end in
// reverse order.
ScopedOwnerWindow::ScopedOwnerWindow(OwnerWindow& windows) : previous_(Installed()) {
    Installed() = &windows;
}

ScopedOwnerWindow::~ScopedOwnerWindow() {
    Installed() = previous_;
}

}  // namespace scanfront
