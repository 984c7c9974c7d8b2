// Shows the main window over a folder of documents and saves a picture of
// the screen: with "refresh", while the refresh from disk walks the folder,
// into which pages were copied outside the program (the refresh dialog over
// the main window); with "rotated", after the second document's page was
// turned by a quarter turn.
//   show_folder_commands OUT.png refresh|rotated   (under an X server:
//                                                  xvfb-run, with a private
//                                                  HOME and XDG folders)
#include <sys/stat.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/absent_scan_pipeline.h"
#include "app/absent_scanner_front_end.h"
#include "app/absent_search_service.h"
#include "app/absent_viewer_service.h"
#include "app/core/app_folders.h"
#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/frame_request_host.h"
#include "app/main_frame.h"
#include "app/refresh_dlg.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_html_capture.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_request_runs.h"
#include "panes/thumbnail_cell.h"
#include "panes/thumbnail_pane.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/known_folders.h"
#include "tools/program_look.h"

namespace {

constexpr int kDocuments = 12;
constexpr int kCopiedOutside = 60;

// An A4-shaped page with a coloured heading, lines of "text" and a
// landscape picture box, so that a turn shows.
QImage DrawPage(int number) {
    QImage page(420, 594, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(1969);
    page.setDotsPerMeterY(1969);
    QPainter painter(&page);
    painter.fillRect(QRect(0, 0, 420, 90), QColor::fromHsv(number * 47 % 360, 140, 220));
    painter.fillRect(QRect(40, 130, 340, 150), QColor::fromHsv(number * 47 % 360, 60, 160));
    painter.setPen(QPen(Qt::darkGray, 4));
    for (int y = 320; y < 560; y += 24)
        painter.drawLine(40, y, 380 - (y * number) % 120, y);
    return page;
}

bool SavePage(const std::string& folder, const std::string& title, int number) {
    return DrawPage(number).save(
        QString::fromStdString(platform::JoinPath(folder, title + ".png")));
}

bool MakeFolder(const std::string& folder) {
    ::mkdir(folder.c_str(), 0755);
    CFolderDB db;
    if (db.InitFolder(platform::JoinPath(ProgramFolder(), "db"), folder) != 0 ||
        db.OpenFolder(folder, 0) != 0) {
        return false;
    }
    for (int number = 1; number <= kDocuments; ++number) {
        ItemInfo item{.Title = "書類 " + std::to_string(number),
                      .ItemExt = "png",
                      .ImageLevel = 1,
                      .OfficialDate = 20261201,
                      .LastModifiedDate = 20261201,
                      .LastAccessedDate = 20261201};
        if (!SavePage(folder, item.Title, number) || db.RegisterItem(item) != 0) return false;
    }
    return db.CloseFolder() == 0;
}

bool SaveScreen(const char* out) {
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(out));
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode != "refresh" && mode != "rotated") {
        std::fprintf(stderr, "usage: %s OUT.png refresh|rotated\n", argv[0]);
        return 2;
    }
    ToolApplication application(argc, argv);
    InitAppFolders(MB_TOOL_PROGRAM);
    SetProgramFolder(MB_TOOL_PROGRAM_FOLDER);
    const QTemporaryDir scratch;
    const std::string desk = scratch.path().toStdString();
    const std::string folder = platform::JoinPath(desk, "見積書");
    if (!MakeFolder(folder)) return 1;
    for (const char* other : {"契約書", "請求書", "議事録"})
        ::mkdir(platform::JoinPath(desk, other).c_str(), 0755);

    ProfileStore profile(platform::JoinPath(desk, "MortenaB.conf"));
    profile.WriteString("DesktopHistory0", desk + "/");
    profile.WriteString("CurrentFolderPath", folder);
    AbsentViewerService viewer;
    FileImportService import(NewCaptureDialogRun, NewHtmlCaptureDialog());
    AbsentScannerFrontEnd scanner;
    AbsentSearchService search;
    AbsentScanPipeline scanning;
    DocumentTemplate documents(profile, viewer, import);
    FrameRequestHost host(documents, import.Captures());
    OutsideRequestRuns requests(host);
    CommandRouter router;
    CMainFrame frame(router, profile,
                     ShellServices{documents, viewer, scanner, search, requests, scanning});
    frame.resize(1000, 680);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) return 1;
    QTest::qWait(500);
    CFB3View& view = *documents.View();
    CThumbnailPane& pane = view.ThumbnailPane();
    if (pane.CellCount() != kDocuments) return 1;

    if (mode == "rotated") {
        pane.Cell(1)->SetSelected(true);
        view.RotateSelection(90);
        QTest::qWait(300);
        return SaveScreen(argv[1]) ? 0 : 1;
    }
    for (int number = 1; number <= kCopiedOutside; ++number)
        if (!SavePage(folder, "複写 " + std::to_string(number), number)) return 1;
    bool saved = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CRefreshDlg*>(widget);
            if (saved || dialog == nullptr || !dialog->isVisible()) continue;
            QTest::qWait(200);
            saved = SaveScreen(argv[1]);
        }
    });
    look.start(0);
    view.OnRefreshFolder();
    return saved ? 0 : 1;
}
