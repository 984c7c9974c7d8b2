// The pictures of a document's first pages that its thumbnail is made from,
// for documents the imaging control cannot read: a PDF's pages are rendered
// by the PDF renderer, an office document is first turned into a PDF by the
// office suite run headless with a private profile. Each step is an outside
// process with a time-out, and a cancel kills it. The pages land in the
// output folder as "image1.tif", "image2.tif", ... The job never blocks:
// Start, then Poll until it has ended (the capture dialog polls when a
// step's program ends, and on its timer for the time limit; RunCapture
// waits for it).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "import/capture_folder.h"
#include "platform/outside_process.h"

namespace imaging {
class ImagingControl;
}

struct CaptureTools {
    std::string pdfRenderer;      // absolute path; empty when not installed
    std::string officeConverter;  // absolute path; empty when not installed
    std::string officeProfile;    // the converter's private profile folder, also its HOME
    std::string tempDir;          // both programs' TMPDIR: the program's private one
    std::chrono::milliseconds renderTimeout{30000};
    std::chrono::milliseconds convertTimeout{120000};

    // The programs as installed, the profile in the data folder's work area,
    // the temporary folder the program's own.
    static CaptureTools Installed();
    // Those a capture of `document` needs: a PDF is rendered as it is, so
    // no converter is looked for.
    static CaptureTools InstalledFor(std::string_view document);
};

struct CaptureJob {
    std::string document;      // absolute path
    std::string outputFolder;  // ends in "/"
    int pageLimit = 1;
    int resolution = 100;
    // The file the document was copied from just before (empty: none): a
    // capture started ahead from it serves the document.
    std::string source;
};

// The office suite run headless with the tools' private profile (also its
// HOME), converting `document` with the filter `filter` into `outputFolder`,
// so that a copy the user runs is neither used nor disturbed.
platform::OutsideCommand OfficeConversion(const CaptureTools& tools, std::string_view filter,
                                          const std::string& outputFolder,
                                          const std::string& document);

// The PDF the converter wrote into `folder`; empty when there is none.
std::string ConvertedPdfIn(const std::string& folder);

// True for a document the renderer takes as it is (a PDF); others are
// converted to a PDF first.
bool IsRenderedAsItIs(std::string_view document);

// The name of page `page` in the output folder: "image" + page + ".tif".
std::string CapturedPageName(int page);

// The resolutions pages are rendered at: 100, 150, 200, 300 and 400 dpi.
// Any other leaves the renderer at 100.
bool IsCaptureResolution(int dpi);

class DocumentCapture {
public:
    enum class State { Idle, Running, Done, Failed };

    explicit DocumentCapture(CaptureTools tools);
    ~DocumentCapture();
    DocumentCapture(const DocumentCapture&) = delete;
    DocumentCapture& operator=(const DocumentCapture&) = delete;

    // The programs of the jobs started from now on.
    void SetTools(CaptureTools tools) { tools_ = std::move(tools); }

    // Starts the job: false, with nothing started, when the program it
    // needs is not installed or cannot be started.
    bool Start(const CaptureJob& job);
    // Moves the job on without waiting: a step that ended starts the next.
    // Done once at least the first page is in the output folder.
    State Poll();
    // Ends the job at once; its outside process is killed.
    void Cancel();

    State GetState() const { return state_; }
    // A descriptor that becomes readable once the running step's program
    // has ended, the moment to Poll; -1 when none is running or the system
    // offers none. Valid until the next Poll, Cancel or Start.
    int EndDescriptor() const { return process_.EndDescriptor(); }
    // The pages put into the output folder.
    int Pages() const { return page_ - 1; }

private:
    bool StartConversion();
    bool StartRendering();
    State Finish(State state);
    State ConversionEnded();
    State RenderingEnded();

    CaptureTools tools_;
    CaptureJob job_;
    // The running program goes before the folder it writes into.
    std::unique_ptr<CaptureFolder> work_;
    platform::OutsideProcess process_;
    bool converting_ = false;
    std::string pdf_;
    int page_ = 1;  // the page being rendered
    State state_ = State::Idle;
};

// Runs the job to its end (no window): 1 when at least one page was made,
// 2 otherwise, as the capture dialog answers.
int RunCapture(const CaptureJob& job, const CaptureTools& tools);

// A capture as the import asks for it: 1 when the pages are in the job's
// output folder, 2 otherwise.
using PrinterCapture = std::function<int(const CaptureJob& job)>;

// Starts the capture of a file the run imports next, from the file itself
// (the job's document), so that the renderer works while the files before
// it are registered; the capture of the document copied from it takes it
// over.
using CaptureAhead = std::function<void(const CaptureJob& job)>;

// The captures of one run of files (a drop, a batch, a refresh); `ahead`
// may be empty.
struct PrinterCaptures {
    PrinterCapture capture;
    CaptureAhead ahead;
};

// Makes the captures of one run of files, which serve each file of the run
// and are dropped when the run ends: what a run needs once (the capture
// dialog) is made once.
using PrinterCaptureRun = std::function<PrinterCaptures()>;

// The capture a printed document's thumbnail is made from: its first page at
// 100 dpi into the program's work folder. `copiedFrom` as the job's source.
CaptureJob ThumbnailCaptureJob(const std::string& document, const std::string& copiedFrom);

// The thumbnail step of a printed document (a PDF or an office file):
// `capture` renders the first page of `document` into the work folder, the
// page is loaded into `control` (its depth as stored) and `use` makes the
// thumbnail of it; the captured page is deleted afterwards, whatever came of
// it. False, without `use`, when the capture or the load failed.
bool UseCapturedFirstPage(imaging::ImagingControl& control, const PrinterCapture& capture,
                          const std::string& document, const std::string& copiedFrom,
                          const std::function<void()>& use);
