// Fakes of the services the shell calls, for tests: each records the calls
// it gets in one shared log, in order, and answers from fields the test sets.
// The runs of queued requests (the import's and the hot scan) are recorded
// apart, in the fake request runs' `runs`.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/request_runs.h"
#include "app/frame_document.h"
#include "app/scan_pipeline.h"
#include "app/scanner_front_end.h"
#include "app/search_service.h"
#include "app/shell_services.h"
#include "app/viewer_service.h"
#include "tests/app/document_fakes.h"

namespace testing_support {

using CallLog = std::vector<std::string>;

// Queries are answered straight from the public fields and leave no log entry, nor do CreateView,
// RegisterScannedImages and PrepareLeadControl. Two calls change a field: SetFolderPath stores its
// path and LeaveViewerMode can clear inViewer. The rest only log, so a test that needs the shell
// to see a new state sets the field itself.
class FakeDocument final : public FrameDocument {
public:
    // The log is kept by reference, so it has to outlive the fake.
    explicit FakeDocument(CallLog& log) : log_(log) {}

    bool CreateView(CMainFrame&, CommandRouter&) override { return true; }

    std::string FolderPath() const override { return folderPath; }
    // The path is stored as well as logged, so a later FolderPath call answers with it.
    void SetFolderPath(const std::string& path) override {
        folderPath = path;
        log_.push_back("SetFolderPath " + path);
    }
    // folderPath stays as it was; closing is seen in the log alone.
    void CloseCurrentFolder() override { log_.push_back("CloseCurrentFolder"); }
    // Logged on each call, whatever folderPath holds, so the entry shows that the shell asked, not
    // that a folder was opened.
    void OpenFolderIfClosed(const std::string& path) override {
        log_.push_back("OpenFolderIfClosed " + path);
    }
    // Folder "/a" gives "MakeListForThumbView /a reset" with resetScroll set, and the same text
    // without " reset" otherwise.
    void MakeListForThumbView(const std::string& folder, bool resetScroll) override {
        log_.push_back("MakeListForThumbView " + folder + (resetScroll ? " reset" : ""));
    }
    void SetDesktop(const std::string& path) override { log_.push_back("SetDesktop " + path); }
    // The call is logged before the answer is given, so a refused selection (treeSelects false)
    // shows in the log too.
    bool SelectFolderInTree(const std::string& path) override {
        log_.push_back("SelectFolderInTree " + path);
        return treeSelects;
    }
    // The key is written as kind:number, so Kind 2 and Number 7 log "SelectEntry 2:7".
    void SelectEntry(const ObjectKey& key) override {
        log_.push_back("SelectEntry " + std::to_string(key.Kind) + ":" +
                       std::to_string(key.Number));
    }
    void OpenSelectedDocument() override { log_.push_back("OpenSelectedDocument"); }
    bool ShowsThumbnails() const override { return thumbnails; }
    int ShownDocumentCount() const override { return documents; }
    void SetThumbnailCaptionFontSize(int tenths) override {
        log_.push_back("SetThumbnailCaptionFontSize " + std::to_string(tenths));
    }
    QWidget* ActivePane() const override { return activePane; }
    std::optional<int> ScanCapacity() override { return scanCapacity; }
    // Leaves no log entry; a test that wants to notice the call sets onRegister. The check is
    // needed because calling an empty std::function throws.
    void RegisterScannedImages() override {
        if (onRegister) onRegister();
    }
    bool InViewerMode() const override { return inViewer; }
    // inViewer is not looked at first, so a call outside the viewer is logged and answered in the
    // same way. With leavesViewer false the call returns false and inViewer keeps its value, which
    // plays a viewer that refuses to close.
    bool LeaveViewerMode(bool ask) override {
        log_.push_back(ask ? "LeaveViewerMode ask" : "LeaveViewerMode");
        if (leavesViewer) inViewer = false;
        return leavesViewer;
    }
    imaging::ImagingControl* PrepareLeadControl(bool) override { return nullptr; }
    void DestroyLeadControl() override { log_.push_back("DestroyLeadControl"); }

    std::string folderPath;
    bool treeSelects = true;
    bool thumbnails = true;
    int documents = 0;
    bool inViewer = false;
    bool leavesViewer = true;
    QWidget* activePane = nullptr;
    // An optional, so a test can also answer with no number by setting std::nullopt.
    std::optional<int> scanCapacity = 500;
    std::function<void()> onRegister;

private:
    CallLog& log_;
};

class FakeViewer final : public ViewerService {
public:
    explicit FakeViewer(CallLog& log) : log_(log) {}
    void CreateTitleBarControls(QToolBar&) override { log_.push_back("CreateTitleBarControls"); }
    void CreateLaunchConfirm(QWidget&) override { log_.push_back("CreateLaunchConfirm"); }
    // The container is made as a child of the view, so Qt deletes it with the view and the fake
    // keeps no pointer to it. With makesContainer false the attempt is still logged but the caller
    // gets null.
    QWidget* CreateViewerContainer(QWidget& view) override {
        log_.push_back("CreateViewerContainer");
        return makesContainer ? new QWidget(&view) : nullptr;
    }
    // Folder "/a", key 2:7 and order code 3 log "EnterViewer /a 2:7 order 3". The whole hand-over
    // is also copied to `entered`, so a test can check its fields without parsing the log.
    void EnterViewer(const ViewerHandOver& handOver) override {
        log_.push_back(
            "EnterViewer " + handOver.folderPath + " " + std::to_string(handOver.key.Kind) + ":" +
            std::to_string(handOver.key.Number) + " order " + std::to_string(handOver.orderCode));
        entered = handOver;
    }
    // Unlike FakeDocument::LeaveViewerMode this changes no state; repeated calls get the same
    // answer until the test changes `leaves`.
    bool LeaveViewer(bool ask) override {
        log_.push_back(ask ? "LeaveViewer ask" : "LeaveViewer");
        return leaves;
    }

    bool makesContainer = true;
    bool leaves = true;
    // Holds the last hand-over only: each EnterViewer overwrites it, and before the first one it
    // is default-constructed.
    ViewerHandOver entered;

private:
    CallLog& log_;
};

// The answers are fixed in the code, with no fields to set. Setup, abort and close calls are
// logged; the availability query, the page limit, the read and the dialog call are not.
class FakeScanner final : public ScannerFrontEnd {
public:
    explicit FakeScanner(CallLog& log) : log_(log) {}
    std::string Unavailable() const override { return {}; }
    int LockedSourceOfTwainPortDLL() override {
        log_.push_back("LockedSourceOfTwainPortDLL");
        return 1;
    }
    int SetTwainPortWorkTempDir(const std::string& folder) override {
        log_.push_back("SetTwainPortWorkTempDir " + folder);
        return 1;
    }
    unsigned SetScanTypeOption(unsigned type, int flags, int option) override {
        log_.push_back("SetScanTypeOption " + std::to_string(type) + " " + std::to_string(flags) +
                       " " + std::to_string(option));
        return 0;
    }
    int AbortTwain(int pendingOnly) override {
        log_.push_back("AbortTwain " + std::to_string(pendingOnly));
        return 1;
    }
    int CloseTwain() override {
        log_.push_back("CloseTwain");
        return 1;
    }
    int SetScanPageLimitAPI(int pages) override { return pages; }
    // This and the dialog call below return -1 without writing through their pointers, so the
    // caller's buffers keep what they held.
    int ReadScannerAPI(void*, void*, int, int) override { return -1; }
    int SetScannerDlgAPI(int*, char*, char*, int*) override { return -1; }

private:
    CallLog& log_;
};

// A search whose sheet runs `run` as its modal loop and ends with `hit`.
class FakeSearch final : public SearchService {
public:
    explicit FakeSearch(CallLog& log) : log_(log) {}

    bool Available() const override { return available; }
    // Each sheet refers back to this fake and must not outlive it. It reads the fields when it is
    // called, not when it is made, so a test may still change them after this point.
    std::unique_ptr<SearchSheet> CreateSheet(const SearchSheetFrame&) override {
        log_.push_back("CreateSheet");
        return std::make_unique<Sheet>(*this);
    }
    // The extensions passed in appear in the log only; the answer is chosenExtensions, which is
    // std::nullopt until a test sets it.
    std::optional<std::string> ChoosePrintExtensions(QWidget&,
                                                     const std::string& extensions) override {
        log_.push_back("ChoosePrintExtensions " + extensions);
        return chosenExtensions;
    }

    bool available = true;
    bool opens = true;
    // Read when Result is called, so `run` may set it during the modal loop.
    SearchHit hit;
    std::string targetFolder = "/desk/searched";
    // The default does nothing but is not empty, because RunModalLoop calls it unchecked;
    // assigning an empty function would make that call throw.
    std::function<void(QWidget&)> run = [](QWidget&) {};
    std::optional<std::string> chosenExtensions;

private:
    class Sheet final : public SearchSheet {
    public:
        explicit Sheet(FakeSearch& search) : search_(search) {}
        // Logged so a test can check when the shell lets go of the sheet relative to its other
        // calls.
        ~Sheet() override { search_.log_.push_back("~Sheet"); }
        bool OpenWorkDatabase(const std::string& root) override {
            search_.log_.push_back("OpenWorkDatabase " + root);
            return search_.opens;
        }
        void SetSearchFolder(const std::string& folder) override {
            search_.log_.push_back("SetSearchFolder " + folder);
        }
        void ResetCriteria() override { search_.log_.push_back("ResetCriteria"); }
        // The entry is written first, so whatever `run` causes to be logged follows
        // "RunModalLoop".
        void RunModalLoop(QWidget& frame) override {
            search_.log_.push_back("RunModalLoop");
            search_.run(frame);
        }
        void Hide() override { search_.log_.push_back("Hide"); }
        std::string GetTargetFolder() const override { return search_.targetFolder; }
        SearchHit Result() const override { return search_.hit; }

    private:
        FakeSearch& search_;
    };

    CallLog& log_;
};

// The runs of queued import requests, recorded.
class FakeRequestRuns final : public RequestRuns {
public:
    void RunFb2Migration(const std::string& request) override { Run("migration " + request); }
    void RunQlpImport(const std::string& request) override { Run("description " + request); }
    void RunCommandLineImport(const std::string& request) override { Run("import " + request); }

    // The entry is stored before onRun is called, so the hook finds its own run last in `runs`,
    // and a run started from inside the hook is listed after it.
    void Run(const std::string& entry) {
        runs.push_back(entry);
        if (onRun) onRun(entry);
    }

    std::vector<std::string> runs;
    std::function<void(const std::string& run)> onRun;
};

// The scans, recorded as runs beside the import's, each with its page
// limit; `deliver` plays the front end's part during a scan, sending the
// page messages to the owner.
class FakeScanPipeline final : public ScanPipeline {
public:
    explicit FakeScanPipeline(FakeRequestRuns& runs) : runs_(runs) {}
    bool Scan(QWidget& owner, QWidget* parent, int pageLimit) override {
        return Run("scan", owner, parent, pageLimit);
    }
    bool HotScan(QWidget& owner, QWidget* parent, int pageLimit) override {
        return Run("hot scan", owner, parent, pageLimit);
    }
    // Records whether the owner was enabled, but adds no limit, leaves `parent` alone and does not
    // call `deliver`.
    int SelectScanner(QWidget& owner) override {
        ownerEnabled = owner.isEnabled();
        runs_.Run("select scanner");
        return 0;
    }

    std::function<void(QWidget& owner)> deliver;
    // One entry for each Scan or HotScan, in order. SelectScanner adds none, so positions here
    // need not match those in `runs`.
    std::vector<int> limits;
    QWidget* parent = nullptr;
    // The owner's state at the start of the latest call. It starts out true, so a check for true
    // means something only after a call.
    bool ownerEnabled = true;

private:
    // Everything is recorded before `deliver` sends its messages, so handlers they reach already
    // see this scan's limit and its entry in `runs`.
    bool Run(const std::string& name, QWidget& owner, QWidget* scanParent, int pageLimit) {
        limits.push_back(pageLimit);
        parent = scanParent;
        ownerEnabled = owner.isEnabled();
        runs_.Run(name);
        if (deliver) deliver(owner);
        return true;
    }

    FakeRequestRuns& runs_;
};

// One fake of each service over one log.
struct FakeShell {
    // Declared first because members are built in this order and destroyed in reverse: the fakes
    // below hold references to it.
    CallLog log;
    FakeDocument document{log};
    FakeViewer viewer{log};
    FakeScanner scanner{log};
    FakeSearch search{log};
    FakeImport import;
    // Has to stay above `scanning`, which keeps a reference to it.
    FakeRequestRuns requests;
    FakeScanPipeline scanning{requests};
    // Comes last, since it is built from the fakes above. `import` is not part of it, so a test
    // has to pass that one on separately.
    ShellServices services{document, viewer, scanner, search, requests, scanning};
};

}  // namespace testing_support
