#include "import/dlg_printer_capture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "platform/paths.h"

namespace {

constexpr int kStartDelayMs = 1000;
constexpr int kPollIntervalMs = 1000;
constexpr int kReady = 1;
constexpr int kNotReady = 2;

}  // namespace

CDlgPrinterCapture::CDlgPrinterCapture(QWidget* parent, CaptureTools tools)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      capture_(std::move(tools)) {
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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

void CDlgPrinterCapture::SetJob(const std::string& document, const std::string& outputFolder,
                                int pageLimit, int resolution) {
    job_ = {document, platform::WithTrailingSeparator(outputFolder), pageLimit, resolution};
    cancelRequested_ = false;
}

int CDlgPrinterCapture::DoModal() {
    setWindowTitle(
        QStringLiteral("画像抽出中(%1)")
            .arg(QString::fromStdString(std::string(platform::FileNameOf(job_.document)))));
    startTimer_.start(kStartDelayMs, this);
    return exec();
}

void CDlgPrinterCapture::timerEvent(QTimerEvent* event) {
    if (event->timerId() == startTimer_.timerId()) {
        startTimer_.stop();
        StartCapture();
    } else if (event->timerId() == pollTimer_.timerId()) {
        LookAtCapture();
    } else {
        QDialog::timerEvent(event);
    }
}

void CDlgPrinterCapture::StartCapture() {
    if (!capture_.Start(job_)) return done(kNotReady);
    pollTimer_.start(kPollIntervalMs, this);
}

void CDlgPrinterCapture::LookAtCapture() {
    const DocumentCapture::State state = capture_.Poll();
    if (state == DocumentCapture::State::Running && !cancelRequested_) return;
    pollTimer_.stop();
    capture_.Cancel();
    done(state == DocumentCapture::State::Done ? kReady : kNotReady);
}

void CDlgPrinterCapture::reject() {
    cancelRequested_ = true;
}

int RunPrinterCaptureDialog(const CaptureJob& job) {
    CDlgPrinterCapture dialog(QApplication::activeWindow());
    // A window over a disabled main window stays usable.
    dialog.setEnabled(true);
    dialog.SetJob(job.document, job.outputFolder, job.pageLimit, job.resolution);
    return dialog.DoModal();
}
