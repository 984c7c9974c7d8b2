#include "import/dlg_printer_capture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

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
                                int pageLimit, int resolution) {
    job_ = {document, platform::WithTrailingSeparator(outputFolder), pageLimit, resolution};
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
        setWindowModality(Qt::ApplicationModal);
        show();
    }
    QEventLoop loop;
    shownRun_ = &loop;
    QMetaObject::invokeMethod(this, &CDlgPrinterCapture::StartCapture, Qt::QueuedConnection);
    const int result = loop.exec(QEventLoop::DialogExec);
    shownRun_ = nullptr;
    return result;
}

void CDlgPrinterCapture::done(int result) {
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

void CDlgPrinterCapture::StartCapture() {
    if (cancelRequested_ || !capture_.Start(job_)) return done(kNotReady);
    lookTimer_.start(static_cast<int>(lookInterval_.count()), this);
    WatchRunningStep();
}

void CDlgPrinterCapture::LookAtCapture() {
    // Looking may end the step and let its descriptor go.
    stepEnded_.setEnabled(false);
    const DocumentCapture::State state = capture_.Poll();
    if (state == DocumentCapture::State::Running && !cancelRequested_) return WatchRunningStep();
    lookTimer_.stop();
    capture_.Cancel();
    done(state == DocumentCapture::State::Done ? kReady : kNotReady);
}

void CDlgPrinterCapture::WatchRunningStep() {
    const int descriptor = capture_.EndDescriptor();
    if (descriptor < 0) return;
    stepEnded_.setSocket(descriptor);
    stepEnded_.setEnabled(true);
}

void CDlgPrinterCapture::reject() {
    cancelRequested_ = true;
    if (capture_.GetState() == DocumentCapture::State::Running) LookAtCapture();
}
