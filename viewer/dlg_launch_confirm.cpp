/*
 * Builds a panel that lives inside its parent rather than as a window of its own. Run stores the
 * folder and file name and shows the name; accept later works on the pair stored last, so Run has
 * to come before the button is used.
 */
#include "viewer/dlg_launch_confirm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/open_with_associated_program.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "viewer/launch_refusal.h"

namespace {

constexpr char kCaption[] = "外部プログラム起動確認ダイアログ";

}  // namespace

CDlgLaunchConfirm::CDlgLaunchConfirm(QWidget* parent)
    : QDialog(parent), fileLabel_(new QLabel(this)) {
    // A child of its parent, standing in place of the viewer's frames.
    setWindowFlags(Qt::Widget);
    // A child widget does not fill its own background by default, so what lies beneath would show
    // through.
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("LaunchConfirm"));
    setWindowTitle(QString::fromUtf8(kCaption));
    fileLabel_->setObjectName(QStringLiteral("c10481"));
    // Keeps a file name that looks like markup from being rendered as rich text.
    fileLabel_->setTextFormat(Qt::PlainText);
    auto* button = new QPushButton(QStringLiteral("外部プログラムを起動"), this);
    button->setObjectName(QStringLiteral("c1"));
    button->setDefault(true);
    // accept is virtual, so the click reaches the override below.
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel_);
    layout->addWidget(
        new QLabel(QStringLiteral("は、Viewerでは表示できないファイル形式です。"), this));
    layout->addWidget(button, 0, Qt::AlignHCenter);
    // Without an explicit hide, the panel would appear together with its parent.
    hide();
}

void CDlgLaunchConfirm::Run(const std::string& folder, const std::string& fileName) {
    folder_ = folder;
    fileName_ = fileName;
    fileLabel_->setText(QString::fromStdString(fileName));
    adjustSize();
}

void CDlgLaunchConfirm::accept() {
    const std::string path = platform::JoinPath(folder_, fileName_);
    if (const auto message = viewer::LaunchRefusal(path)) {
        platform::Warn(*message, kCaption);
    }
    QDialog::accept();
}
