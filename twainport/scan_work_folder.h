// The scanner work folder, where the colour version of a scanned page is
// written: [SCANWORKDIR] TMPSCANFILEDIR of "TwainScanner.ini", read once per
// process; when that is empty, the scanner settings folder, which is then
// stored there.
#pragma once

#include <string>

namespace twainport {

// The folder, ending in "/"; empty when neither can be had.
std::string ScanWorkFolder();

}  // namespace twainport
