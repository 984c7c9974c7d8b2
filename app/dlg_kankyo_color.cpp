/*
 * Lets the user pick two colours, each held by a swatch button, and reports changes straight away.
 * Load and Store carry them between the swatches and the settings block, where they are COLORREF
 * integers, while the widgets use QColor. Choosing and resetting both end in SetColors, the one
 * place that calls the callback. Load sets the swatches directly and therefore reports nothing.
 */
#include "app/dlg_kankyo_color.h"

#include <QFormLayout>
#include <QPushButton>
#include <vector>

#include "app/color_dialog_customize.h"
#include "app/color_swatch_button.h"
#include "app/control_id.h"
#include "platform/imaging/image.h"

namespace {

// COLORREF keeps red in the lowest byte, the reverse of Qt's order: pure red is 255, pure blue
// 16711680. A plain cast would swap the two.
int ColorRefOf(const QColor& color) {
    return static_cast<int>(imaging::ColorRefFromRgb(color.rgb()));
}

QColor ColorOfRef(int colorRef) {
    return QColor(imaging::RgbFromColorRef(static_cast<imaging::ColorRef>(colorRef)));
}

// The custom colours of the colour dialogs: the two colours of the page in
// entries 0 and 8, greys in steps of 8 in the others.
std::vector<QColor> CustomColors(const QColor& back, const QColor& item) {
    std::vector<QColor> colors(16);
    // i runs from 1 to 7, giving 134 to 182 in entries 1 to 7 and 198 to 246 in entries 9 to 15.
    // Entries 0 and 8 are skipped here and filled below.
    for (int i = 1; i < 8; ++i) {
        colors[static_cast<std::size_t>(i)] =
            QColor::fromRgb(126 + 8 * i, 126 + 8 * i, 126 + 8 * i);
        colors[static_cast<std::size_t>(i + 8)] =
            QColor::fromRgb(190 + 8 * i, 190 + 8 * i, 190 + 8 * i);
    }
    colors[0] = back;
    colors[8] = item;
    return colors;
}

}  // namespace

// `changed` must hold a callable, since SetColors calls it without a test. `buttonFaceColor` is a
// COLORREF like the stored settings.
CDlgKankyoColor::CDlgKankyoColor(int buttonFaceColor, ColorsChanged changed, QWidget* parent)
    : CKankyoPage(10541, parent),
      buttonFaceColor_(buttonFaceColor),
      changed_(std::move(changed)),
      back_(WithControlId(new ColorSwatchButton(this), 1201)),
      item_(WithControlId(new ColorSwatchButton(this), 1202)) {
    auto* reset = WithControlId(new QPushButton(QString::fromUtf8("初期状態に戻す"), this), 1203);
    for (ColorSwatchButton* button : {back_, item_})
        button->setMinimumSize(60, 24);
    back_->setAccessibleName(QString::fromUtf8("背景色"));
    item_->setAccessibleName(QString::fromUtf8("余白"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QString::fromUtf8("背景色"), back_);
    layout->addRow(QString::fromUtf8("アイテムの余白"), item_);
    layout->addRow(reset);
    connect(back_, &QPushButton::clicked, this, [this] { Choose(back_); });
    connect(item_, &QPushButton::clicked, this, [this] { Choose(item_); });
    connect(reset, &QPushButton::clicked, this, &CDlgKankyoColor::ResetColors);
}

void CDlgKankyoColor::Load(const SettingsBlock& values) {
    back_->SetColor(ColorOfRef(values.KankyoColorBackColor));
    item_->SetColor(ColorOfRef(values.KankyoColorItemColor));
}

void CDlgKankyoColor::Store(SettingsBlock& values) const {
    values.KankyoColorBackColor = ColorRefOf(back_->Color());
    values.KankyoColorItemColor = ColorRefOf(item_->Color());
}

void CDlgKankyoColor::Choose(ColorSwatchButton* button) {
    CColorDialogCustomize dialog;
    // Handed over before exec(), and built anew each time, so the dialog offers the colours the
    // page shows at this moment.
    CColorDialogCustomize::SetCustomColors(CustomColors(back_->Color(), item_->Color()));
    dialog.SetColor(button->Color());
    if (dialog.exec() != QDialog::Accepted) return;
    button->SetColor(dialog.GetColor());
    // The chosen swatch already has its new colour, so reading both swatches gives the changed one
    // and the untouched one, and the callback gets a full pair.
    SetColors(back_->Color(), item_->Color());
}

void CDlgKankyoColor::ResetColors() {
    // Takes effect at once, without a question, and is reported like a choice.
    SetColors(Qt::white, ColorOfRef(buttonFaceColor_));
}

void CDlgKankyoColor::SetColors(const QColor& back, const QColor& item) {
    back_->SetColor(back);
    item_->SetColor(item);
    changed_(ColorRefOf(back), ColorRefOf(item));
}
