// The library's windows as the application's Qt widgets: a handle is a
// window while it names one of the application's live widgets.
#pragma once

#include "twainport/parent_window.h"

class QWidget;

namespace twainport {

// The widget a handle names, only when it is one of the application's live
// widgets; null otherwise (also without a widget application).
QWidget* LiveWidget(void* handle);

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
