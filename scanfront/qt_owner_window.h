// The owner window of a scan as the application's Qt widget: a handle counts
// only while it names one of the application's live widgets, and the page
// message reaches it as the private-message event.
#pragma once

#include "scanfront/owner_window.h"

class QWidget;

namespace scanfront {

// The widget the handle names, only while it is one of the application's
// live widgets; null otherwise and in a process without widgets.
QWidget* OwnerWidget(void* owner);

class QtOwnerWindow final : public OwnerWindow {
public:
    bool IsEnabled(void* owner) const override;
    void SetEnabled(void* owner, bool enabled) override;
    void RaiseWithoutFocus(void* owner) override;
    bool Send(void* owner, int message, std::intptr_t wParam, std::intptr_t lParam) override;
};

// Installs the Qt form for the process once.
void InstallQtOwnerWindow();

}  // namespace scanfront
