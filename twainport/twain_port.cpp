// The exported functions of libTwainPort.so, each a C entry over the core
// library on the process's one connection that catches whatever the core
// throws, and the checks of the ordinal table they are bound by.
#include "twainport/twain_port.h"

#include <iterator>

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

}  // extern "C"
