// The scanner choice of [SCANNER SET]: which kind of scanner the scan entry
// uses, and for a direct-drive scanner its library, section and model.
#pragma once

#include <string>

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

// Copies `text` into a caller's buffer of `size` bytes, cut on a character
// boundary and NUL-terminated.
void CopyToBuffer(const std::string& text, char* buffer, size_t size);
inline constexpr size_t kScannerSetBuffer = 100;

}  // namespace scanfront
