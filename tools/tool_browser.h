// The program's main window for the tools that show the browser: a desk of
// the tool's own holding the folder "見積書" of documents whose pages the
// tool draws, beside three empty folders, and the main window over it with
// the program's import and the absent viewer, scanner and search.
#pragma once

#include <sys/stat.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "app/absent_scan_pipeline.h"
#include "app/absent_scanner_front_end.h"
#include "app/absent_search_service.h"
#include "app/absent_viewer_service.h"
#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/document/pane_mode.h"
#include "app/document_template.h"
#include "app/frame_request_host.h"
#include "app/main_frame.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_html_capture.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_request_runs.h"
#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/known_folders.h"

// The page of document `number`.
using DrawnPage = std::function<QImage(int number)>;

// Saves the drawn page of `number` as "<title>.png" in `folder`.
inline bool SaveDrawnPage(const DrawnPage& draw, const std::string& folder,
                          const std::string& title, int number) {
    return draw(number).save(QString::fromStdString(platform::JoinPath(folder, title + ".png")));
}

struct ToolBrowser {
    // The folder's `documents` single items "書類 1", ... with their drawn
    // pages; shown in the list pane when `listMode` is set.
    ToolBrowser(int count, const DrawnPage& draw, bool listMode = false) {
        made = MakeFolder(count, draw);
        for (const char* other : {"契約書", "請求書", "議事録"})
            ::mkdir(platform::JoinPath(desk, other).c_str(), 0755);
        profile.WriteString("DesktopHistory0", desk + "/");
        profile.WriteString("CurrentFolderPath", folder);
        if (listMode) profile.WriteInt("RightMode", static_cast<int>(PaneMode::List));
    }

    // Makes and shows the main window, and waits until it is drawn; false
    // when the folder or the window could not be made.
    bool Show() {
        if (!made) return false;
        frame = std::make_unique<CMainFrame>(
            router, profile, ShellServices{documents, viewer, scanner, search, requests, scanning});
        frame->resize(1000, 680);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get())) return false;
        QTest::qWait(500);
        return true;
    }
    // Makes the folder's database and its documents.
    bool MakeFolder(int count, const DrawnPage& draw) {
        ::mkdir(folder.c_str(), 0755);
        CFolderDB db;
        if (db.InitFolder(platform::JoinPath(ProgramFolder(), "db"), folder) != 0 ||
            db.OpenFolder(folder, 0) != 0) {
            return false;
        }
        for (int number = 1; number <= count; ++number) {
            ItemInfo item{.Title = "書類 " + std::to_string(number),
                          .ItemExt = "png",
                          .ImageLevel = 1,
                          .OfficialDate = 20261201,
                          .LastModifiedDate = 20261201,
                          .LastAccessedDate = 20261201};
            if (!SaveDrawnPage(draw, folder, item.Title, number) || db.RegisterItem(item) != 0)
                return false;
        }
        return db.CloseFolder() == 0;
    }

    // The program's folders are set before anything reads them.
    const bool foldersSet =
        (InitAppFolders(MB_TOOL_PROGRAM), SetProgramFolder(MB_TOOL_PROGRAM_FOLDER), true);
    const QTemporaryDir scratch;
    const std::string desk = scratch.path().toStdString();
    const std::string folder = platform::JoinPath(desk, "見積書");
    ProfileStore profile{platform::JoinPath(desk, "MortenaB.conf")};
    AbsentViewerService viewer;
    FileImportService import{NewCaptureDialogRun, NewHtmlCaptureDialog()};
    AbsentScannerFrontEnd scanner;
    AbsentSearchService search;
    AbsentScanPipeline scanning;
    DocumentTemplate documents{profile, viewer, import};
    FrameRequestHost host{documents, import.Captures()};
    OutsideRequestRuns requests{host};
    CommandRouter router;
    std::unique_ptr<CMainFrame> frame;
    bool made = false;
};
