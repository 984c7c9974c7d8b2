// What the scanner front end does to the owner window of a scan (a QWidget*
// passed as void*): its enabled state, bringing it to the front without the
// focus, and the page message sent to it. The core links no widgets: the
// shared library installs the Qt form, tests install their own.
#pragma once

#include <cstdint>

namespace scanfront {

class OwnerWindow {
public:
    virtual ~OwnerWindow() = default;
    virtual bool IsEnabled(void* owner) const = 0;
    virtual void SetEnabled(void* owner, bool enabled) = 0;
    // Brings a visible owner that is not already in front to the front
    // without activating it.
    virtual void RaiseWithoutFocus(void* owner) = 0;
    // Sends the message synchronously; true when the owner took it.
    virtual bool Send(void* owner, int message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

// The installed form; without one, no handle is a window and nothing is
// sent.
OwnerWindow& CurrentOwnerWindow();
void InstallOwnerWindow(OwnerWindow* windows);

// Installs `windows` for the lifetime of this object and puts the previous
// form back afterwards.
class ScopedOwnerWindow {
public:
    explicit ScopedOwnerWindow(OwnerWindow& windows);
    ~ScopedOwnerWindow();
    ScopedOwnerWindow(const ScopedOwnerWindow&) = delete;
    ScopedOwnerWindow& operator=(const ScopedOwnerWindow&) = delete;

private:
    OwnerWindow* previous_;
};

}  // namespace scanfront
