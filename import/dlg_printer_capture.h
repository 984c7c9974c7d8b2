// CDlgPrinterCapture: the small modal dialog shown while the pictures of a
// PDF or office document are made for its thumbnail, with Cancel. A second
// after it opens it starts the capture, then looks at it every second; it
// ends with 1 when the pages are in the output folder, and with 2 when no
// capture program is installed, the capture fails or takes too long, or the
// user cancelled. It shows no message box.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <string>

#include "import/document_capture.h"

class CDlgPrinterCapture final : public QDialog {
    Q_OBJECT

public:
    explicit CDlgPrinterCapture(QWidget* parent = nullptr,
                                CaptureTools tools = CaptureTools::Installed());

    // The document (absolute path), the folder that receives "image1.tif",
    // ... (a "/" is added when it lacks one), the most pages and their
    // resolution. Clears the cancel request.
    void SetJob(const std::string& document, const std::string& outputFolder, int pageLimit,
                int resolution);
    // Runs the dialog: 1 or 2.
    int DoModal();

protected:
    void timerEvent(QTimerEvent* event) override;
    // Cancel, Escape and the close button only ask the capture to stop.
    void reject() override;

private:
    void StartCapture();
    void LookAtCapture();

    DocumentCapture capture_;
    CaptureJob job_;
    bool cancelRequested_ = false;
    QBasicTimer startTimer_;
    QBasicTimer pollTimer_;
};

// Runs a capture dialog over the window in front for `job`: 1 or 2.
int RunPrinterCaptureDialog(const CaptureJob& job);
