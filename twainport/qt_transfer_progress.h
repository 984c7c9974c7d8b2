// The progress of a buffered transfer in the application's widgets: the
// progress window over its owner while the transfer runs, and the strips
// drawn over the preview window. Both go when the transfer's progress does.
#pragma once

#include <QPointer>
#include <memory>

#include "twainport/preview_canvas.h"
#include "twainport/progress_window.h"
#include "twainport/strip_preview.h"
#include "twainport/transfer_progress.h"

namespace twainport {

class QtTransferProgress final : public TransferProgress {
public:
    QtTransferProgress();
    ~QtTransferProgress() override;
    QtTransferProgress(const QtTransferProgress&) = delete;
    QtTransferProgress& operator=(const QtTransferProgress&) = delete;

    void Show(const ProgressStart& start) override;
    void Step() override;
    void Finish() override;
    // Handles the events waiting for this thread, then answers the state.
    int Pump() override;
    void Close() override;
    void DrawStrip(void* preview, const PreviewStrip& strip) override;

    // The window while shown; the strips' canvas while there are any.
    ProgressWindow* window() const { return window_.get(); }
    PreviewCanvas* canvas() const { return canvas_; }

private:
    std::unique_ptr<ProgressWindow> window_;
    int position_ = 0;
    StripPreview placement_;
    QPointer<PreviewCanvas> canvas_;
};

}  // namespace twainport
