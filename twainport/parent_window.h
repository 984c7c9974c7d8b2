// What the library does to its caller's windows. A window handle is a
// QWidget* passed as void*; the library itself links no widgets, so the
// shared library installs the Qt form and tests install their own.
#pragma once

namespace twainport {

class ParentWindow {
public:
    virtual ~ParentWindow() = default;
    // Whether the handle names one of the application's live widgets.
    virtual bool IsWindow(void* handle) const = 0;
    virtual bool IsEnabled(void* handle) const = 0;
    virtual void SetEnabled(void* handle, bool enabled) = 0;
    virtual bool IsActive(void* handle) const = 0;
    virtual void Activate(void* handle) = 0;
};

// The installed form; without one, no handle is a window.
ParentWindow& CurrentParentWindow();
void InstallParentWindow(ParentWindow* windows);

}  // namespace twainport
