/*
 * Keeps the caller's colour apart from the dialog's current one: showing loads it and only
 * accepting writes it back, so after a cancel GetColor still returns the earlier colour.
 */
#include "app/color_dialog_customize.h"

CColorDialogCustomize::CColorDialogCustomize() {
    setOption(QColorDialog::DontUseNativeDialog);
}

void CColorDialogCustomize::SetCustomColors(const std::vector<QColor>& colors) {
    for (int i = 0; i < customCount() && i < static_cast<int>(colors.size()); ++i)
        setCustomColor(i, colors[static_cast<std::size_t>(i)]);
}

void CColorDialogCustomize::showEvent(QShowEvent* event) {
    setCurrentColor(color_);
    QColorDialog::showEvent(event);
}

void CColorDialogCustomize::done(int result) {
    if (result == QDialog::Accepted) color_ = currentColor();
    QColorDialog::done(result);
}
