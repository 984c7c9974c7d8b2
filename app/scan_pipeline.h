// What the main frame's request queue runs of the scanning pipeline: the
// scan without the scanner's dialog that a "/Scanning" request asks for,
// into the current folder. Bound by the program and by tests (to fakes).
#pragma once

class ScanPipeline {
public:
    virtual ~ScanPipeline() = default;
    // Scans one page without a dialog and registers it as a new document of
    // the current folder.
    virtual void HotScan() = 0;
};
