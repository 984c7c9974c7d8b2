// CDlgPrinterCapture: the small modal dialog shown while the pictures of a
// PDF or office document are made for its thumbnail, with Cancel. It starts
// the capture once it runs and looks at it as soon as a step's program ends
// (and every second, for the time limit); it ends with 1 when the pages are
// in the output folder, and with 2 when no capture program is installed,
// the capture fails or takes too long, or the user cancelled. It shows no
// message box. It runs once (DoModal) or, kept up, for each document of a
// run in turn (RunShown).
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QEventLoop>
#include <QSocketNotifier>
#include <chrono>
#include <string>

#include "import/captures_ahead.h"
#include "import/document_capture.h"

class CDlgPrinterCapture final : public QDialog {
    Q_OBJECT

public:
    // `lookInterval`: how often the capture is looked at besides the ends of
    // its programs, which is how soon a step past its time limit is ended.
    explicit CDlgPrinterCapture(QWidget* parent = nullptr,
                                CaptureTools tools = CaptureTools::Installed(),
                                std::chrono::milliseconds lookInterval = std::chrono::seconds(1));

    // The document (absolute path), the folder that receives "image1.tif",
    // ... (a "/" is added when it lacks one), the most pages and their
    // resolution, and the file it was copied from. Clears the cancel
    // request.
    void SetJob(const std::string& document, const std::string& outputFolder, int pageLimit,
                int resolution, const std::string& source = {});
    // The job's capture, started ahead: the dialog runs it on instead of
    // starting one, and moves its pages into the output folder.
    void TakeOver(CapturesAhead::Started started) { ahead_ = std::move(started); }
    // The programs of the next job.
    void SetTools(CaptureTools tools) { capture_.SetTools(std::move(tools)); }
    // Runs the dialog: 1 or 2.
    int DoModal();
    // Runs the job in the dialog, shown modal unless it is shown already,
    // and leaves it shown for the next: 1 or 2.
    int RunShown();
    // True once the user cancelled, until the next SetJob.
    bool CancelRequested() const { return cancelRequested_; }

protected:
    void timerEvent(QTimerEvent* event) override;
    // Cancel, Escape and the close button stop the capture, which ends the
    // dialog with 2.
    void reject() override;
    // Ends the running job; a dialog run by RunShown stays shown.
    void done(int result) override;

private:
    void ShowJobTitle();
    void StartCapture();
    void LookAtCapture();
    // Waits for the end of the running step's program, where the system
    // tells it.
    void WatchRunningStep();
    // The capture that runs: the one taken over, else the dialog's own.
    DocumentCapture& Running();
    // Moves the pages of the capture taken over into the output folder.
    bool MoveAheadPages() const;

    DocumentCapture capture_;
    CapturesAhead::Started ahead_;
    CaptureJob job_;
    bool cancelRequested_ = false;
    std::chrono::milliseconds lookInterval_;
    QBasicTimer lookTimer_;
    QSocketNotifier stepEnded_{QSocketNotifier::Read};
    QEventLoop* shownRun_ = nullptr;  // the loop of RunShown while it runs
};
