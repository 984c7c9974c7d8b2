// The scans the main frame runs through the scanner front end: the scan
// with the front end's dialog, the scan of one page without it that a
// "/Scanning" request asks for, and the choice of the scanner. Each shows
// why when the front end cannot be used. Pages reach `owner` as the page
// message while a scan runs. The program binds CNewScanner, tests fakes.
#pragma once

class QWidget;

class ScanPipeline {
public:
    virtual ~ScanPipeline() = default;
    // At most `pageLimit` pages with the front end's dialog over `parent`
    // (or none); true when the scan ran.
    virtual bool Scan(QWidget& owner, QWidget* parent, int pageLimit) = 0;
    // One page without a dialog, from the feeder when it holds paper, under
    // `pageLimit`; true when the scan ran.
    virtual bool HotScan(QWidget& owner, QWidget* parent, int pageLimit) = 0;
    // The front end's scanner-choice dialog; it stores the choice itself.
    virtual int SelectScanner(QWidget& owner) = 0;
};
