// The scan output folder while a scan runs: it is made ready before the
// scan (what an earlier run left there moved to a rescue folder), and every
// page the front end hands back in the page message is written into it as
// the next numbered page file. No page is lost: a page that cannot be kept
// there (too little free space, a failed write) goes to a rescue folder and
// ends the scan; only a page no write can keep is reported as lost. Owned by
// the main frame, which forwards the page message to it.
#pragma once

#include <cstdint>
#include <string>

#include "app/save_scanned_page.h"

class ScannerFrontEnd;

class ScanOutput {
public:
    explicit ScanOutput(ScannerFrontEnd& frontEnd) : frontEnd_(frontEnd) {}

    // Prepares the folder for a new scan, numbering from 1 again; how the
    // rows of pages are read comes from the settings file ("NewTWAIN").
    // False, the user told, when the folder cannot be made or emptied.
    bool Begin();

    // The page message: code 1 a page block (or 0), 5 the block of a colour
    // scan's path, 2 to 4 the end of the scan. Takes every block it is
    // given; 1.
    int OnScannerMessage(std::intptr_t code, std::intptr_t block);

    // The page files written by the current scan.
    int PagesWritten() const { return nextPage_ - 1; }
    const std::string& Folder() const { return folder_; }

private:
    void ReceivePage(void* block);
    // Ends the scan after a page that could not be kept here: `block` is
    // written into a new rescue folder, or reported as lost.
    void StopWithPage(const void* block, const std::string& reason);
    // The front end's transfer aborted and its TWAIN connection closed.
    void StopScan();

    ScannerFrontEnd& frontEnd_;
    std::string folder_;
    SourceRows rows_ = SourceRows::FromHeader;
    int nextPage_ = 1;
};
