/*
 * Reads one page per call from a source that is already open. ReadTwain enables the source if
 * needed, waits for its event unless a transfer is already pending, and then runs the native or
 * the memory transfer. The connection carries the enabled and pending states from call to call, so
 * the next page of a stack goes straight to the transfer. The current test state can override what
 * the flags ask for.
 */
#include "twainport/twain_read.h"

#include <algorithm>
#include <string_view>

#include "twainport/capability_calls.h"
#include "twainport/image_layout.h"
#include "twainport/memory_transfer.h"
#include "twainport/native_transfer.h"
#include "twainport/parent_window.h"
#include "twainport/source_event_wait.h"
#include "twainport/twain_test_state.h"

namespace twainport {
namespace {

void PrepareParent(TwainConnection& connection) {
    ParentWindow& windows = CurrentParentWindow();
    if (!windows.IsWindow(connection.parent)) return;
    // An enabled source means a read is already under way, so the parent is locked against input;
    // before the first page it is only brought to the front.
    if (connection.sourceEnabled()) {
        windows.SetEnabled(connection.parent, false);
    } else if (!windows.IsActive(connection.parent)) {
        windows.Activate(connection.parent);
    }
}

// Sets the page count, the user interface and the indicators, then enables.
bool EnableForReading(TwainConnection& connection, unsigned flags) {
    const TwainTestState& state = CurrentTestState();
    // The low 16 bits of the -1 are 0xffff, which as TWTY_INT16 is -1 again: no limit on the
    // pages.
    const auto count = static_cast<TW_UINT32>((flags & kReadOnePage) != 0 ? 1 : -1);
    SetCapability(connection, CAP_XFERCOUNT, TWTY_INT16, count);
    connection.showUi =
        flags == 0 || (flags & kReadShowUi) != 0 || (state.flags0 & kAlwaysSourceUi) != 0;
    if (connection.showUi) {
        connection.indicatorsOn = true;
    } else if ((state.flags4 & kIndicatorsWithoutAsking) != 0) {
        connection.indicatorsOn = (state.flags0 & kRequestIndicators) != 0;
    } else {
        const bool wanted = (state.flags0 & kRequestIndicators) != 0 || (flags & kReadNative) != 0;
        SetCapability(connection, CAP_INDICATORS, TWTY_BOOL, wanted ? 1 : 0);
        // Read back because the source may refuse the request; no answer counts as off.
        connection.indicatorsOn = GetCapability(connection, CAP_INDICATORS).value_or(0) != 0;
    }
    // Has to follow the choices above, because it overrides them: even flags 0 then ends with
    // showUi false.
    if ((state.flags0 & kReenableParentWithIndicators) != 0) {
        connection.indicatorsOn = true;
        connection.showUi = false;
        CurrentParentWindow().SetEnabled(connection.parent, true);
    }
    return connection.Enable();
}

// Sources that lose the frame once the page is ready get it again.
void RepeatLayoutForSourcesThatLoseIt(TwainConnection& connection) {
    constexpr std::string_view kSources[] = {
        "EPSON TWAIN 4",           "EPSON TWAIN 5",
        "EPSON TWAIN Pro(32-bit)", "EPSON TWAIN Pro(32-bit) Network",
        "EPSON TWAIN Pro",         "EPSON ES-2000",
        "EPSON ES-2200",           "EPSON GT-9600"};
    // The whole name must match, so a longer variant of a listed name is not covered.
    if (std::ranges::find(kSources, SourceNameOf(CurrentTestState())) == std::end(kSources)) {
        return;
    }
    SetTwainLayout(connection, connection.rememberedLayout);
}

ReadResult Transfer(TwainConnection& connection, void** dib, unsigned flags,
                    TransferProgress& progress) {
    const bool native =
        (flags & kReadNative) != 0 || (CurrentTestState().flags0 & kAlwaysNativeTransfer) != 0;
    return native ? NativeTransfer(connection, dib, flags)
                  : MemoryTransfer(connection, dib, flags, progress);
}

}  // namespace

ReadResult ReadTwain(TwainConnection& connection, void* preview, void** dib, unsigned flags,
                     TransferProgress& progress) {
    PrepareParent(connection);
    if (dib == nullptr || !connection.managerOpen() || !connection.sourceOpen()) {
        return ReadResult::Failed;
    }
    connection.preview = preview;
    if (!connection.sourceEnabled() && !EnableForReading(connection, flags)) {
        return ReadResult::Failed;
    }
    // Stands when the wait ends with neither Quit nor TransferReady: no transfer runs and the
    // source is disabled below.
    ReadResult result = ReadResult::CloseRequested;
    if (!connection.transferPending()) {
        const SourceEvent event = WaitForSourceEvent(connection);
        if (event == SourceEvent::Quit) {
            connection.Disable();
            return ReadResult::Failed;
        }
        if (event == SourceEvent::TransferReady) connection.setTransferPending();
    }
    RepeatLayoutForSourcesThatLoseIt(connection);
    if (connection.transferPending()) {
        result = Transfer(connection, dib, flags, progress);
        // Leaves the source enabled and the transfer pending, so the next call skips both enabling
        // and waiting.
        if (result == ReadResult::MorePages && connection.transferPending()) return result;
    }
    // With its window shown, the source stays enabled after a good page so the user can scan
    // again; without it, LastPage disables the source.
    const bool keepEnabled = connection.showUi && result != ReadResult::CloseRequested &&
                             (result == ReadResult::LastPage || result == ReadResult::MorePages);
    if (!keepEnabled) connection.Disable();
    return result;
}

}  // namespace twainport
