/*
 * Makes TIFF pictures of a document's pages with outside programs, one step at a time and without
 * blocking. Start opens a work folder and launches an office-to-PDF conversion or, for a PDF, the
 * rendering of page 1. Each Poll that finds the step's program ended moves on to the next step,
 * until Finish records Done or Failed. RunCapture drives this in a blocking loop, and
 * UseCapturedFirstPage applies a capture to a thumbnail.
 */
#include "import/document_capture.h"

#include <array>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/core/work_folders.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "store/folder_files.h"
#include "store/office_lookup.h"

namespace {

constexpr std::string_view kOfficeProfileFolder = "officeprofile";
constexpr int kDefaultResolution = 100;
constexpr std::chrono::milliseconds kPollStep{5};

bool IsFile(const std::string& path) {
    return platform::KindOf(path) == platform::EntryKind::File;
}

}  // namespace

std::string ConvertedPdfIn(const std::string& folder) {
    // A folder that cannot be listed counts as empty, so the result is an empty path.
    for (const platform::FolderEntry& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{}))
        if (entry.kind == platform::EntryKind::File && IsRenderedAsItIs(entry.name))
            return platform::JoinPath(folder, entry.name);
    return {};
}

bool IsRenderedAsItIs(std::string_view document) {
    // Decided by the name alone and in either case: "REPORT.PDF" counts, whatever the file holds.
    return platform::ToLowerAscii(platform::FileNameOf(document)).ends_with(".pdf");
}

CaptureTools CaptureTools::Installed() {
    // An empty name is no PDF, so the office converter is looked up as well.
    return InstalledFor({});
}

CaptureTools CaptureTools::InstalledFor(std::string_view document) {
    CaptureTools tools;
    tools.pdfRenderer = platform::FindProgram("pdftoppm");
    tools.tempDir = GetTempDir();
    // A PDF needs no conversion, which saves the search for the office program and leaves its
    // fields empty.
    if (IsRenderedAsItIs(document)) return tools;
    // LibreOffice converts every kind of office document; it is found on
    // PATH or in the folders it installs itself in.
    tools.officeConverter = FindOfficeServer(kOfficeWord);
    tools.officeProfile = WorkFolder(kOfficeProfileFolder);
    return tools;
}

platform::OutsideCommand OfficeConversion(const CaptureTools& tools, std::string_view filter,
                                          const std::string& outputFolder,
                                          const std::string& document) {
    // The separate user profile keeps the conversion apart from a LibreOffice the user has open,
    // which would otherwise receive the request.
    return {.program = tools.officeConverter,
            .arguments = {"--headless", "--norestore", "--nolockcheck", "--nologo", "--nodefault",
                          "-env:UserInstallation=" + platform::FileUrl(tools.officeProfile),
                          "--convert-to", std::string(filter), "--outdir", outputFolder, document},
            .home = tools.officeProfile,
            .timeout = tools.convertTimeout,
            .tempDir = tools.tempDir};
}

std::string CapturedPageName(int page) {
    return "image" + std::to_string(page) + ".tif";
}

bool IsCaptureResolution(int dpi) {
    constexpr std::array<int, 5> kResolutions{100, 150, 200, 300, 400};
    for (const int r : kResolutions)
        if (dpi == r) return true;
    return false;
}

DocumentCapture::DocumentCapture(CaptureTools tools) : tools_(std::move(tools)) {}

DocumentCapture::~DocumentCapture() = default;

bool DocumentCapture::Start(const CaptureJob& job) {
    // Ends a capture still running, so that its program and work folder are gone before the new
    // job replaces them.
    Cancel();
    job_ = job;
    page_ = 1;
    // Failed holds until a program has started, so the early returns below leave the right state.
    state_ = State::Failed;
    if (job_.pageLimit < 1) return false;
    work_ = std::make_unique<CaptureFolder>(job_.outputFolder);
    if (work_->path().empty()) return false;
    converting_ = !IsRenderedAsItIs(job_.document);
    // For an office document the path is filled in by ConversionEnded.
    pdf_ = converting_ ? std::string() : job_.document;
    if (!(converting_ ? StartConversion() : StartRendering())) {
        work_.reset();
        return false;
    }
    state_ = State::Running;
    return true;
}

bool DocumentCapture::StartConversion() {
    if (tools_.officeConverter.empty() || tools_.officeProfile.empty()) return false;
    // The PDF goes into the work folder, where ConversionEnded looks for it.
    return process_.Start(OfficeConversion(tools_, "pdf", work_->path(), job_.document));
}

bool DocumentCapture::StartRendering() {
    if (tools_.pdfRenderer.empty()) return false;
    // A resolution outside the list falls back: 250 is rendered at 100 dpi.
    const int dpi = IsCaptureResolution(job_.resolution) ? job_.resolution : kDefaultResolution;
    const std::string page = std::to_string(page_);
    const std::string output = platform::JoinPath(work_->path(), "image" + page);
    // Equal first and last page numbers render one page per run. With -singlefile no page number
    // is appended, so the output "image3" becomes "image3.tif", the name CapturedPageName gives.
    return process_.Start({.program = tools_.pdfRenderer,
                           .arguments = {"-f", page, "-l", page, "-r", std::to_string(dpi),
                                         "-singlefile", "-tiff", pdf_, output},
                           .timeout = tools_.renderTimeout,
                           .tempDir = tools_.tempDir});
}

DocumentCapture::State DocumentCapture::Poll() {
    // Once ended, the state stays the same however often it is polled.
    if (state_ != State::Running) return state_;
    const platform::OutsideState ended = process_.Poll();
    if (ended == platform::OutsideState::Running) return state_;
    return converting_ ? ConversionEnded() : RenderingEnded();
}

DocumentCapture::State DocumentCapture::ConversionEnded() {
    // From here on the end of a program means a rendered page, so Poll goes to RenderingEnded.
    converting_ = false;
    // The converted PDF lies in the work folder, which therefore has to last until the last page
    // is rendered.
    pdf_ = process_.Succeeded() ? ConvertedPdfIn(work_->path()) : std::string();
    if (pdf_.empty() || !StartRendering()) return Finish(State::Failed);
    return state_;
}

// A page that cannot be rendered after the first is taken as the end of the
// document.
DocumentCapture::State DocumentCapture::RenderingEnded() {
    const std::string rendered = platform::JoinPath(work_->path(), CapturedPageName(page_));
    // The page reaches the output folder by a rename after its program has succeeded, so a
    // half-written picture does not appear there.
    const bool made =
        process_.Succeeded() && IsFile(rendered) &&
        std::rename(rendered.c_str(),
                    platform::JoinPath(job_.outputFolder, CapturedPageName(page_)).c_str()) == 0;
    // A two-page document with a limit of 5 fails at page 3 and ends as Done; a failure at page 1
    // is Failed.
    if (!made) return Finish(page_ > 1 ? State::Done : State::Failed);
    ++page_;
    // With a limit of 1, page_ becomes 2 after the first page and the capture is done.
    if (page_ > job_.pageLimit) return Finish(State::Done);
    if (!StartRendering()) return Finish(State::Done);
    return state_;
}

DocumentCapture::State DocumentCapture::Finish(State state) {
    // The program is stopped before the folder it writes to is let go.
    process_.Kill();
    work_.reset();
    state_ = state;
    return state_;
}

void DocumentCapture::Cancel() {
    // A capture that is Done keeps its result.
    if (state_ == State::Running) Finish(State::Failed);
}

// Blocks the calling thread until the capture ends and returns the same 1 or 2 as the capture
// dialog.
int RunCapture(const CaptureJob& job, const CaptureTools& tools) {
    DocumentCapture capture(tools);
    if (!capture.Start(job)) return 2;
    while (capture.Poll() == DocumentCapture::State::Running)
        std::this_thread::sleep_for(kPollStep);
    return capture.GetState() == DocumentCapture::State::Done ? 1 : 2;
}

CaptureJob ThumbnailCaptureJob(const std::string& document, const std::string& copiedFrom) {
    // One page is enough for a thumbnail.
    return {document, platform::WithTrailingSeparator(GetTempDir()), 1, kDefaultResolution,
            copiedFrom};
}

bool UseCapturedFirstPage(imaging::ImagingControl& control, const PrinterCapture& capture,
                          const std::string& document, const std::string& copiedFrom,
                          const std::function<void()>& use) {
    const std::string folder = GetTempDir();
    if (folder.empty()) return false;
    const std::string picture = platform::JoinPath(folder, CapturedPageName(1));
    // The picture is loaded only after a capture that returned 1.
    const bool loaded = capture(ThumbnailCaptureJob(document, copiedFrom)) == 1 &&
                        control.Load(picture, 0, 1, 1) == imaging::kStatusOk;
    // `use` runs while the picture file still exists, since it is deleted right after.
    if (loaded) use();
    // Also reached when the capture or the loading failed, so that no picture is left behind.
    DeleteFileForce(picture);
    return loaded;
}
