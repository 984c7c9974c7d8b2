// The scanner front end where a tool or benchmark of the windows binds none:
// setting it up does nothing and nothing can be scanned.
#pragma once

#include "app/scanner_front_end.h"

class AbsentScannerFrontEnd final : public ScannerFrontEnd {
public:
    std::string Unavailable() const override { return "スキャナは使用できません。"; }
    int LockedSourceOfTwainPortDLL() override { return 1; }
    int SetTwainPortWorkTempDir(const std::string&) override { return 0; }
    unsigned SetScanTypeOption(unsigned, int, int) override { return 0; }
    int AbortTwain(int) override { return 0; }
    int CloseTwain() override { return 1; }
    int SetScanPageLimitAPI(int pages) override { return pages; }
    int ReadScannerAPI(void*, void*, int, int) override { return -1; }
    int SetScannerDlgAPI(int*, char*, char*, int*) override { return -1; }
};
