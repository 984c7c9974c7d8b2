/*
 * Counts the seconds down to the next page and reports how the wait ended. Run builds the dialog
 * on the stack and runs it modally; showing it starts the timer, and OnTick updates the text until
 * no second is left. The countdown's end, accept and reject each stop the timer before done sets
 * the result, so no further tick arrives after the dialog has ended.
 */
#include "scanfront/interval_scan_dlg.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "platform/modal_runner.h"

namespace scanfront {
namespace {

constexpr int kTickMilliseconds = 1000;

QLabel* MakeValue(int id, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("0  "), parent);
    // The control number becomes the object name, so 1047 is found as "c1047".
    label->setObjectName(QStringLiteral("c%1").arg(id));
    return label;
}

}  // namespace

CIntervalScanDlg::CIntervalScanDlg(int pages, int seconds, QWidget* parent)
    : QDialog(parent),
      pagesText_(MakeValue(1047, this)),
      secondsText_(MakeValue(1048, this)),
      seconds_(seconds) {
    setObjectName(QStringLiteral("IntervalScanDlg"));
    setWindowTitle(QString::fromUtf8("間欠ｽｷｬﾝ"));
    auto* stop = new QPushButton(QString::fromUtf8("間欠ｽｷｬﾝ中止"), this);
    stop->setObjectName(QStringLiteral("c2"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("残りｽｷｬﾝ枚数："), this), 0, 0);
    layout->addWidget(pagesText_, 0, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("次のｽｷｬﾝまでの残り秒数："), this), 1, 0);
    layout->addWidget(secondsText_, 1, 1);
    layout->addWidget(stop, 2, 0, 1, 2);
    connect(stop, &QPushButton::clicked, this, &CIntervalScanDlg::reject);

    pagesText_->setText(QString::number(pages));
    secondsText_->setText(QString::number(seconds_));
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &CIntervalScanDlg::OnTick);
}

int CIntervalScanDlg::Run(int pages, int seconds, QWidget* parent) {
    // With nothing left to scan or no time to wait, no dialog is built and the caller gets a
    // result distinct from both ended and cancelled.
    if (pages == 0 || seconds == 0) return kCountdownNotShown;
    CIntervalScanDlg dialog(pages, seconds, parent);
    return platform::RunModal(dialog);
}

void CIntervalScanDlg::showEvent(QShowEvent* event) {
    // Centred in the screen's area for maximised windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // The first second runs from the moment the dialog is shown, not from its construction.
    timer_.start();
    QDialog::showEvent(event);
}

void CIntervalScanDlg::OnTick() {
    // Starting from 5, the ticks show 4, 3, 2, 1 and 0, and the fifth one ends the dialog. The
    // lower bound keeps the text from going negative and lets the test for 0 succeed.
    seconds_ = std::max(seconds_ - 1, 0);
    secondsText_->setText(QString::number(seconds_));
    if (seconds_ == 0) {
        timer_.stop();
        done(kCountdownEnded);
    }
}

void CIntervalScanDlg::accept() {
    timer_.stop();
    done(kCountdownEnded);
}

// Besides the stop button, Escape and closing the window arrive here. QDialog's own reject would
// end with 0, which is kCountdownNotShown, so the override is what makes a cancelled countdown
// recognisable.
void CIntervalScanDlg::reject() {
    timer_.stop();
    done(kCountdownCancelled);
}

}  // namespace scanfront
