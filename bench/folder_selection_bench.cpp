// Selecting a folder of 500 documents, each with its stored thumbnail, in the
// folder tree of the main window (offscreen): from the click to the pane
// filled and painted, compaction included; and the pieces the time goes to
// (compacting the folder, opening it and reading it into the holder and the
// pane, filling the pane alone).
#include <benchmark/benchmark.h>

#include <QTest>
#include <QTreeWidgetItem>
#include <memory>

#include "app/absent_scanner_front_end.h"
#include "app/absent_search_service.h"
#include "app/absent_viewer_service.h"
#include "app/app_folders.h"
#include "app/document_template.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "app/profile_store.h"
#include "bench/document_folder.h"
#include "bench/private_home.h"
#include "import/dlg_printer_capture.h"
#include "import/file_import_service.h"
#include "panes/minimal_thumbnail_pane.h"
#include "platform/paths.h"

namespace {

// The main window on a desktop holding the folder of 500 documents ("big")
// and a folder of one ("small").
class Browser {
public:
    Browser() {
        Application();
        InitAppFolders(std::string(MB_PROGRAM));
        SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
        const std::string desk = scratch_.path();
        big_ = platform::JoinPath(desk, "big");
        small_ = platform::JoinPath(desk, "small");
        ::mkdir(big_.c_str(), 0700);
        ::mkdir(small_.c_str(), 0700);
        FillFolder(big_);
        CopyTemplate(small_);
        frame_ = std::make_unique<CMainFrame>(
            router_, profile_, ShellServices{documents_, viewer_, scanner_, search_});
        frame_->GetDesktopCombo()->addItem(QString::fromStdString(desk + "/"));
        frame_->resize(1200, 800);
        frame_->show();
        if (!QTest::qWaitForWindowExposed(frame_.get())) std::abort();
        QCoreApplication::processEvents();
    }

    CFolderTree& Tree() { return documents_.View()->Tree(); }
    CFB3Doc& Document() { return documents_.Document(); }
    int Cells() { return documents_.View()->ThumbnailPane().CellCount(); }
    const std::string& Big() const { return big_; }

    QTreeWidgetItem* Item(const char* name) {
        QTreeWidgetItem* root = Tree().RootItem();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == name) return root->child(i);
        return nullptr;
    }

    void Click(QTreeWidgetItem* item) {
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                          Tree().visualItemRect(item).center());
    }

private:
    ScratchFolder scratch_;
    std::string big_;
    std::string small_;
    ProfileStore profile_{platform::JoinPath(scratch_.path(), "MortenaB.conf")};
    AbsentViewerService viewer_;
    FileImportService import_{RunPrinterCaptureDialog};
    AbsentScannerFrontEnd scanner_;
    AbsentSearchService search_;
    DocumentTemplate documents_{profile_, viewer_, import_};
    CommandRouter router_;
    std::unique_ptr<CMainFrame> frame_;
};

Browser& TheBrowser() {
    static auto* browser = new Browser;
    return *browser;
}

void BM_SelectFolderFromClickToPanePainted(benchmark::State& state) {
    Browser& browser = TheBrowser();
    for (auto _ : state) {
        state.PauseTiming();
        browser.Click(browser.Item("small"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        browser.Click(browser.Item("big"));
        QCoreApplication::processEvents();
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_SelectFolderFromClickToPanePainted)->Unit(benchmark::kMillisecond);

// Compaction of the folder as a selection runs it: already numbered.
void BM_CompactFolder(benchmark::State& state) {
    Browser& browser = TheBrowser();
    browser.Click(browser.Item("small"));
    CFolderDB db;
    for (auto _ : state) {
        if (db.CompactFolder(browser.Big()) != 0) state.SkipWithError("compaction failed");
    }
}
BENCHMARK(BM_CompactFolder)->Unit(benchmark::kMillisecond);

// A selection without the compaction: opening the folder, reading it into
// the holder and filling the pane.
void BM_OpenAndFill(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CFB3Doc& document = browser.Document();
    for (auto _ : state) {
        state.PauseTiming();
        document.CloseCurrentFolder();
        state.ResumeTiming();
        document.SelectFolder(browser.Big(), false);
        document.MakeListForThumbView(browser.Big() + "/", true);
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_OpenAndFill)->Unit(benchmark::kMillisecond);

// Refilling the open folder: the pane enumerations, the holder and the pane.
void BM_RefillOpenFolder(benchmark::State& state) {
    Browser& browser = TheBrowser();
    CFB3Doc& document = browser.Document();
    document.SelectFolder(browser.Big(), false);
    for (auto _ : state) {
        document.MakeListForThumbView(browser.Big() + "/", false);
        if (browser.Cells() != kDocuments) state.SkipWithError("documents missing");
    }
}
BENCHMARK(BM_RefillOpenFolder)->Unit(benchmark::kMillisecond);

}  // namespace
