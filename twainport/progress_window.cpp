/*
 * Shows transfer progress and records the user's answer without acting on it. Button and key
 * presses end in done(), which only stores a state for the transfer to read through cancelState().
 */
#include "twainport/progress_window.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "twainport/transfer_progress.h"

namespace twainport {
namespace {

// Gives the focus back to the button it watches as soon as it loses it.
class FocusKeeper final : public QObject {
public:
    // The button is also the parent, so the filter is destroyed together with it.
    explicit FocusKeeper(QWidget* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::FocusOut) {
            // Runs from the event loop, after the current focus change has finished; the button as
            // context object drops the call if it is deleted first.
            QTimer::singleShot(0, button_, [button = button_] {
                button->activateWindow();
                button->setFocus(Qt::OtherFocusReason);
            });
        }
        return false;
    }

private:
    QWidget* button_;
};

}  // namespace

ProgressWindow::ProgressWindow()
    : bar_(new QProgressBar(this)), cancel_(new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this)) {
    auto* label = new QLabel(QString::fromUtf8(" 画像読み込み中．．．．"), this);
    bar_->setRange(0, kBarEnd);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(240);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ProgressWindow::SetPosition(int position) {
    bar_->setValue(std::clamp(position, 0, kBarEnd));
}

void ProgressWindow::KeepCancelFocus() {
    cancel_->installEventFilter(new FocusKeeper(cancel_));
}

// The base version is deliberately not called: it would hide the dialog, while here the window has
// to stay up until its owner destroys it.
void ProgressWindow::done(int result) {
    cancelState_ = result == QDialog::Accepted ? kOkPressed : kCancelPressed;
}

}  // namespace twainport
