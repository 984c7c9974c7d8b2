// The TWAIN page loops that never show the library's own scanner dialog:
// the loop that lets the source show its own user interface, its variant
// that opens the source for every page, its fall-back form for the
// own-dialog path, and the immediate scan with the conditions the panel
// saved. Each works on the library's scan state, opens the source itself,
// delivers every page to the owner and closes the source before it returns;
// each run ends with exactly one end code sent to the owner.
#pragma once

#include "scanfront/scan_state.h"

namespace scanfront {

// Results of the loops that show the source's user interface.
inline constexpr int kLoopDone = 1;
inline constexpr int kLoopCancelled = 0;
inline constexpr int kLoopError = -1;

// Results of the immediate scan, which its caller turns into end codes.
inline constexpr int kImmediateDone = 1;
inline constexpr int kImmediateCancelled = 2;
inline constexpr int kImmediateError = 0;

// Whether a transfer gave a page to hand off (a block with result 1 or 2);
// a block that comes with any other result is freed and `page` cleared.
bool IsDeliverablePage(int result, void*& page);

// Takes what a fresh test of the open source found into the state: the
// unsupported resolutions and pixel types, flag word 4, the source's
// resolutions and, unless word 4 keeps it, the maximum area as scan area.
void MergeFreshTest(ScanState& state, const twainport::TwainTestState& fresh);

// Scans through the source's own user interface: mode as the scan entry
// points take it, colorMask the pixel types the caller accepts. 1 done (end
// code 2 sent), 0 cancelled or stopped by the page limit (3), -1 error (4).
int ScanWithSourceUi(void* owner, void* parent, const char* source, int mode, int colorMask);

// The same for a source that must be opened for every page, with the
// transfer flags chosen by the caller.
int ScanPageByPage(void* owner, void* parent, int colorMask, unsigned flags);

// The own-dialog path's loop for a source whose test state is not usable:
// the source's own user interface, on the mode the scan state holds.
int ScanWithOwnDialogFallBack(void* owner, void* parent, int colorMask);

// The immediate scan with the conditions the panel saved (modes -100 and
// -200): kImmediateDone, kImmediateCancelled or kImmediateError; it sends no
// end code itself.
int ScanWithSavedConditions(void* owner, void* parent);

}  // namespace scanfront
