/*
 * Builds the printing page and moves its values between the controls and the settings block. Load
 * fills the controls and decides which are enabled, Validate checks what the user typed, and Store
 * reads the margins again with the same limits, so it relies on Validate having passed. The check
 * box for listed files governs both the extension field and the browse button, which hands the
 * current list to the chooser.
 */
#include "app/dlg_kankyo_print.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/control_id.h"
#include "app/core/settings_sheet_rules.h"
#include "platform/prompter.h"

namespace {

constexpr int kMarginLimit = 100;  // millimetres either way

}  // namespace

CDlgKankyoPrint::CDlgKankyoPrint(ExtensionChooser chooser, QWidget* parent)
    : CKankyoPage(10123, parent),
      chooser_(std::move(chooser)),
      rotate_(CheckBox(1020, "画像が用紙に収まらないとき回転")),
      spaceX_(WithControlId(new QLineEdit(this), 10150)),
      spaceY_(WithControlId(new QLineEdit(this), 10151)),
      image_(CheckBox(1070, "画像ファイル")),
      userSelect_(CheckBox(1071, "指定ファイル")),
      extensions_(WithControlId(new QLineEdit(this), 1073)),
      browse_(WithControlId(new QPushButton(QString::fromUtf8("参照 ..."), this), 1072)) {
    auto* layout = new QVBoxLayout(this);
    QLayout& images = Group(*layout, "画像");
    images.addWidget(rotate_);
    for (const auto& [label, edit] : {std::pair{"左", spaceX_}, std::pair{"上", spaceY_}}) {
        images.addWidget(new QLabel(QString::fromUtf8(label), this));
        images.addWidget(edit);
        images.addWidget(new QLabel("mm", this));
    }
    QLayout& targets = Group(*layout, "対象ファイル");
    targets.addWidget(image_);
    targets.addWidget(userSelect_);
    targets.addWidget(extensions_);
    targets.addWidget(browse_);
    // Qt does not emit clicked when code sets the box's state, so Load has to call
    // EnableExtensions itself.
    connect(userSelect_, &QCheckBox::clicked, this, &CDlgKankyoPrint::EnableExtensions);
    connect(browse_, &QPushButton::clicked, this, &CDlgKankyoPrint::OnBrowse);
}

void CDlgKankyoPrint::Load(const SettingsBlock& values) {
    SetChecked(rotate_, values.KankyoPrintRotate);
    spaceX_->setText(QString::number(values.KankyoPrintSpaceX));
    spaceY_->setText(QString::number(values.KankyoPrintSpaceY));
    SetChecked(image_, values.KankyoPrintImage);
    SetChecked(userSelect_, values.KankyoPrintUserSelect);
    extensions_->setText(QString::fromStdString(values.KankyoPrintFileExt));
    EnableExtensions();
}

bool CDlgKankyoPrint::Validate() {
    // The left margin is checked before the top one, and the first bad entry gets the warning and
    // the focus.
    for (QLineEdit* margin : {spaceX_, spaceY_}) {
        const NumberEntry entry =
            ReadNumberEntry(margin->text().toStdString(), -kMarginLimit, kMarginLimit);
        if (!entry.error.empty()) {
            platform::Warn(entry.error);
            margin->setFocus();
            return false;
        }
    }
    // The extension list counts only while its box is checked, so a bad list behind an unchecked
    // box does not block the page.
    if (!userSelect_->isChecked()) return true;
    const std::string problem = PrintExtensionsProblem(extensions_->text().trimmed().toStdString());
    if (problem.empty()) return true;
    platform::Warn(problem);
    extensions_->setFocus();
    return false;
}

void CDlgKankyoPrint::Store(SettingsBlock& values) const {
    values.KankyoPrintRotate = CheckedOf(rotate_);
    // Only the number is taken here; the error text of the same call is what Validate acts on.
    values.KankyoPrintSpaceX =
        ReadNumberEntry(spaceX_->text().toStdString(), -kMarginLimit, kMarginLimit).value;
    values.KankyoPrintSpaceY =
        ReadNumberEntry(spaceY_->text().toStdString(), -kMarginLimit, kMarginLimit).value;
    values.KankyoPrintImage = CheckedOf(image_);
    values.KankyoPrintUserSelect = CheckedOf(userSelect_);
    // Written even when the box is unchecked, so the list is kept for the next time it is checked.
    values.KankyoPrintFileExt = extensions_->text().toStdString();
}

void CDlgKankyoPrint::EnableExtensions() {
    extensions_->setEnabled(userSelect_->isChecked());
    // An empty std::function tests false, which keeps the button disabled. OnBrowse calls the
    // chooser without a test of its own, and calling an empty one would throw.
    browse_->setEnabled(userSelect_->isChecked() && chooser_);
}

void CDlgKankyoPrint::OnBrowse() {
    // A cancelled dialog returns no list, and the field keeps its text.
    if (const auto chosen = chooser_(*this, extensions_->text().toStdString())) {
        extensions_->setText(QString::fromStdString(*chosen));
    }
}
