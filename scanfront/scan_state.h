// The scan state every export of the scanner front end works on: one plain
// record for the life of the library, made when first needed (no widget is
// made with it), and the remembered source name that survives between calls.
#pragma once

#include <string>
#include <string_view>

#include "twainport/twain_port.h"
#include "twainport/twain_test_state.h"

namespace scanfront {

// Source names are cut to this many bytes (on a character boundary) wherever
// they are copied.
inline constexpr size_t kSourceNameBytes = 39;

// The scanner types of [SCANNER SET].
inline constexpr int kScannerOwnDialog = 1;
inline constexpr int kScannerSourceUi = 2;
inline constexpr int kScannerDirectDrive = 3;

// pages to scan: any value below 1 scans until the source has no more.
inline constexpr int kAllPages = -1;
// page limit: no limit.
inline constexpr int kNoPageLimit = -1;

// feeder choice.
inline constexpr int kFeederOff = -1;
inline constexpr int kFeederAsPanel = 0;
inline constexpr int kFeederOn = 1;

// option flags: the transfer-flag family 0x40 (bottom-up rows) instead of
// 0x80, and no flag 0x10 toward a direct-drive library.
inline constexpr int kOptionBottomUpRows = 0x40;

// The default scan area in 0.1 mm.
inline constexpr TwainPortRect kDefaultScanArea{0, 0, 2090, 2950};

struct ScanState {
    void* owner = nullptr;   // receiver of the page message
    void* parent = nullptr;  // parent handed to the TWAIN library; may be null
    int mode = 0;            // the mode argument after normalisation
    int pagesToScan = kAllPages;
    int feederChoice = kFeederAsPanel;
    int pageLimit = kNoPageLimit;  // pages that may still be delivered
    unsigned scanType = 0;         // 0: pages that are not 1-bit are binarised
    int optionFlags = 0;
    int option = 0;
    int scannerType = 0;
    std::string sourceName;  // the source in use, at most kSourceNameBytes
    TwainPortRect scanArea = kDefaultScanArea;
    twainport::TwainTestState testState{};
    // Whether the dialog run has cropped its first feeder page already.
    bool feederPageCropped = false;
    // Kept between calls; the entry points copy it into sourceName.
    std::string rememberedSource;
};

// The library's one record, made on first use.
ScanState& CurrentScanState();

// `name` cut to kSourceNameBytes on a character boundary; "" for null.
std::string CutSourceName(const char* name);
std::string CutSourceName(std::string_view name);

}  // namespace scanfront
