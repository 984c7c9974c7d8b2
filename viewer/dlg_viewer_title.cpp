/*
 * Asks for a new title and keeps asking until the rule accepts it or the user cancels. The setters
 * fill the dialog before DoModal; accept then trims, checks and stores the text, and the caller
 * reads it through NewTitle.
 */
#include "viewer/dlg_viewer_title.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/prompter.h"
#include "viewer/viewer_title_rule.h"

CDlgViewerTitle::CDlgViewerTitle(QWidget* parent)
    : QDialog(parent),
      oldLabel_(new QLabel(QStringLiteral("OldName"), this)),
      edit_(new QLineEdit(this)),
      caption_("文書タイトルの変更") {
    setObjectName(QStringLiteral("ViewerTitle"));
    setWindowTitle(QString::fromStdString(caption_));
    oldLabel_->setObjectName(QStringLiteral("c10492"));
    oldLabel_->setTextFormat(Qt::PlainText);
    edit_->setObjectName(QStringLiteral("c10491"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("現在のタイトル"), this), 0, 0);
    layout->addWidget(oldLabel_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("新しいタイトル"), this), 1, 0);
    layout->addWidget(edit_, 1, 1);
    layout->addWidget(platform::MakeOkCancelButtons(*this), 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    resize(420, 120);
}

void CDlgViewerTitle::SetCaption(const std::string& caption) {
    caption_ = caption;
    setWindowTitle(QString::fromStdString(caption));
}

void CDlgViewerTitle::SetOldTitle(const std::string& title) {
    oldLabel_->setText(QString::fromStdString(title));
}

// The text is stored as well as shown, so after a cancel NewTitle still gives this value. Callers
// must look at the result of DoModal to know whether a title was chosen.
void CDlgViewerTitle::SetNewTitle(const std::string& title) {
    newTitle_ = title;
    edit_->setText(QString::fromStdString(title));
}

int CDlgViewerTitle::DoModal() {
    return platform::RunModal(*this);
}

// Only leading blanks go: "  Report " becomes "Report ", and a text of blanks alone becomes empty.
// The trimmed text is put back in the edit, so a refused user sees just what was checked.
void CDlgViewerTitle::accept() {
    QString text = edit_->text();
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks).isSpace())
        ++blanks;
    text.remove(0, blanks);
    edit_->setText(text);
    const std::string title = text.toStdString();
    // The check gets UTF-8 text, in which one kana takes three bytes. A refusal returns before
    // newTitle_ changes and before QDialog::accept could close the dialog.
    if (const auto refusal = viewer::ViewerTitleRefusal(title, maxLength_))
        return platform::Warn(*refusal, caption_);
    newTitle_ = title;
    QDialog::accept();
}

// Selecting here rather than in the constructor covers the text that SetNewTitle puts in later, so
// typing replaces it.
void CDlgViewerTitle::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edit_->setFocus();
    edit_->selectAll();
}
