/*
 * Both buttons go through Close(), which stores the check box and then ends the dialog. As
 * reject() is emptied in the header, it is accept() that lets the buttons close a window Escape
 * cannot. The profile is held by reference and must outlive the dialog.
 */
#include "app/upgrade_guide_dlg.h"

#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/profile_store.h"
#include "app/web_pages.h"
#include "platform/paths.h"
#include "store/known_folders.h"

namespace {

QString ReadGuideText() {
    QFile file(QString::fromStdString(platform::JoinPath(ProgramFolder(), "UpgradeGuide.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

CUpgradeGuideDlg::CUpgradeGuideDlg(ProfileStore& profile, QWidget* parent)
    : QDialog(parent),
      profile_(profile),
      text_(new QPlainTextEdit(ReadGuideText())),
      neverAgain_(new QCheckBox(QString::fromUtf8("このメッセージを次回から表示しない"))),
      ok_(new QPushButton(QString::fromUtf8("OK"))),
      cancel_(new QPushButton(QString::fromUtf8("キャンセル"))) {
    setObjectName("UpgradeGuideDialog");
    setWindowTitle(QString::fromUtf8("モルテナアップグレードのご案内"));
    text_->setReadOnly(true);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    neverAgain_->setObjectName("NeverShowAgain");
    ok_->setObjectName("OpenProductPage");
    cancel_->setObjectName("CloseGuide");
    ok_->setDefault(true);
    // Close() comes first, so the choice is stored and the dialog accepted before the browser is
    // tried; if that fails, the alert appears after the guide is done.
    connect(ok_, &QPushButton::clicked, this, [this] {
        Close();
        OpenWebPage(kProductPageUrl);
    });
    connect(cancel_, &QPushButton::clicked, this, &CUpgradeGuideDlg::Close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(neverAgain_, 1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    ok_->setFocus();
}

void CUpgradeGuideDlg::Close() {
    // Either button writes the value, so leaving the box clear stores 0 even over an earlier 1.
    profile_.WriteInt("NeverShowUpgradeMessage", neverAgain_->isChecked() ? 1 : 0);
    profile_.Sync();
    accept();
}
