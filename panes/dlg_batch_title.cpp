/*
 * Asks for one title and lets OK through only when the trimmed text passes ValidateTitle and the
 * byte limit. The caller sets the opening text and the limit before DoModal and reads the base
 * after it. The base is replaced only by an accepted OK, so after Cancel it is still the text that
 * was set.
 */
#include "panes/dlg_batch_title.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "import/import_names.h"
#include "platform/modal_runner.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/prompter.h"
#include "store/title_rule.h"

namespace {

constexpr char kCaption[] = "一括変更";
constexpr std::size_t kBaseMaxBytes = 180;

}  // namespace

CDlgBatchTitle::CDlgBatchTitle(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("BatchTitle"));
    setWindowTitle(QString::fromUtf8(kCaption));
    edit_->setObjectName(QStringLiteral("c10081"));
    auto* label = new QLabel(QStringLiteral("ベースとなるタイトルを入力してください。\n"
                                            "                    (拡張子は要りません。)"),
                             this);
    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    resize(360, 130);
}

void CDlgBatchTitle::SetBaseTitle(const std::string& title) {
    base_ = title;
    edit_->setText(QString::fromStdString(title));
}

int CDlgBatchTitle::DoModal() {
    return platform::RunModal(*this);
}

void CDlgBatchTitle::accept() {
    const QString trimmed = edit_->text().trimmed();
    edit_->setText(trimmed);
    const std::string base = trimmed.toStdString();
    const int rule = ValidateTitle(base);
    if (rule == kNameEmptyTitle) return platform::Warn("タイトルが入力されていません。", kCaption);
    // Counted in UTF-8 bytes: a limit of 180 holds 60 kana of 3 bytes each. maxLength_ starts at
    // 0, so SetMaxLength must be called first or a title of any length is too long.
    if (base.size() > std::min(maxLength_, kBaseMaxBytes) || rule == kNameTitleTooLong)
        return platform::Warn("タイトルが長すぎます。", kCaption);
    // Whatever rule is left here is reported as a forbidden character; a further rule code would
    // need its own branch above.
    if (rule != 0) {
        return platform::Warn(std::string(kTitleForbiddenFirst) +
                                  std::string(kTitleForbiddenSecond) +
                                  "はタイトルには使用できません。",
                              kCaption);
    }
    base_ = base;
    QDialog::accept();
}

void CDlgBatchTitle::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edit_->setFocus();
    edit_->selectAll();
}
