// The scans where a tool or benchmark of the windows binds no scanner: none
// of them scans anything.
#pragma once

#include "app/scan_pipeline.h"

class AbsentScanPipeline final : public ScanPipeline {
public:
    bool Scan(QWidget&, QWidget*, int) override { return false; }
    bool HotScan(QWidget&, QWidget*, int) override { return false; }
    int SelectScanner(QWidget&) override { return 0; }
};
