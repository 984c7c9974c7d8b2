/*
 * Runs the dialog steps of a scan on Qt widgets, and without them takes the base class's path or
 * does nothing.
 */
#include "scanfront/qt_scan_seams.h"

#include <QApplication>

#include "scanfront/qt_owner_window.h"
#include "scanfront/scanner_dlg.h"
#include "scanfront/scanner_driver_dlg.h"

namespace scanfront {

int QtScanSeams::RunMainDialog(ScanState& state, const ScanCall& call) {
    QWidget* owner = OwnerWidget(call.owner);
    if (owner == nullptr) return ScanSeams::RunMainDialog(state, call);
    // Only the owner decides between dialog and fall-back; a parent that is no live widget is
    // passed on as null.
    return EndDialogRun(state, CScannerDlg::Run(state, owner, OwnerWidget(call.parent)));
}

void QtScanSeams::RunDriverDialog() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    RunScannerDriverDialog();
}

void InstallQtScanSeams() {
    static QtScanSeams seams;
    // The installed object is static too, so the pointer handed over outlives this call.
    static const bool installed = (InstallScanSeams(&seams), true);
    (void)installed;
}

}  // namespace scanfront
