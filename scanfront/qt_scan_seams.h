// The steps of a scan that need widgets, as the shared library provides them
// over the application's Qt widgets: the scanner driver dialog.
#pragma once

#include "scanfront/scan_seams.h"

namespace scanfront {

class QtScanSeams final : public ScanSeams {
public:
    // Shows the scanner driver dialog modally; nothing in a process without
    // a widget application.
    void RunDriverDialog() override;
};

// Installs the Qt steps for the process once.
void InstallQtScanSeams();

}  // namespace scanfront
