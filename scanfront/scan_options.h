// The small configuration exports: the page limit, the scan type with its
// option flags, the scanner choice read back for callers' buffers, and the
// default resolution and feeder of the conditions panel.
#pragma once

#include "scanfront/scan_state.h"
#include "scanfront/scanner_settings.h"

namespace scanfront {

// A page count above 0 becomes the page limit; 0 or below changes nothing.
// Answers `pages` either way.
int SetScanPageLimit(ScanState& state, int pages);

// Stores the type and flags, and the option when the type is non-zero (else
// 0); answers the old flags ORed with the old type shifted left by 16.
int SetScanTypeOption(ScanState& state, unsigned type, int flags, int option);

// The scanner choice into callers' 100-byte buffers: the scanner type, or -1
// for a null argument or a choice that cannot be read.
struct ScannerSetBuffers {
    char* name = nullptr;
    char* dllName = nullptr;
    int* model = nullptr;
};
int ReadScannerSetInto(const ScannerSettings& settings, const ScannerSetBuffers& out);

// The panel's saved resolution and feeder, when the chosen scanner is a
// direct-drive one or a registered TWAIN source and both are saved and not
// negative: 1 with both stored, else 0 (also for a null argument).
int GetDefaultGuiStat(const ScannerSettings& settings, int* dpi, int* adf);

}  // namespace scanfront
