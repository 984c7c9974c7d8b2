// Shows one of the viewer's small dialogs, in the program's Japanese family,
// and saves a picture of it once it is drawn: the screenshots of those
// dialogs are made with it. The title dialog renames a page; the launch
// panel stands, centred, where the viewer's frames would be for a
// spreadsheet the viewer cannot show.
//   show_viewer_dialogs viewer-title|viewer-launch-panel OUT.png   (under an X server: xvfb-run)
#include <QApplication>
#include <QTimer>
#include <string>

#include "tools/program_look.h"
#include "viewer/dlg_launch_confirm.h"
#include "viewer/dlg_viewer_title.h"

int main(int argc, char* argv[]) {
    ToolApplication application(argc, argv);
    if (argc != 3) return 2;
    const std::string name = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (name == "viewer-title") {
        CDlgViewerTitle dialog;
        dialog.SetCaption("ページタイトルの変更");
        dialog.SetOldTitle("第12回 企画会議 議事録");
        dialog.SetNewTitle("第12回 企画会議 議事録（確定版）");
        SaveWhenDrawn(dialog, out);
        return dialog.DoModal();
    }
    if (name == "viewer-launch-panel") {
        QWidget viewer;
        viewer.resize(720, 420);
        CDlgLaunchConfirm panel(&viewer);
        panel.Run("/tmp", "第3四半期 売上集計.xlsx");
        panel.move((viewer.width() - panel.width()) / 2, (viewer.height() - panel.height()) / 2);
        panel.show();
        viewer.show();
        QTimer::singleShot(500, &viewer, [&viewer, out] {
            viewer.grab().save(out);
            QApplication::quit();
        });
        return application.exec();
    }
    return 2;
}
