/*
 * Shows which folder a refresh has reached and collects the cancel request. Events are handled
 * only when the refresh calls CheckCancel, whose pump leads a click to OnCancel and then returns
 * the recorded request.
 */
#include "app/refresh_dlg.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "panes/centered_text_static.h"

CRefreshDlg::CRefreshDlg(QWidget* parent)
    : ModelessDialog(parent, QStringLiteral("最新の情報に更新"), true),
      status_(new CCenteredTextStatic(this)),
      cancel_(AddCancelButton(QStringLiteral("キャンセル"))) {
    status_->setObjectName(QStringLiteral("c10051"));
    status_->setText(QStringLiteral("初期化中..."));
    FixNameLineWidth(*status_);
    status_->setMinimumHeight(48);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
}

void CRefreshDlg::SetStatusText(const std::string& status) {
    const QString text = QString::fromStdString(status);
    // The last line names the folder being searched.
    const qsizetype nameStart = text.lastIndexOf(QLatin1Char('\n')) + 1;
    // Only the name is elided. For "A\nB" `nameStart` is 2; without a line break it is -1 + 1 = 0,
    // and the whole text is fitted.
    const QString fitted = text.left(nameStart) + FitName(*status_, text.mid(nameStart));
    if (status_->text() == fitted) return;
    status_->setText(fitted);
    // Paints now, without waiting for the next pump.
    status_->repaint();
}

bool CRefreshDlg::CheckCancel() {
    PumpMessages();
    return CancelRequested();
}

void CRefreshDlg::OnCancel() {
    cancel_->setEnabled(false);
    status_->setText(QStringLiteral("キャンセル中..."));
    RequestCancel();
}
