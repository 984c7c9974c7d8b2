// CDlgHtmlCapture: the small modal dialog without a caption, "HTMLイメージ抽出中...",
// shown while an HTML page is drawn into an imaging control for its
// thumbnail. It starts the capture once it runs and looks at it as soon as
// the renderer ends (and every tenth of a second, for the time-out); it ends
// with 1 when the page was drawn and with 2 when no renderer is installed or
// the renderer failed. It has no button and shows no message box.
#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QSocketNotifier>
#include <chrono>
#include <string>

#include "import/html_capture.h"
#include "import/html_page_capture.h"

class CDlgHtmlCapture final : public QDialog {
    Q_OBJECT

public:
    explicit CDlgHtmlCapture(
        QWidget* parent = nullptr, HtmlRenderer renderer = HtmlRenderer::Installed(),
        std::chrono::milliseconds lookInterval = std::chrono::milliseconds(100));

    // The control to draw into (it must outlive the dialog's run) and the
    // page's path.
    void SetSource(imaging::ImagingControl& control, const std::string& page);
    // Runs the dialog: 1 or 2.
    int DoModal();

protected:
    void timerEvent(QTimerEvent* event) override;
    // Escape and closing stop the capture: the page gets no picture (2).
    void reject() override;

private:
    void StartCapture();
    void LookAtCapture();

    HtmlPageCapture capture_;
    imaging::ImagingControl* control_ = nullptr;
    std::string page_;
    std::chrono::milliseconds lookInterval_;
    QBasicTimer lookTimer_;
    QSocketNotifier rendererEnded_{QSocketNotifier::Read};
};

// The capture as the import asks for it: the dialog, modal over the window in
// front.
HtmlCapture NewHtmlCaptureDialog();
