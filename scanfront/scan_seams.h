// The steps of a scan that later parts of the front end provide: the main
// scanner dialog's modal run, the direct-drive scanner library, and the
// scanner driver dialog. Each has a defined default until it is installed.
#pragma once

#include <string>

#include "scanfront/scan_state.h"

namespace scanfront {

// The direct-drive choice of [SCANNER SET].
struct DirectDriveChoice {
    std::string name;     // the section name
    std::string dllName;  // the library's file name
    int model = 0;
};

// One scan entry's arguments.
struct ScanCall {
    void* owner = nullptr;
    void* parent = nullptr;
    std::string source;
    int mode = 0;
    int colorMask = 15;
};

// The main dialog's scans.
enum class DialogScanKind { Prescan, Scan, IntervalScan };

class ScanSeams {
public:
    virtual ~ScanSeams() = default;
    // Runs the main dialog modally and ends the run: sends its one end code
    // and answers 1, 0 or -1 (EndDialogRun). Default: the own-dialog
    // fall-back loop.
    virtual int RunMainDialog(ScanState& state, const ScanCall& call);
    // Loads the direct-drive library; false after the loader's message.
    // Default: "専用ﾄﾞﾗｲﾊﾞのDLLがみつかりません", false.
    virtual bool LoadDirectDriver(const DirectDriveChoice& choice);
    // Scans through the loaded direct-drive library and ends the run.
    // Default: code 4, -1.
    virtual int ScanWithDirectScanner(ScanState& state, const ScanCall& call);
    // Runs one of the main dialog's scans through the loaded direct-drive
    // library; a prescan leaves its image (a block the caller owns) in
    // *preview. Default: nothing is scanned.
    virtual void RunDirectDialogScan(ScanState& state, DialogScanKind kind, void** preview);
    // Shows the scanner driver dialog modally. Default: nothing.
    virtual void RunDriverDialog();
};

// Ends a dialog run by the dialog's result: 1 code 2 and 1, 2 code 3 and 0,
// anything else code 4 and -1.
int EndDialogRun(const ScanState& state, int dialogResult);

ScanSeams& CurrentScanSeams();
void InstallScanSeams(ScanSeams* seams);

}  // namespace scanfront
