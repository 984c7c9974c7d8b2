// CaptureDialogRun: the capture dialog of one run of files (a drop, a batch,
// a refresh). The dialog is made and shown at the run's first capture and
// kept up for the captures that follow, each under its document's title with
// its own time limit; it goes away once no capture has followed for a
// moment, so that it holds no other window up for long, and with the run.
// A Cancel ends the capture running and every later one of the run, which
// then answer 2 at once. The captures started ahead for the run's next files
// are handed to the dialog with their documents. Owned by the captures of
// the run (NewCaptureDialogRun).
#pragma once

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string_view>

#include "import/dlg_printer_capture.h"

class CaptureDialogRun {
public:
    // The programs a capture of `document` needs.
    using ToolsFor = std::function<CaptureTools(std::string_view document)>;

    // `lookInterval` as the dialog's; `idleTime`: how long the dialog stays
    // up waiting for the next capture.
    explicit CaptureDialogRun(ToolsFor tools = CaptureTools::InstalledFor,
                              std::chrono::milliseconds lookInterval = std::chrono::seconds(1),
                              std::chrono::milliseconds idleTime = std::chrono::milliseconds(300));
    ~CaptureDialogRun();
    CaptureDialogRun(const CaptureDialogRun&) = delete;
    CaptureDialogRun& operator=(const CaptureDialogRun&) = delete;

    // Captures the job in the run's dialog over the window in front: 1 or 2.
    int Capture(const CaptureJob& job);
    // Starts capturing a file the run imports next, unless the run was
    // cancelled.
    void StartAhead(const CaptureJob& job);
    // The run's dialog; null before its first capture.
    CDlgPrinterCapture* Dialog() const { return dialog_.data(); }

private:
    void Hide();

    ToolsFor tools_;
    std::chrono::milliseconds lookInterval_;
    QPointer<CDlgPrinterCapture> dialog_;
    QTimer idle_;
    bool cancelled_ = false;
    CapturesAhead ahead_;
};

// The captures of one run of files through a CaptureDialogRun: what the
// program's import makes for each run.
PrinterCaptures NewCaptureDialogRun();
