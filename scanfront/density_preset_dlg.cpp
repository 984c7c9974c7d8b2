/*
 * Edits the current density table of a test state as a grid of number fields beside its default
 * values. Typing changes just the field text; the table changes when OnApply reads the fields
 * back, or when OnRestore or OnUndo replaces it as a whole. Each of these three then stores the
 * state, and apply and restore also move on to the panel tab. Undo has a single level, backup_,
 * taken at construction and again at each restore but not at an apply.
 */
#include "scanfront/density_preset_dlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/prompter.h"
#include "scanfront/density_presets.h"
#include "scanfront/scan_page_controls.h"
#include "scanfront/scan_texts.h"
#include "twainport/twain_port.h"

namespace scanfront {
namespace {

// The edits, in pairs: the density edit of each preset shown, then its
// contrast edit.
struct EditField {
    int preset;
    bool contrast;
    int controlId;
};

// The order fixes the grid: the constructor takes the row from i / 2, so the density and contrast
// entries of a preset must stay next to each other, density first. Presets 5 and 6 have no entry
// here.
constexpr std::array<EditField, CDensityPresetDlg::kEditCount> kEditFields{{
    {0, false, 1005},
    {0, true, 1006},
    {1, false, 1007},
    {1, true, 1008},
    {2, false, 1009},
    {2, true, 1010},
    {3, false, 1011},
    {3, true, 1012},
    {4, false, 1013},
    {4, true, 1014},
    {kPresetGrey, false, 1015},
    {kPresetGrey, true, 1016},
    {kPresetColour, false, 1017},
    {kPresetColour, true, 1018},
}};

// Counts characters, the sign included: "-128" is the longest valid text.
constexpr int kMaxDigits = 4;

// Returns a reference, so the same lookup serves for reading and writing. Density is at 2 * preset
// and contrast right after it: the contrast of preset 3 is element 7.
int& ValueOf(twainport::Densities& table, const EditField& field) {
    return table[static_cast<size_t>(field.preset) * 2 + (field.contrast ? 1 : 0)];
}

}  // namespace

CDensityPresetDlg::CDensityPresetDlg(ScanPageHost& host, twainport::TwainTestState& state,
                                     QWidget* parent)
    : QWidget(parent),
      host_(host),
      state_(state),
      apply_(MakePageButton("現在値設定", 1028, this)),
      restore_(MakePageButton("ﾃﾞﾌｫﾙﾄ値設定", 1029, this)),
      undo_(MakePageButton("元に戻す", 1027, this)) {
    setObjectName(QStringLiteral("DensityPresetDlg"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("濃度"), this), 0, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("ｺﾝﾄﾗｽﾄ"), this), 0, 2);
    layout->addWidget(new QLabel(QString::fromUtf8("ﾃﾞﾌｫﾙﾄ値"), this), 0, 3, 1, 2);
    const bool contrastShown = (state_.flags4 & twainport::kNoContrast) == 0;
    for (size_t i = 0; i < kEditFields.size(); ++i) {
        const EditField& field = kEditFields[i];
        // Row 0 holds the headings, so entries 4 and 5 (preset 2) land in row 3.
        const int row = static_cast<int>(i / 2) + 1;
        const int column = field.contrast ? 1 : 0;
        if (!field.contrast) {
            layout->addWidget(
                new QLabel(QString::fromUtf8(kPresetNames[static_cast<size_t>(field.preset)]),
                           this),
                row, 0);
        }
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(PageControlName(field.controlId));
        edits_[i]->setMaxLength(kMaxDigits);
        defaults_[i] = new QLabel(this);
        defaults_[i]->setObjectName(QStringLiteral("default%1").arg(field.controlId));
        layout->addWidget(edits_[i], row, 1 + column);
        layout->addWidget(defaults_[i], row, 3 + column);
        // Black-and-white presets have no contrast; grey and colour ones
        // only where the source has one.
        const bool shown = !field.contrast || (field.preset >= kPresetGrey && contrastShown);
        // A hidden field still exists: ShowValues fills it and ReadEdits reads it, so its table
        // value takes part in every apply.
        edits_[i]->setVisible(shown);
        defaults_[i]->setVisible(shown);
        // textEdited fires for user input and not for setText, so ShowValues and the correction in
        // OnEdited neither re-enter OnEdited nor enable undo.
        connect(edits_[i], &QLineEdit::textEdited, this, [this, i] { OnEdited(i); });
    }
    const int buttonsRow = static_cast<int>(kEditFields.size() / 2) + 1;
    layout->addWidget(undo_, buttonsRow, 0);
    layout->addWidget(restore_, buttonsRow, 1, 1, 2);
    layout->addWidget(apply_, buttonsRow, 3, 1, 2);
    connect(apply_, &QPushButton::clicked, this, &CDensityPresetDlg::OnApply);
    connect(restore_, &QPushButton::clicked, this, &CDensityPresetDlg::OnRestore);
    connect(undo_, &QPushButton::clicked, this, &CDensityPresetDlg::OnUndo);

    ShowValues();
    // Lets an undo after the first edit or apply return to the values the page was opened with.
    backup_ = state_.currentDensities;
    undo_->setEnabled(false);
}

QWidget* CDensityPresetDlg::firstControl() const {
    return apply_;
}

QWidget* CDensityPresetDlg::lastControl() const {
    return undo_;
}

void CDensityPresetDlg::showEvent(QShowEvent* event) {
    // Refilling on show picks up table changes made elsewhere and drops text that was typed but
    // not applied.
    ShowValues();
    QWidget::showEvent(event);
}

void CDensityPresetDlg::keyPressEvent(QKeyEvent* event) {
    if (!TakePageKey(*event, host_)) QWidget::keyPressEvent(event);
}

void CDensityPresetDlg::ShowValues() {
    for (size_t i = 0; i < kEditFields.size(); ++i) {
        edits_[i]->setText(QString::number(ValueOf(state_.currentDensities, kEditFields[i])));
        defaults_[i]->setText(QString::number(ValueOf(state_.defaultDensities, kEditFields[i])));
    }
}

void CDensityPresetDlg::OnEdited(size_t edit) {
    undo_->setEnabled(true);
    QLineEdit* field = edits_[edit];
    const CheckedDensityText checked = CheckDensityText(field->text().toStdString());
    if (checked.outOfRange) platform::Warn(kDensityRangeText, kScanCaption);
    const QString text = QString::fromStdString(checked.text);
    // Rewritten only if the check changed it, because setText moves the cursor to the end. "12a"
    // becomes "12", "200" becomes "128" after the warning, and a cleared field becomes "0".
    if (text != field->text()) field->setText(text);
}

void CDensityPresetDlg::ReadEdits() {
    for (size_t i = 0; i < kEditFields.size(); ++i) {
        ValueOf(state_.currentDensities, kEditFields[i]) =
            DensityValueOf(edits_[i]->text().toStdString());
    }
}

void CDensityPresetDlg::Store() {
    WriteIniForTestStatNoudo(state_.sourceName, &state_);
}

void CDensityPresetDlg::OnApply() {
    // The fields must reach the table before Store, which writes the table and knows nothing of
    // the fields.
    ReadEdits();
    Store();
    host_.SelectTab(kPanelTab);
}

void CDensityPresetDlg::OnRestore() {
    undo_->setEnabled(true);
    // Must precede the overwrite below. The backup comes from the table, so typed text that was
    // not applied is not in it.
    backup_ = state_.currentDensities;
    // Copies the whole table, including pairs that have no field on the page.
    state_.currentDensities = state_.defaultDensities;
    ShowValues();
    Store();
    host_.SelectTab(kPanelTab);
}

void CDensityPresetDlg::OnUndo() {
    // There is nothing further to undo until the next edit or restore enables the button again.
    undo_->setEnabled(false);
    state_.currentDensities = backup_;
    ShowValues();
    Store();
}

}  // namespace scanfront
