/*
 * Builds the scan page and moves its values between the controls and the settings block. The title
 * of a scan is made of a base text and the two drop-down choices, which Validate judges together
 * and Store saves as list indexes. The rotation buttons follow the rotation check box:
 * EnableRotations is run by a click on the box and at the end of Load.
 */
#include "app/dlg_kankyo_scan.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "app/control_id.h"
#include "app/core/settings_sheet_rules.h"
#include "platform/prompter.h"

CDlgKankyoScan::CDlgKankyoScan(QWidget* parent)
    : CKankyoPage(10124, parent),
      titleBase_(WithControlId(new QLineEdit(this), 10160)),
      date_(DropDownList(10161, {"日付なし", "年月日", "月日"})),
      time_(DropDownList(10162, {"時刻なし", "２４時間制", "１２時間制"})),
      spin_(CheckBox(10163, "画像を回転する")),
      spinR_(nullptr),
      invert_(CheckBox(10169, "白黒２値画像の場合、反転する")),
      createStack_(CheckBox(10167, "複数ページをスタックにする")),
      deskew_(CheckBox(10168, "用紙の傾きを自動的に補正する")) {
    auto* layout = new QFormLayout(this);
    layout->addRow(QString::fromUtf8("画像のタイトル名"), titleBase_);
    auto* nameParts = new QHBoxLayout;
    nameParts->addWidget(date_);
    nameParts->addWidget(time_);
    layout->addRow(nameParts);
    layout->addRow(spin_);
    auto* rotations = new QHBoxLayout;
    // The group needs the row's layout to put its buttons in, so it is made here and not in the
    // initializer list.
    spinR_ = RadioGroup(*rotations, {{10164, "左９０°"}, {10165, "右９０°"}, {10166, "１８０°"}});
    layout->addRow(rotations);
    layout->addRow(invert_);
    layout->addRow(createStack_);
    layout->addRow(deskew_);
    // This covers the user's clicks only; Load sets the box from code, which does not emit
    // clicked.
    connect(spin_, &QCheckBox::clicked, this, &CDlgKankyoScan::EnableRotations);
}

void CDlgKankyoScan::Load(const SettingsBlock& values) {
    titleBase_->setText(QString::fromStdString(values.KankyoScanNameBase));
    date_->setCurrentIndex(values.KankyoScanNameDate);
    time_->setCurrentIndex(values.KankyoScanNameTime);
    SetChecked(spin_, values.KankyoScanSpin);
    SetRadio(spinR_, values.KankyoScanSpinR);
    SetChecked(invert_, values.KankyoScanInvert);
    SetChecked(createStack_, values.KankyoScanCreateStack);
    SetChecked(deskew_, values.KankyoScanDeskew);
    EnableRotations();
}

bool CDlgKankyoScan::Validate() {
    // Date and time go into the check with the base, so the answer can depend on the combination
    // and not on the text alone.
    const std::string problem = ScanTitleBaseProblem(titleBase_->text().trimmed().toStdString(),
                                                     date_->currentIndex(), time_->currentIndex());
    if (problem.empty()) return true;
    platform::Warn(problem);
    return false;
}

void CDlgKankyoScan::Store(SettingsBlock& values) const {
    // Trimmed as in Validate, so the text stored is the text that was checked.
    values.KankyoScanNameBase = titleBase_->text().trimmed().toStdString();
    values.KankyoScanNameDate = date_->currentIndex();
    values.KankyoScanNameTime = time_->currentIndex();
    values.KankyoScanSpin = CheckedOf(spin_);
    // The direction is stored even when rotation is off, so it is still selected when rotation is
    // turned on again.
    values.KankyoScanSpinR = RadioOf(spinR_);
    values.KankyoScanInvert = CheckedOf(invert_);
    values.KankyoScanCreateStack = CheckedOf(createStack_);
    values.KankyoScanDeskew = CheckedOf(deskew_);
}

void CDlgKankyoScan::EnableRotations() {
    // The buttons are only disabled and keep their selection, which Store still reads.
    for (QAbstractButton* button : spinR_->buttons())
        button->setEnabled(spin_->isChecked());
}
