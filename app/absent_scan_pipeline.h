// The scanning pipeline as the program has it until the scanner libraries
// are built: there is no scanner, so a hot scan scans nothing.
#pragma once

#include "app/scan_pipeline.h"

class AbsentScanPipeline final : public ScanPipeline {
public:
    void HotScan() override {}
};
