// Shows the scanner driver dialog listing the devices of SANE's test backend,
// or the direct-drive scanner selection, and saves a picture of it: the
// screenshots of the scanner choice are made with it. Settings go to a
// private folder made for the run.
//   show_scanner_dialogs OUT.png driver|select   (under an X server: xvfb-run)
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>

#include "scanfront/scanner_driver_dlg.h"
#include "scanfront/scanner_select_dlg.h"
#include "tools/program_look.h"
#include "twainport/scanner_settings_folder.h"
#include "twainport/twain_port.h"

namespace {

void WriteText(const QString& path, const char* text) {
    std::ofstream(path.toStdString()) << text;
}

// SANE with its test backend alone, and the program's settings, in `folder`.
void UsePrivateFolders(const QTemporaryDir& folder) {
    WriteText(folder.filePath("dll.conf"), "test\n");
    WriteText(folder.filePath("test.conf"), "");
    ::setenv("SANE_CONFIG_DIR", folder.path().toLocal8Bit().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit().constData(), 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir folder;
    UsePrivateFolders(folder);
    ToolApplication application(argc, argv);
    if (argc != 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const std::string which = argv[2];
    if (which == "select") {
        scanfront::CScannerSelectDlg dialog(scanfront::kParallelSelection, scanfront::PortKind::Pc,
                                            "378", nullptr);
        SaveWhenDrawn(dialog, out);
        return dialog.exec() == QDialog::Rejected ? 0 : 1;
    }
    if (which != "driver") return 2;
    SetTwainDefSource("Noname frontend-tester");
    scanfront::CScannerDriverDlg dialog(
        scanfront::ScannerDriverChoice(
            scanfront::ScannerSettings::InSettingsFolder(),
            twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainPortKvr)
                .value_or(""),
            scanfront::ScanFrontFolder()),
        nullptr);
    SaveWhenDrawn(dialog, out);
    return dialog.exec() == QDialog::Rejected ? 0 : 1;
}
