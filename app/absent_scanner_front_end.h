// The scanner front end as the program has it until the scanner libraries
// are built: setting it up does nothing.
#pragma once

#include "app/scanner_front_end.h"

class AbsentScannerFrontEnd final : public ScannerFrontEnd {
public:
    int LockedSourceOfTwainPortDLL() override { return 1; }
    int SetTwainPortWorkTempDir(const std::string&) override { return 0; }
    unsigned SetScanTypeOption(unsigned, int, int) override { return 0; }
};
