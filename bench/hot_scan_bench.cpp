// A hot scan ("/Scanning") over SANE's test backend, from the request queued
// to the new document shown in the main window (offscreen), and its phases
// in the same run: the scan alone (the front end delivering one feeder page
// to a window that frees it), the page file written from that page, the
// registration of a page file as a new document (import, scan
// post-processing, thumbnail), and the thumbnail alone.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <cstring>
#include <memory>
#include <vector>

#include "app/absent_search_service.h"
#include "app/absent_viewer_service.h"
#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/core/work_folders.h"
#include "app/document_template.h"
#include "app/frame_request_host.h"
#include "app/main_frame.h"
#include "app/new_scanner.h"
#include "app/save_scanned_page.h"
#include "bench/imported_documents.h"
#include "bench/peer_comparison.h"
#include "bench/private_home.h"
#include "bench/scratch_folder.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_html_capture.h"
#include "import/files/file_import_service.h"
#include "import/outside/outside_request_runs.h"
#include "import/thumbnail.h"
#include "platform/global_block.h"
#include "platform/imaging/imaging_control.h"
#include "platform/private_messages.h"
#include "platform/private_profile.h"
#include "platform/registered_messages.h"
#include "twainport/scanner_settings_folder.h"

namespace {

// A window that takes the page messages of a scan: it keeps the last page's
// bytes and frees every block.
class PageCatcher final : public QWidget {
public:
    bool event(QEvent* event) override {
        const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event);
        if (message == nullptr || message->message() != pageMessage_) return QWidget::event(event);
        void* block = reinterpret_cast<void*>(message->lParam());
        if (message->wParam() == 1 && block != nullptr) {
            const auto* data = static_cast<const char*>(GlobalBlockData(block));
            page.assign(data, data + GlobalBlockSize(block));
        }
        GlobalBlockFree(block);
        return true;
    }
    std::string page;

private:
    int pageMessage_ = platform::RegisterMessageName("SENDTWAINPORTDRVMESSAGE");
};

// The program's objects over a private home: SANE's test backend alone as
// the scanner (its source chosen, the feeder on, 300 dpi), a desktop with
// the folder "scans" shown in the main window.
class ScanningProgram {
public:
    ScanningProgram() {
        const std::string sane = std::string(std::getenv("HOME")) + "/sane";
        ::mkdir(sane.c_str(), 0700);
        ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
        platform::WriteFileAtomically(sane + "/dll.conf", "test\n");
        platform::WriteFileAtomically(sane + "/test.conf", "");
        Application();
        InitAppFolders(std::string(MB_PROGRAM));
        SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
        const std::string ini =
            *twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni);
        const struct {
            const char* section;
            const char* key;
            const char* value;
        } settings[] = {{"SCANNER SET", "SCANNER TYPE", "1"},
                        {"Current Source Sec", "SourceName", "Noname frontend-tester"},
                        {"CTL PANEL", "ADF", "1"},
                        {"CTL PANEL", "SCAN DPI", "300"},
                        {"PREVIEW", "RECT", "0,1000,0,1000"},
                        {"PREVIEW", "FULLRECT", "0,1000,0,1000"}};
        for (const auto& setting : settings)
            platform::profile::WriteString(setting.section, setting.key, setting.value, ini);
        folder_ = platform::JoinPath(scratch_.path(), "scans");
        ::mkdir(folder_.c_str(), 0700);
        CopyTemplate(folder_);
        profile_.WriteString("DesktopHistory0", scratch_.path() + "/");
        profile_.WriteString("CurrentFolderPath", folder_);
        frame_ = std::make_unique<CMainFrame>(
            router_, profile_,
            ShellServices{documents_, viewer_, scanner_, search_, requests_, scanner_});
        frame_->resize(1200, 800);
        frame_->show();
        WaitUntilIdle();
        // The first scan registers the new source through its own dialog.
        ::setenv("MORTENAB_DSM_AUTOSCAN", "1", 1);
    }

    void WaitUntilIdle() {
        QElapsedTimer waited;
        waited.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (waited.elapsed() > 120000) std::abort();
        } while (frame_->Requests.RequestsBusy);
    }

    int Documents() {
        documents_.Document().SelectFolder(folder_, false);
        return ImportedDocuments(documents_.Document().FolderDb(), true);
    }

    CMainFrame& Frame() { return *frame_; }
    CNewScanner& Scanner() { return scanner_; }
    CFB3Doc& Document() { return documents_.Document(); }
    imaging::ImagingControl& Control() { return *documents_.PrepareLeadControl(false); }

private:
    PrivateHome home_;
    ScratchFolder scratch_;
    std::string folder_;
    ProfileStore profile_{platform::JoinPath(scratch_.path(), "MortenaB.conf")};
    AbsentViewerService viewer_;
    FileImportService import_{NewCaptureDialogRun, NewHtmlCaptureDialog()};
    CNewScanner scanner_{CNewScanner::LibraryPath(MB_PROGRAM)};
    AbsentSearchService search_;
    DocumentTemplate documents_{profile_, viewer_, import_};
    FrameRequestHost host_{documents_, import_.Captures()};
    OutsideRequestRuns requests_{host_};
    CommandRouter router_;
    std::unique_ptr<CMainFrame> frame_;
};

// Made once and never destroyed: its windows must not outlive the
// application object, which goes first at exit.
ScanningProgram& Program() {
    static auto* program = new ScanningProgram;
    return *program;
}

// One page as the front end delivers it.
const std::string& ScannedPage() {
    static const std::string page = [] {
        PageCatcher catcher;
        Program().Scanner().HotScan(catcher, nullptr, 1);
        return catcher.page;
    }();
    return page;
}

void BM_HotScan(benchmark::State& state) {
    ScanningProgram& program = Program();
    for (auto _ : state) {
        const int before = program.Documents();
        program.Frame().QueueRequest({RequestKind::HotScan, ""});
        program.WaitUntilIdle();
        if (program.Documents() != before + 1) state.SkipWithError("no new document");
    }
}
BENCHMARK(BM_HotScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanOnly(benchmark::State& state) {
    ScanningProgram& program = Program();
    PageCatcher catcher;
    for (auto _ : state) {
        catcher.page.clear();
        program.Scanner().HotScan(catcher, nullptr, 1);
        if (catcher.page.empty()) state.SkipWithError("no page");
    }
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageFile(benchmark::State& state) {
    const std::string& bytes = ScannedPage();
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(bytes.size()));
    std::memcpy(GlobalBlockData(block.get()), bytes.data(), bytes.size());
    const ScratchFolder folder;
    const std::string path = platform::JoinPath(folder.path(), "1.bmp");
    for (auto _ : state) {
        if (SaveScannedPage(path, block.get(), SourceRows::FromHeader).status != PageSave::Written)
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_PageFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page file written once, for the registration and the thumbnail.
const std::string& PageFile() {
    static const ScratchFolder folder;
    static const std::string path = [] {
        const std::string& bytes = ScannedPage();
        platform::UniqueGlobalBlock block(GlobalBlockAlloc(bytes.size()));
        std::memcpy(GlobalBlockData(block.get()), bytes.data(), bytes.size());
        const std::string file = platform::JoinPath(folder.path(), "1.bmp");
        SaveScannedPage(file, block.get(), SourceRows::FromHeader);
        return file;
    }();
    return path;
}

void BM_Registration(benchmark::State& state) {
    ScanningProgram& program = Program();
    const std::string scanOut = WorkFolder(kScanOutWorkFolder);
    for (auto _ : state) {
        state.PauseTiming();
        platform::CopyFileAtomically(PageFile(), platform::JoinPath(scanOut, ScanPageFileName(1)));
        const int before = program.Documents();
        state.ResumeTiming();
        program.Document().RegisterScannedImages();
        state.PauseTiming();
        const bool registered = program.Documents() == before + 1;
        state.ResumeTiming();
        if (!registered) {
            state.SkipWithError("no new document");
            break;
        }
    }
}
BENCHMARK(BM_Registration)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Thumbnail(benchmark::State& state) {
    imaging::ImagingControl& control = Program().Control();
    ItemInfo item;
    item.ItemNo = 1;
    for (auto _ : state) {
        LoadPageForThumbnail(control, PageFile(), 0);
        if (!CreateThumbnail({}, control, item, [](const ThumbInfo&) { return 0; }))
            state.SkipWithError("no thumbnail");
    }
}
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole hot scan against its scan alone: what the program adds to the
// front end's work.
const bool compared = ComparePeer({.ours = "BM_HotScan", .peer = "BM_ScanOnly"});

}  // namespace
