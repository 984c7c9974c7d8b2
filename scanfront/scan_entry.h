// The scan entry points: the main one, which follows the scanner choice of
// [SCANNER SET], the two that scan through TWAIN whatever it says, and the
// own-dialog path. Each works on the library's scan state, returns when the
// whole run is over, restores the owner's enabled state and brings the owner
// to the front without the focus.
#pragma once

#include "scanfront/scan_seams.h"

namespace scanfront {

// ReadScannerAPI: 1 done, 0 cancelled or stopped, -1 error or nothing to scan
// with.
int ReadScanner(const ScanCall& call);

// Which loop a TWAIN entry runs.
enum class TwainEntry { OwnDialog, SourceUi };

// ReadTwainScannerAPI and ReadTwainScannerWithTwainGUI: `source` (may be
// null) becomes the remembered source name; the stored scanner type is left
// alone.
int ReadTwainScanner(const ScanCall& call, const char* source, TwainEntry entry);

// The own-dialog path: the immediate scan for modes -100 and -200, the main
// dialog for the others, the fall-back loop when the source's test state is
// not usable.
int ScanWithOwnDialog(const ScanCall& call);

}  // namespace scanfront
