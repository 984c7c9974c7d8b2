/*
 * Runs the captures of one run through a single dialog, which Capture makes when there is none and
 * otherwise refits with the next document's tools. Each capture is set up in order: tools, job,
 * then any capture started ahead, and only then RunShown. Between captures the idle timer hides
 * the dialog without destroying it. The cancelled flag is never reset, so it also stops
 * StartAhead.
 */
#include "import/capture_dialog_run.h"

#include <QApplication>
#include <memory>

namespace {

constexpr int kNotReady = 2;

}  // namespace

CaptureDialogRun::CaptureDialogRun(ToolsFor tools, std::chrono::milliseconds lookInterval,
                                   std::chrono::milliseconds idleTime)
    : tools_(std::move(tools)), lookInterval_(lookInterval) {
    idle_.setSingleShot(true);
    idle_.setInterval(idleTime);
    idle_.callOnTimeout([this] { Hide(); });
}

CaptureDialogRun::~CaptureDialogRun() {
    delete dialog_.data();
}

int CaptureDialogRun::Capture(const CaptureJob& job) {
    // Stopped first, or the timer left from the previous capture could hide the dialog in the
    // middle of this one.
    idle_.stop();
    // A Cancel while the dialog waited for this capture counts too.
    cancelled_ = cancelled_ || (dialog_ != nullptr && dialog_->CancelRequested());
    if (cancelled_) {
        ahead_.Clear();
        Hide();
        return kNotReady;
    }
    if (dialog_ == nullptr) {
        dialog_ = new CDlgPrinterCapture(QApplication::activeWindow(), tools_(job.document),
                                         lookInterval_);
        // A window over a disabled main window stays usable.
        dialog_->setEnabled(true);
    } else {
        dialog_->SetTools(tools_(job.document));
    }
    dialog_->SetJob(job.document, job.outputFolder, job.pageLimit, job.resolution, job.source);
    if (std::optional<CapturesAhead::Started> started = ahead_.Take(job))
        dialog_->TakeOver(std::move(*started));
    const int result = dialog_->RunShown();
    // The dialog can be destroyed with its parent window while it runs; the QPointer is then null,
    // and only the result is left to return.
    if (dialog_ == nullptr) return result;
    cancelled_ = dialog_->CancelRequested();
    if (cancelled_) {
        ahead_.Clear();
        Hide();
    } else {
        idle_.start();
    }
    return result;
}

void CaptureDialogRun::StartAhead(const CaptureJob& job) {
    if (!cancelled_) ahead_.Start(job, tools_(job.document));
}

void CaptureDialogRun::Hide() {
    if (dialog_ != nullptr) dialog_->hide();
}

PrinterCaptures NewCaptureDialogRun() {
    // Both functions share the run, which lives until the last copy of either is gone.
    auto run = std::make_shared<CaptureDialogRun>();
    return {[run](const CaptureJob& job) { return run->Capture(job); },
            [run](const CaptureJob& job) { run->StartAhead(job); }};
}
