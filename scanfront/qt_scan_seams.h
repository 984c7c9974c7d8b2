// The steps of a scan that need widgets, as the shared library provides them
// over the application's Qt widgets: the main scanner dialog and the scanner
// driver dialog.
#pragma once

#include "scanfront/scan_seams.h"

namespace scanfront {

class QtScanSeams final : public ScanSeams {
public:
    // Runs the main scanner dialog for the call's owner (a live widget) and
    // ends the run by its result; without a widget application or an owner
    // widget, the fall-back loop.
    int RunMainDialog(ScanState& state, const ScanCall& call) override;
    // Shows the scanner driver dialog modally; nothing in a process without
    // a widget application.
    void RunDriverDialog() override;
};

// Installs the Qt steps for the process once.
void InstallQtScanSeams();

}  // namespace scanfront
