// The scanner driver dialog: the TWAIN source the scans use and whether
// ScanFront shows its own dialog or the source's user interface; its button
// for older drivers opens the direct-drive scanner selection. The choice goes
// to [SCANNER SET] and to the TWAIN library's default source.
#pragma once

#include <QDialog>

#include <string>

#include "scanfront/scanner_driver_choice.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace scanfront {

class CScannerDriverDlg final : public QDialog {
public:
    // Opens over `choice`: lists the sources and reads [SCANNER SET].
    CScannerDriverDlg(ScannerDriverChoice choice, QWidget* parent);

    // OK: writes the choice; stays open after a message when it cannot.
    void accept() override;

private:
    void LayOut();
    void ShowOpening(const DriverDialogView& view);
    void OnEntry();
    void OnDirectDrive();
    // Ends with OK when the choice was written, else tells the user and
    // stays.
    void CloseWhenWritten(bool written);
    // The selected entry, else the entry the dialog opened with.
    std::string Entry() const;

    ScannerDriverChoice choice_;
    QListWidget* list_;
    QCheckBox* check_;
    QLabel* version_;
    QLabel* date_;
    QPushButton* directDrive_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::string openedEntry_;
};

// Shows the dialog modally over the active window, on the scanner settings
// folder and the libraries beside the front end.
void RunScannerDriverDialog();

}  // namespace scanfront
