// The scanner choice of [SCANNER SET]: which kind of scanner the scan entry
// uses, and for a direct-drive scanner its library, section and model.
#pragma once

#include <string>

#include "scanfront/direct_drive_models.h"
#include "scanfront/scanner_settings.h"

namespace scanfront {

// The model a TWAIN scanner reads as, and its library name.
inline constexpr int kTwainModel = 1008;
inline constexpr const char* kTwainDllName = " ";

struct ScannerSet {
    std::string name;     // the default TWAIN source, or the direct-drive section
    std::string dllName;  // the direct-drive library's file name
    int model = 0;
};

// "SCANNER TYPE": 1, 2 or 3; anything else, or missing, reads as 1.
int ReadScannerType(const ScannerSettings& settings);

// The choice into `out`: the type, or -1 without a default TWAIN source (types
// 1 and 2) or when a direct-drive key is missing or empty (type 3).
int ReadScannerSet(const ScannerSettings& settings, ScannerSet& out);

// What the driver dialogs choose: the kind of scanner and, for the parallel
// direct-drive model, its port.
struct DriverChoice {
    // "TWAINPORT CHECK": 1 ScanFront's own dialog, 0 the source's user
    // interface; -1 when it was missing.
    int check = -1;
    // "SELECTITEM": 0..6 a direct-drive model, 7 TWAIN.
    int selectItem = kTwainSelection;
    // "SCANNER PARA PORT": one of the ports of either kind, or empty.
    std::string port;
};

// The choice as stored: a missing "SELECTITEM", or one outside 0..6, reads 7;
// a port text that names no port reads empty.
DriverChoice ReadDriverChoice(const ScannerSettings& settings);

// Writes the choice: TWAIN as type 1 (the check set) or 2 with model 1008;
// a direct-drive model as type 3 with its library, section and model. The
// parallel model takes the port of `kind` the choice names, else the kind's
// first port, and writes that port. Whether every key was written.
bool WriteScannerSet(ScannerSettings& settings, const DriverChoice& choice, PortKind kind);

// Copies `text` into a caller's buffer of `size` bytes, cut on a character
// boundary and NUL-terminated.
void CopyToBuffer(const std::string& text, char* buffer, size_t size);
inline constexpr size_t kScannerSetBuffer = 100;

}  // namespace scanfront
