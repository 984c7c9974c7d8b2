// The main window as the browser benchmarks use it, offscreen or on the X
// server QT_QPA_PLATFORM names: a desktop holding a folder of 500 documents
// ("big", filled by the caller's function) and a folder of one ("small"),
// the frame 1200 x 800 with the folder tree and the thumbnail pane (or the
// list pane, once the view is switched); the viewer absent unless the caller
// makes one.
#pragma once

#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>

#include "app/absent_scan_pipeline.h"
#include "app/absent_scanner_front_end.h"
#include "app/absent_search_service.h"
#include "app/absent_viewer_service.h"
#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/frame_request_host.h"
#include "app/main_frame.h"
#include "bench/document_folder.h"
#include "bench/private_home.h"
#include "bench/scratch_folder.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_html_capture.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_request_runs.h"
#include "panes/list_pane.h"
#include "panes/thumbnail_pane.h"
#include "panes/thumbnail_picture.h"
#include "platform/paths.h"
#include "store/folder_db_key.h"
#include "store/sql_connection.h"

class Browser {
public:
    // Makes the viewer the window binds, over its profile.
    using ViewerMaker = std::function<std::unique_ptr<ViewerService>(ProfileStore&)>;

    explicit Browser(const std::function<void(const std::string&)>& fillBig,
                     const ViewerMaker& makeViewer = nullptr)
        : viewer_(makeViewer ? makeViewer(profile_) : std::make_unique<AbsentViewerService>()) {
        Application();
        InitAppFolders(std::string(MB_PROGRAM));
        SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
        const std::string desk = scratch_.path();
        big_ = platform::JoinPath(desk, "big");
        small_ = platform::JoinPath(desk, "small");
        ::mkdir(big_.c_str(), 0700);
        ::mkdir(small_.c_str(), 0700);
        fillBig(big_);
        CopyTemplate(small_);
        profile_.WriteString("DesktopHistory0", desk + "/");
        frame_ = std::make_unique<CMainFrame>(
            router_, profile_,
            ShellServices{documents_, *viewer_, scanner_, search_, requests_, scanning_});
        frame_->resize(1200, 800);
        frame_->show();
        if (!QTest::qWaitForWindowExposed(frame_.get())) std::abort();
        QCoreApplication::processEvents();
        Pane().viewport()->installEventFilter(&paints_);
        View().ListPane().viewport()->installEventFilter(&paints_);
    }

    CFolderTree& Tree() { return documents_.View()->Tree(); }
    CFB3Doc& Document() { return documents_.Document(); }
    CThumbnailPane& Pane() { return documents_.View()->ThumbnailPane(); }
    CFB3View& View() { return *documents_.View(); }
    CMainFrame& Frame() { return *frame_; }
    CommandRouter& Router() { return router_; }
    ViewerService& Viewer() { return *viewer_; }
    int Cells() { return Pane().CellCount(); }
    const std::string& Big() const { return big_; }

    QTreeWidgetItem* Item(const char* name) {
        QTreeWidgetItem* root = Tree().RootItem();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name) return root->child(i);
        return nullptr;
    }

    // "big" (0) or "small" (1).
    QTreeWidgetItem* Folder(int which) { return Item(which == 0 ? "big" : "small"); }

    // The centre of a tree folder on the screen.
    QPoint Over(QTreeWidgetItem* item) {
        return Tree().viewport()->mapToGlobal(Tree().visualItemRect(item).center());
    }

    void Click(QTreeWidgetItem* item) {
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                          Tree().visualItemRect(item).center());
    }

    // Selects the folder with a click and returns once the shown pane's first
    // screen is painted and the display has what was painted (the X server
    // answered a round trip after the flush).
    // Nothing happens when the folder is selected already.
    void SelectAndWaitForPaint(QTreeWidgetItem* item) {
        if (Tree().currentItem() == item) return;
        paints_.count = 0;
        Click(item);
        QElapsedTimer waited;
        waited.start();
        while (paints_.count == 0) {
            if (waited.elapsed() > 60000) std::abort();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // The rest of the window the selection changed (bars, status line).
        QCoreApplication::processEvents();
        QGuiApplication::sync();
    }

private:
    // Counts the paints of the panes' client areas.
    class PaintCounter : public QObject {
    public:
        int count = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++count;
            return QObject::eventFilter(watched, event);
        }
    };

    ScratchFolder scratch_;
    std::string big_;
    std::string small_;
    ProfileStore profile_{platform::JoinPath(scratch_.path(), "MortenaB.conf")};
    std::unique_ptr<ViewerService> viewer_;
    FileImportService import_{NewCaptureDialogRun, NewHtmlCaptureDialog()};
    AbsentScannerFrontEnd scanner_;
    AbsentSearchService search_;
    AbsentScanPipeline scanning_;
    DocumentTemplate documents_{profile_, *viewer_, import_};
    FrameRequestHost host_{documents_, import_.Captures()};
    OutsideRequestRuns requests_{host_};
    CommandRouter router_;
    std::unique_ptr<CMainFrame> frame_;
    PaintCounter paints_;
};

// The peer of the pane's first screen: the stored thumbnail of every
// document the pane shows (a single item's, a stack's shown page's) read
// from the folder's database and decoded into a picture as a cell makes it.
// The window shows the small folder meanwhile, so that the big one is free.
inline void DecodeShownThumbnails(benchmark::State& state, Browser& browser) {
    browser.SelectAndWaitForPaint(browser.Item("small"));
    const std::string& folder = browser.Big();
    for (auto _ : state) {
        SqlConnection db;
        db.Open(DatabaseOf(folder), FolderDbKey(), SqlOpenMode::ReadOnly);
        SqlRows rows;
        db.Query(
            "SELECT ThumbData FROM ThumbMST JOIN ItemMST ON ItemMST.ItemNo = ThumbMST.ItemNo "
            "LEFT JOIN StackMST ON StackMST.StackNo = ItemMST.StackNo "
            "WHERE ItemMST.StackNo IS NULL OR ItemMST.PageNo = StackMST.CurPageNo",
            {}, rows);
        int decoded = 0;
        for (bool more = rows.MoveFirst(); more; rows.MoveNext(), more = !rows.IsEOF()) {
            ThumbnailPicture picture;
            decoded += picture.LoadThumbnail(rows.GetBinary("ThumbData"), false, {}) ? 1 : 0;
        }
        if (decoded != kDocuments) state.SkipWithError("thumbnails missing");
    }
}
