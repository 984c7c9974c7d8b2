/*
 * Keeps the page limit and scan type options in the scan state, and answers questions about the
 * chosen scanner by reading the settings afresh on each call. The two readers check their output
 * pointers before anything else.
 */
#include "scanfront/scan_options.h"

#include "scanfront/scanner_set.h"
#include "twainport/twain_port.h"

namespace scanfront {

int SetScanPageLimit(ScanState& state, int pages) {
    // A count of 0 or less keeps the old limit, yet is still returned.
    if (pages > 0) state.pageLimit = pages;
    return pages;
}

int SetScanTypeOption(ScanState& state, unsigned type, int flags, int option) {
    // Packed before the fields are overwritten: type 1 with flags 2 returns 0x10002. Flags above
    // 0xFFFF would mix with the type.
    const unsigned previous = static_cast<unsigned>(state.optionFlags) | (state.scanType << 16);
    state.scanType = type;
    state.optionFlags = flags;
    state.option = type != 0 ? option : 0;
    return static_cast<int>(previous);
}

int ReadScannerSetInto(const ScannerSettings& settings, const ScannerSetBuffers& out) {
    if (out.name == nullptr || out.dllName == nullptr || out.model == nullptr) return -1;
    ScannerSet chosen;
    const int type = ReadScannerSet(settings, chosen);
    CopyToBuffer(chosen.name, out.name, kScannerSetBuffer);
    CopyToBuffer(chosen.dllName, out.dllName, kScannerSetBuffer);
    *out.model = chosen.model;
    return type;
}

int GetDefaultGuiStat(const ScannerSettings& settings, int* dpi, int* adf) {
    if (dpi == nullptr || adf == nullptr) return 0;
    ScannerSet chosen;
    const int type = ReadScannerSet(settings, chosen);
    const bool usable = type == kScannerDirectDrive ||
                        (type == kScannerOwnDialog && IsRegisteredTwainSource(chosen.name.c_str()));
    if (!usable) return 0;
    // The default of -1 lets a missing resolution fail the same test as a negative one, leaving
    // both outputs unwritten.
    const int savedDpi = settings.ReadInt(kCtlPanelSection, kScanDpiKey, -1);
    const std::optional<int> savedAdf = settings.ReadInt(kCtlPanelSection, kAdfKey);
    if (!savedAdf || savedDpi < 0 || *savedAdf < 0) return 0;
    *dpi = savedDpi;
    *adf = *savedAdf;
    return 1;
}

}  // namespace scanfront
