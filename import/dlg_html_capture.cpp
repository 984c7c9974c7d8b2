/*
 * Starts an HTML page capture inside a modal dialog and closes the dialog with its outcome.
 * SetSource has to come before DoModal, which queues StartCapture and enters the event loop. From
 * then on a timer and a socket notifier on the renderer's descriptor both lead to LookAtCapture,
 * which polls the capture and ends the dialog once it is no longer running.
 */
#include "import/dlg_html_capture.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

constexpr int kDrawn = 1;
constexpr int kNotDrawn = 2;

}  // namespace

CDlgHtmlCapture::CDlgHtmlCapture(QWidget* parent, HtmlRenderer renderer,
                                 std::chrono::milliseconds lookInterval)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      capture_(std::move(renderer)),
      lookInterval_(lookInterval) {
    setObjectName(QStringLiteral("HtmlCapture"));
    // Without a caption the window system draws no border: the frame is the
    // dialog's own.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    auto* text = new QLabel(QStringLiteral("HTMLイメージ抽出中..."), frame);
    text->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(32, 20, 32, 20);
    inner->addWidget(text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // The notifier has no descriptor yet; StartCapture supplies it.
    connect(&rendererEnded_, &QSocketNotifier::activated, this, &CDlgHtmlCapture::LookAtCapture);
}

void CDlgHtmlCapture::SetSource(imaging::ImagingControl& control, const std::string& page) {
    // Only the address is kept, while the page's path is copied.
    control_ = &control;
    page_ = page;
}

int CDlgHtmlCapture::DoModal() {
    // The capture starts once the dialog runs, so that it can end it.
    QMetaObject::invokeMethod(this, &CDlgHtmlCapture::StartCapture, Qt::QueuedConnection);
    return exec();
}

void CDlgHtmlCapture::timerEvent(QTimerEvent* event) {
    if (event->timerId() == lookTimer_.timerId()) {
        LookAtCapture();
    } else {
        QDialog::timerEvent(event);
    }
}

void CDlgHtmlCapture::StartCapture() {
    // Without a control, or when the capture does not start, the dialog ends before any timer
    // runs.
    if (control_ == nullptr || !capture_.Start(*control_, page_)) return done(kNotDrawn);
    lookTimer_.start(static_cast<int>(lookInterval_.count()), this);
    const int descriptor = capture_.EndDescriptor();
    // Without a descriptor the timer alone notices the end, up to one interval late.
    if (descriptor < 0) return;
    rendererEnded_.setSocket(descriptor);
    // setSocket leaves the notifier disabled, so it has to be enabled explicitly.
    rendererEnded_.setEnabled(true);
}

void CDlgHtmlCapture::LookAtCapture() {
    // Looking may end the renderer and let its descriptor go.
    rendererEnded_.setEnabled(false);
    const HtmlPageCapture::State state = capture_.Poll();
    if (state == HtmlPageCapture::State::Running) {
        // Watching goes on only if the capture still has a descriptor after the poll.
        rendererEnded_.setEnabled(capture_.EndDescriptor() >= 0);
        return;
    }
    lookTimer_.stop();
    done(state == HtmlPageCapture::State::Drawn ? kDrawn : kNotDrawn);
}

void CDlgHtmlCapture::reject() {
    // Both triggers are stopped before the capture is cancelled, so that the notifier does not
    // watch a descriptor that has been let go.
    rendererEnded_.setEnabled(false);
    lookTimer_.stop();
    capture_.Cancel();
    // QDialog::reject would end with 0; callers expect 1 or 2.
    done(kNotDrawn);
}

HtmlCapture NewHtmlCaptureDialog() {
    return [](imaging::ImagingControl& control, const std::string& page) {
        // A new dialog for each capture, so no state passes from one page to the next.
        CDlgHtmlCapture dialog(QApplication::activeWindow());
        // A window over a disabled main window stays usable.
        dialog.setEnabled(true);
        dialog.SetSource(control, page);
        return dialog.DoModal();
    };
}
