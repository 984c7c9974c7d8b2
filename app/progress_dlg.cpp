/*
 * Shows an operation's progress and collects its cancel request. The operation calls CheckCancel
 * regularly; the events pumped there let a click reach OnCancel, which records the request that
 * CheckCancel then returns.
 */
#include "app/progress_dlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CProgressDlg::CProgressDlg(QWidget* parent)
    : ModelessDialog(parent, QString(), false),
      bar_(new QProgressBar(this)),
      text_(new QLabel(this)),
      cancel_(AddCancelButton(QStringLiteral("キャンセル"))) {
    bar_->setObjectName(QStringLiteral("c10561"));
    text_->setObjectName(QStringLiteral("c10562"));
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(text_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
}

// The null parent selects the main window as owner; false leaves the dialog itself unshown.
bool CProgressDlg::Create() {
    return ShowOverOwner(nullptr, false);
}

void CProgressDlg::SetText(const std::string& text) {
    text_->setText(QString::fromStdString(text));
}

void CProgressDlg::SetPos(int percent) {
    bar_->setValue(percent);
}

bool CProgressDlg::CheckCancel() {
    if (cancel_->isHidden()) return false;
    PumpMessages();
    return CancelRequested();
}

void CProgressDlg::OnCancel() {
    // Escape can arrive even without a visible button, so it is ignored here too.
    if (cancel_->isHidden()) return;
    cancel_->setEnabled(false);
    text_->setText(QStringLiteral("キャンセル中..."));
    RequestCancel();
}
