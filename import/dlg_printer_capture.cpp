/*
 * Runs a document capture behind a small dialog and reports 1 or 2. SetJob comes first, then
 * optionally TakeOver with a capture started ahead, then DoModal or RunShown, which queue
 * StartCapture and enter an event loop. A timer and a notifier on the running step both call
 * LookAtCapture, which polls, moves pages if needed and ends the run through done. Running()
 * selects the capture in use, so the same path serves both kinds.
 */
#include "import/dlg_printer_capture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/paths.h"

namespace {

constexpr int kReady = 1;
constexpr int kNotReady = 2;

}  // namespace

CDlgPrinterCapture::CDlgPrinterCapture(QWidget* parent, CaptureTools tools,
                                       std::chrono::milliseconds lookInterval)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      capture_(std::move(tools)),
      lookInterval_(lookInterval) {
    setObjectName(QStringLiteral("PrinterCapture"));
    setWindowTitle(QStringLiteral("画像抽出中"));
    auto* text = new QLabel(
        QStringLiteral(
            "サムネイル作成のためにプリンタを使用中です。\n他のアプリケーションから印刷を実"
            "行しないでください。"),
        this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("c2"));
    connect(cancel, &QPushButton::clicked, this, &CDlgPrinterCapture::reject);
    connect(&stepEnded_, &QSocketNotifier::activated, this, &CDlgPrinterCapture::LookAtCapture);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

void CDlgPrinterCapture::SetJob(const std::string& document, const std::string& outputFolder,
                                int pageLimit, int resolution, const std::string& source) {
    // The separator matters because MoveAheadPages joins folder and file name by plain
    // concatenation.
    job_ = {document, platform::WithTrailingSeparator(outputFolder), pageLimit, resolution, source};
    // Drops a capture taken over for an earlier job, so TakeOver has to follow SetJob.
    ahead_ = {};
    cancelRequested_ = false;
}

int CDlgPrinterCapture::DoModal() {
    ShowJobTitle();
    // The capture starts once the dialog runs, so that it can end it.
    QMetaObject::invokeMethod(this, &CDlgPrinterCapture::StartCapture, Qt::QueuedConnection);
    return exec();
}

int CDlgPrinterCapture::RunShown() {
    ShowJobTitle();
    if (!isVisible()) {
        // Modality takes effect when the window is shown, so it is set before show().
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    QEventLoop loop;
    // While this pointer is set, done ends this loop and leaves the window up. It points to a
    // local object and is cleared before returning.
    shownRun_ = &loop;
    QMetaObject::invokeMethod(this, &CDlgPrinterCapture::StartCapture, Qt::QueuedConnection);
    const int result = loop.exec(QEventLoop::DialogExec);
    shownRun_ = nullptr;
    return result;
}

void CDlgPrinterCapture::done(int result) {
    // QDialog::done would hide the window, which RunShown keeps for the next document.
    if (shownRun_ == nullptr) return QDialog::done(result);
    setResult(result);
    shownRun_->exit(result);
}

void CDlgPrinterCapture::ShowJobTitle() {
    setWindowTitle(
        QStringLiteral("画像抽出中(%1)")
            .arg(QString::fromStdString(std::string(platform::FileNameOf(job_.document)))));
}

void CDlgPrinterCapture::timerEvent(QTimerEvent* event) {
    if (event->timerId() == lookTimer_.timerId()) {
        LookAtCapture();
    } else {
        QDialog::timerEvent(event);
    }
}

// A capture taken over may have ended already: it is looked at at once.
void CDlgPrinterCapture::StartCapture() {
    // A cancel that came before this queued call found nothing running, so it takes effect here.
    if (cancelRequested_) return done(kNotReady);
    // With a capture taken over, the dialog's own one is not started.
    if (ahead_.capture == nullptr && !capture_.Start(job_)) return done(kNotReady);
    lookTimer_.start(static_cast<int>(lookInterval_.count()), this);
    LookAtCapture();
}

DocumentCapture& CDlgPrinterCapture::Running() {
    return ahead_.capture != nullptr ? *ahead_.capture : capture_;
}

// Pages that cannot be moved are captured again from the document itself.
void CDlgPrinterCapture::LookAtCapture() {
    // Looking may end the step and let its descriptor go.
    stepEnded_.setEnabled(false);
    const DocumentCapture::State state = Running().Poll();
    // Each look that finds the step still running sets the notifier again, as the next step's
    // program may have another descriptor.
    if (state == DocumentCapture::State::Running && !cancelRequested_) return WatchRunningStep();
    lookTimer_.stop();
    // Does nothing to a capture that has already ended; it stops one the user cancelled.
    Running().Cancel();
    const bool tookOver = ahead_.capture != nullptr;
    // The dialog's own capture puts its pages into the output folder itself. Only a finished
    // capture taken over has pages to move.
    const bool moved = !tookOver || state != DocumentCapture::State::Done || MoveAheadPages();
    // Cleared after the move, which still reads the folder, and before StartCapture, which then
    // falls back to the dialog's own capture.
    ahead_ = {};
    if (!moved) return StartCapture();
    done(state == DocumentCapture::State::Done ? kReady : kNotReady);
}

bool CDlgPrinterCapture::MoveAheadPages() const {
    for (int page = 1; page <= ahead_.capture->Pages(); ++page) {
        const std::string name = CapturedPageName(page);
        // rename fails across file systems, among other cases. Pages moved before the failing one
        // stay in the output folder.
        if (std::rename(platform::JoinPath(ahead_.folder->path(), name).c_str(),
                        (job_.outputFolder + name).c_str()) != 0)
            return false;
    }
    return true;
}

void CDlgPrinterCapture::WatchRunningStep() {
    const int descriptor = Running().EndDescriptor();
    if (descriptor < 0) return;
    stepEnded_.setSocket(descriptor);
    stepEnded_.setEnabled(true);
}

void CDlgPrinterCapture::reject() {
    cancelRequested_ = true;
    // With the flag set, LookAtCapture does not wait for a running step but cancels it and ends
    // the run.
    if (Running().GetState() == DocumentCapture::State::Running) LookAtCapture();
}
