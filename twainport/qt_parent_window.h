// The library's windows as the application's Qt widgets: a handle is a
// window while it names one of the application's live widgets.
#pragma once

#include "twainport/parent_window.h"

namespace twainport {

class QtParentWindow final : public ParentWindow {
public:
    bool IsWindow(void* handle) const override;
    bool IsEnabled(void* handle) const override;
    void SetEnabled(void* handle, bool enabled) override;
    bool IsActive(void* handle) const override;
    void Activate(void* handle) override;
};

// Installs the Qt form for the process once.
void InstallQtParentWindow();

}  // namespace twainport
