// The exported functions of libTwainPort.so, each a C entry over the core
// library on the process's one connection that catches whatever the core
// throws, and the checks of the ordinal table they are bound by.
#include "twainport/twain_port.h"

#include <iterator>

#include "twainport/capability_setters.h"
#include "twainport/image_layout.h"
#include "twainport/qt_parent_window.h"
#include "twainport/transfer_progress.h"
#include "twainport/twain_read.h"
#include "twainport/twain_session.h"

namespace {

// The table counts the ordinals 1, 2, 3, ... without a gap or a repeat, as
// callers that bind by number rely on.
constexpr bool OrdinalsRunInOrder() {
    int expected = 1;
    for (const twainport::ExportEntry& entry : twainport::kExportTable) {
        if (entry.ordinal != expected++) return false;
    }
    return true;
}
static_assert(OrdinalsRunInOrder());
static_assert(std::size(twainport::kExportTable) == 38);

// Runs the call on the process's connection with the application's windows;
// what it throws becomes `failed`.
template <typename Call>
int Guarded(int failed, Call call) noexcept {
    try {
        twainport::InstallQtParentWindow();
        return call(twainport::TwainConnection::Instance());
    } catch (...) {
        return failed;
    }
}

}  // namespace

extern "C" {

int GetTwainSource(void* parent, void** list) {
    return Guarded(-1, [&](auto& c) { return twainport::GetTwainSource(c, parent, list); });
}

int OpenTwain(void* parent, const char* source) {
    return Guarded(0, [&](auto& c) { return twainport::OpenTwain(c, parent, source); });
}

int ReadTwain(void* preview, void** dib, unsigned flags) {
    return Guarded(0, [&](auto& c) {
        twainport::NoTransferProgress progress;
        return static_cast<int>(twainport::ReadTwain(c, preview, dib, flags, progress));
    });
}

int CloseTwain(void) {
    return Guarded(1, [](auto& c) { return twainport::CloseTwain(c); });
}

int AbortTwain(int pendingOnly) {
    return Guarded(1, [&](auto& c) { return twainport::AbortTwain(c, pendingOnly); });
}

int SetParentHwndForSpecialDriver(void* window) {
    return Guarded(0, [&](auto& c) { return twainport::SetParentHwndForSpecialDriver(c, window); });
}

int SetTwainLayout(int left, int top, int right, int bottom) {
    return Guarded(0, [&](auto& c) {
        return twainport::SetTwainLayout(c, twainport::LayoutRect{left, top, right, bottom});
    });
}

int SetTwainDPI(int dpi) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainDPI(c, dpi); });
}

int SetTwainBrightness(int brightness) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainBrightness(c, brightness); });
}

int SetTwainContrast(int contrast) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainContrast(c, contrast); });
}

int SetTwainThreshold(int threshold) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainThreshold(c, threshold); });
}

int SetTwainColorType(int colorType) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainColorType(c, colorType); });
}

int SetTwainADF(int on, int mode) {
    return Guarded(0, [&](auto& c) { return twainport::SetTwainADF(c, on, mode); });
}

int SetFilter(void) {
    return Guarded(0, [](auto& c) { return twainport::SetFilter(c); });
}

int SetLightSource(void) {
    return Guarded(0, [](auto& c) { return twainport::SetLightSource(c); });
}

int SetAutoBright(void) {
    return Guarded(0, [](auto& c) { return twainport::SetAutoBright(c); });
}

int SetBanColorType(int colorTypes) {
    return Guarded(0, [&](auto& c) { return twainport::SetBanColorType(c, colorTypes); });
}

int GetOnPaperTwainADF(void) {
    return Guarded(0, [](auto& c) { return twainport::GetOnPaperTwainADF(c); });
}

}  // extern "C"
