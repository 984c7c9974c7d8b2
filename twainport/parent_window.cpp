/*
 * Keeps one process-wide handler pointer and substitutes a do-nothing object while it is null, so
 * callers can use the returned reference without a check.
 */
#include "twainport/parent_window.h"

namespace twainport {
namespace {

class NoWindows final : public ParentWindow {
public:
    bool IsWindow(void*) const override { return false; }
    bool IsEnabled(void*) const override { return false; }
    void SetEnabled(void*, bool) override {}
    bool IsActive(void*) const override { return false; }
    void Activate(void*) override {}
};

ParentWindow*& Installed() {
    static ParentWindow* installed = nullptr;
    return installed;
}

}  // namespace

ParentWindow& CurrentParentWindow() {
    static NoWindows none;
    ParentWindow* installed = Installed();
    return installed != nullptr ? *installed : none;
}

// Only the pointer is kept, so the object must outlive its use; null restores the fallback.
void InstallParentWindow(ParentWindow* windows) {
    Installed() = windows;
}

}  // namespace twainport
