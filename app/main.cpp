#include <QApplication>
#include <QFont>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_app.h"
#include "app/frame_request_host.h"
#include "app/new_scanner.h"
#include "app/search_sheet_service.h"
#include "app/session_bus_warm_up.h"
#include "app/startup_warm_up.h"
#include "app/toolbar_art.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_html_capture.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_request_runs.h"
#include "panes/pane_art.h"
#include "platform/app_title.h"
#include "platform/atomic_file.h"
#include "platform/heap_tuning.h"
#include "platform/qt_prompter.h"
#include "viewer/viewer_mode.h"

int main(int argc, char* argv[]) {
    // Read before any thread starts; files are created under it from then on.
    platform::FileCreationMask();
    platform::KeepPageBuffersInTheHeap();
    QApplication application(argc, argv);
    const StartupWarmUp sessionBus(ConnectSessionBus);
    application.setApplicationDisplayName(QString::fromUtf8(platform::kAppTitle));
    application.setWindowIcon(ProgramIcon());
    // The program's texts are Japanese: every text is set in the Japanese
    // family, so that none waits for a fallback font to be looked up and one
    // face serves Latin and Japanese letters alike.
    QFont font(pane_art::kJapaneseFamily);
    font.setPointSizeF(QApplication::font().pointSizeF());
    application.setFont(font);
    platform::QtPrompter prompter;
    platform::ScopedPrompter installPrompter(prompter);

    // Until its part of the program is built, the HTML renderer is absent:
    // HTML pages are left without a picture. The scanner front end is loaded
    // from the program's library folder.
    CViewerMode viewer(AppProfile());
    FileImportService import(NewCaptureDialogRun, NewHtmlCaptureDialog());
    CNewScanner scanner(
        CNewScanner::LibraryPath(QCoreApplication::applicationFilePath().toStdString()));
    SearchSheetService search;
    DocumentTemplate document(AppProfile(), viewer, import);
    FrameRequestHost host(document, import.Captures());
    OutsideRequestRuns requests(host);
    CFB3App app({document, viewer, scanner, search, requests, scanner}, AppProfile(), &prompter);

    std::error_code error;
    const std::string workingFolder = std::filesystem::current_path(error).string();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto exitCode = app.InitInstance(
            arguments, workingFolder, QCoreApplication::applicationFilePath().toStdString())) {
        return *exitCode;
    }
    return application.exec();
}
