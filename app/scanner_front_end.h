// The functions of the scanner front-end library that the main program
// calls, including the TWAIN library's functions that the front end passes
// on under their own names. Window handles are widgets passed as void*; the
// pages of a scan reach the owner window as the registered message
// "SENDTWAINPORTDRVMESSAGE" while ReadScannerAPI runs. The program binds the
// library (CNewScanner), tests bind fakes.
#pragma once

#include <string>

class ScannerFrontEnd {
public:
    virtual ~ScannerFrontEnd() = default;

    // Why the library cannot be used (it or one of its names is missing);
    // empty when it is bound.
    virtual std::string Unavailable() const = 0;

    // Clears the hot-button state of the scanner settings; 1.
    virtual int LockedSourceOfTwainPortDLL() = 0;
    // Stores the scanning work folder (with a trailing "/"); an empty folder
    // clears it and gives 0, else the result of the settings write.
    virtual int SetTwainPortWorkTempDir(const std::string& folder) = 0;
    // Stores the scan type, flags and option; the previous flags | the
    // previous type << 16.
    virtual unsigned SetScanTypeOption(unsigned type, int flags, int option) = 0;
    // Ends the pending transfers (pendingOnly non-zero) or also disables the
    // source.
    virtual int AbortTwain(int pendingOnly) = 0;
    // Closes the TWAIN source and manager; 1.
    virtual int CloseTwain() = 0;
    // Sets how many pages the next scans may still deliver (n > 0); n.
    virtual int SetScanPageLimitAPI(int pages) = 0;
    // Runs a scan: mode -1 with the front end's dialog, -220 one page
    // without it; 1 or 0 when it ran, -1 when it could not start.
    virtual int ReadScannerAPI(void* owner, void* parent, int mode, int colorMask) = 0;
    // Shows the scanner-choice dialog; the chosen type, -1 for a null
    // argument. `name` and `libraryName` hold 100 bytes.
    virtual int SetScannerDlgAPI(int* type, char* name, char* libraryName, int* model) = 0;

    // The hot-button state cleared, as the main frame does when it is made.
    int ClearHotButtonState() { return LockedSourceOfTwainPortDLL(); }
    // The folder where the TWAIN library keeps its temporary scan files.
    int SetWorkFolder(const std::string& folder) { return SetTwainPortWorkTempDir(folder); }
};
