// The scanner work folder the libraries make their temporary files in, kept
// as [SCANWORKDIR] TMPSCANFILEDIR in "TwainScanner.ini".
#pragma once

#include <string>

namespace twainport {

// The longest text kept, the closing "/" included.
inline constexpr std::size_t kWorkTempDirLimit = 259;

// Keeps `folder` with a closing "/". A null or empty folder, or one too long
// for the limit, is kept as "" (no folder) and gives false; otherwise
// whether the file was written.
bool SetWorkTempDir(const std::string& settingsFile, const char* folder);

}  // namespace twainport
