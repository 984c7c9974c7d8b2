// Shows the scanner driver dialog listing the devices of SANE's test backend,
// the direct-drive scanner selection, the main scanner dialog after a
// prescan of the test device (its panel, density or saved-conditions tab,
// or with its popup note), or the interval countdown, and saves a picture of
// it: the screenshots of the scanner dialogs are made with it. Settings go
// to a private folder made for the run.
//   show_scanner_dialogs OUT.png driver|select|main|density|saved|popup|interval
//   (under an X server: xvfb-run)
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/global_block.h"
#include "scanfront/dialog_commands.h"
#include "scanfront/interval_scan_dlg.h"
#include "scanfront/message_popup_wnd.h"
#include "scanfront/qt_owner_window.h"
#include "scanfront/qt_scan_seams.h"
#include "scanfront/scan_entry.h"
#include "scanfront/scan_preview.h"
#include "scanfront/scanner_dlg.h"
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
    WriteText(folder.filePath("test.conf"), "test-picture \"Color pattern\"\n");
    ::setenv("SANE_CONFIG_DIR", folder.path().toLocal8Bit().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit().constData(), 1);
}

constexpr char kTestDevice[] = "Noname frontend-tester";

// A scan with the front end's own dialog over the test device, set to colour
// scans, with a scan area chosen: once the dialog shows, a prescan, tab `tab` chosen and, with
// `popup`, the note shown over its preview; the picture is of the screen
// around the dialog, popup included.
int ShowMainDialog(const QString& out, int tab, bool popup) {
    void* list = nullptr;
    int window = 0;
    GetTwainSource(&window, &list);
    GlobalBlockFree(list);
    scanfront::ScannerSettings settings = scanfront::ScannerSettings::InSettingsFolder();
    settings.WriteInt(scanfront::kScannerSetSection, scanfront::kScannerTypeKey,
                      scanfront::kScannerOwnDialog);
    settings.WriteInt(scanfront::kCtlPanelSection, scanfront::kScanTypeIndexKey,
                      scanfront::kPanelColour);
    settings.WriteRect(scanfront::kPreviewSection, scanfront::kRectKey, {40, 330, 50, 360});
    SetTwainDefSource(kTestDevice);
    scanfront::InstallQtOwnerWindow();
    scanfront::InstallQtScanSeams();
    scanfront::CurrentScanState().scanType = 2;
    QWidget owner;
    scanfront::CMessagePopupWnd* note = nullptr;
    QTimer::singleShot(300, &owner, [&] {
        auto* dialog = dynamic_cast<scanfront::CScannerDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        dialog->RunCommand(scanfront::kPrescanCommand);
        dialog->SelectTab(tab);
        const QWidget* preview = dialog->preview();
        const QPoint at = preview->mapToGlobal(QPoint(preview->width() / 3, preview->height() / 3));
        if (popup) {
            note = new scanfront::CMessagePopupWnd(dialog);
            note->ShowMessage(at.x(), at.y(), QRect(),
                              QString::fromUtf8("ﾌﾟﾚｽｷｬﾝの画像が異なっています\n"
                                                "もう一度ﾌﾟﾚｽｷｬﾝを行って下さい"));
        }
        QTimer::singleShot(500, dialog, [dialog, out] {
            const QRect frame = dialog->frameGeometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(out);
            dialog->RunCommand(scanfront::kCancelCommand);
        });
    });
    return scanfront::ReadScanner({&owner, nullptr, "", -1, 15}) == 0 ? 0 : 1;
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
    if (which == "main") return ShowMainDialog(out, 0, false);
    if (which == "density") return ShowMainDialog(out, 1, false);
    if (which == "saved") return ShowMainDialog(out, 2, false);
    if (which == "popup") return ShowMainDialog(out, 0, true);
    if (which == "interval") {
        scanfront::CIntervalScanDlg dialog(3, 5, nullptr);
        SaveWhenDrawn(dialog, out);
        dialog.exec();
        return 0;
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
