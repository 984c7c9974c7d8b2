// CDlgPrinterCapture: the small modal dialog shown while the pictures of a
// PDF or office document are made for its thumbnail, with Cancel. It starts
// the capture once it runs and looks at it as soon as a step's program ends
// (and every second, for the time limit); it ends with 1 when the pages are
// in the output folder, and with 2 when no capture program is installed,
// the capture fails or takes too long, or the user cancelled. It shows no
// message box.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QSocketNotifier>
#include <chrono>
#include <string>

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
    // resolution. Clears the cancel request.
    void SetJob(const std::string& document, const std::string& outputFolder, int pageLimit,
                int resolution);
    // Runs the dialog: 1 or 2.
    int DoModal();

protected:
    void timerEvent(QTimerEvent* event) override;
    // Cancel, Escape and the close button stop the capture, which ends the
    // dialog with 2.
    void reject() override;

private:
    void StartCapture();
    void LookAtCapture();
    // Waits for the end of the running step's program, where the system
    // tells it.
    void WatchRunningStep();

    DocumentCapture capture_;
    CaptureJob job_;
    bool cancelRequested_ = false;
    std::chrono::milliseconds lookInterval_;
    QBasicTimer lookTimer_;
    QSocketNotifier stepEnded_{QSocketNotifier::Read};
};

// Runs a capture dialog over the window in front for `job`: 1 or 2.
int RunPrinterCaptureDialog(const CaptureJob& job);
