// Shows the countdown between the pages of an interval scan and saves a
// picture of it: the screenshot of the countdown is made with it.
//   show_interval_countdown OUT.png   (under an X server: xvfb-run)
#include "scanfront/interval_scan_dlg.h"
#include "tools/program_look.h"

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 2) return 2;
    scanfront::CIntervalScanDlg dialog(3, 5, nullptr);
    SaveWhenDrawn(dialog, QString::fromLocal8Bit(argv[1]));
    return dialog.exec() == scanfront::kCountdownCancelled ? 0 : 1;
}
