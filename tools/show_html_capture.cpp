// Shows the capture dialog of an HTML page over a window while headless
// Chromium draws a sample page, and saves a picture of the screen during
// the capture: the screenshot of the dialog is made with it.
//   show_html_capture OUT.png      (under an X server: xvfb-run)
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>

#include "import/dlg_html_capture.h"
#include "panes/pane_art.h"
#include "platform/app_title.h"
#include "platform/imaging/imaging_control.h"
#include "platform/outside_process.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) return 2;
    QFont font(pane_art::kJapaneseFamily);
    font.setPointSizeF(QApplication::font().pointSizeF());
    application.setFont(font);
    const QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    std::ofstream(root + "/見積書.html")
        << "<html><body><h1>見積書</h1><p>用紙 10 箱</p></body></html>";
    QDir(folder.path()).mkdir("work");

    QWidget window;
    window.setWindowTitle(QString::fromUtf8(platform::kAppTitle));
    window.resize(640, 400);
    window.move(0, 0);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("見積書.html を取り込み中"), &window));
    window.show();

    // The screen while the dialog is up, a moment after the capture began.
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(
        1500, [&] { QApplication::primaryScreen()->grabWindow(0, 0, 0, 640, 400).save(out); });
    QTimer::singleShot(200, [&] {
        CDlgHtmlCapture dialog(&window, HtmlRenderer{.program = platform::FindProgram("chromium"),
                                                     .workArea = root + "/work"});
        imaging::ImagingControl control;
        dialog.SetSource(control, root + "/見積書.html");
        const int result = dialog.DoModal();
        QApplication::exit(result == 1 ? 0 : 1);
    });
    return QApplication::exec();
}
