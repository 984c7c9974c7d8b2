/*
 * Shows what a long copy or rotation is working on and collects the user's wish to stop. The job
 * calls Create and SetMode, then SetTexts and CheckCancel in turn as it proceeds. Cancel only
 * records a request; the job itself has to stop when CheckCancel answers true.
 */
#include "app/dlg_copy_progress.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The title is empty and the texts are placeholders until SetMode and SetTexts fill them in.
CDlgCopyProgress::CDlgCopyProgress(QWidget* parent)
    : ModelessDialog(parent, QString(), true),
      action_(new QLabel(QStringLiteral("複製中です..."), this)),
      name_(new QLabel(QStringLiteral("ABCDEFG.bmp"), this)),
      count_(new QLabel(QStringLiteral("? ファイル中 ? ファイル目"), this)) {
    action_->setObjectName(QStringLiteral("c1012"));
    name_->setObjectName(QStringLiteral("c1010"));
    count_->setObjectName(QStringLiteral("c1011"));
    FixNameLineWidth(*name_);
    FixNameLineWidth(*count_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(action_);
    layout->addWidget(name_);
    layout->addWidget(count_);
    layout->addWidget(AddCancelButton(QStringLiteral("キャンセル")), 0, Qt::AlignHCenter);
}

bool CDlgCopyProgress::Create(QWidget* parent) {
    return ShowOverOwner(parent, true);
}

void CDlgCopyProgress::SetMode(int mode) {
    setWindowTitle(mode == 1 ? QStringLiteral("複製") : QStringLiteral("回転"));
    action_->setText(mode == 1 ? QStringLiteral("文書の複製中...")
                               : QStringLiteral("画像の回転中..."));
}

void CDlgCopyProgress::SetTexts(const std::string& name, const std::string& count) {
    name_->setText(FitName(*name_, QString::fromStdString(name)));
    // The count text names the document: a long title is elided too.
    count_->setText(FitName(*count_, QString::fromStdString(count)));
}

bool CDlgCopyProgress::CheckCancel() {
    // Events run first, so that a click still waiting in the queue counts in this very answer.
    // This is also where changed labels get the chance to repaint.
    PumpMessages();
    return CancelRequested();
}
