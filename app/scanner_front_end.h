// What the main frame calls of the scanner front-end library when it is
// created, including the TWAIN library's functions that the front end passes
// on under their own names.
#pragma once

#include <string>

class ScannerFrontEnd {
public:
    virtual ~ScannerFrontEnd() = default;
    // Clears the hot-button state of the scanner settings; 1.
    virtual int LockedSourceOfTwainPortDLL() = 0;
    // Stores the scanning work folder (with a trailing "/"); an empty folder
    // clears it and gives 0, else the result of the settings write.
    virtual int SetTwainPortWorkTempDir(const std::string& folder) = 0;
    // Stores the scan type, flags and option; the previous flags | the
    // previous type << 16.
    virtual unsigned SetScanTypeOption(unsigned type, int flags, int option) = 0;
};
