#include "scanfront/qt_scan_seams.h"

#include <QApplication>

#include "scanfront/scanner_driver_dlg.h"

namespace scanfront {

void QtScanSeams::RunDriverDialog() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    RunScannerDriverDialog();
}

void InstallQtScanSeams() {
    static QtScanSeams seams;
    static const bool installed = (InstallScanSeams(&seams), true);
    (void)installed;
}

}  // namespace scanfront
