// CDlgKankyoColor: the settings sheet's page "配色": the background colour
// of the document panes and the colour of the margin around each
// thumbnail. A colour chosen here is handed on at once, so the panes show
// it while the sheet is still open.
#pragma once

#include <functional>

#include "app/kankyo_page.h"

class ColorSwatchButton;

class CDlgKankyoColor final : public CKankyoPage {
    Q_OBJECT

public:
    // Told the background and margin colours (COLORREF) whenever the user
    // changes them.
    using ColorsChanged = std::function<void(int backColor, int itemColor)>;

    // `buttonFaceColor`: the margin colour that "初期状態に戻す" restores.
    CDlgKankyoColor(int buttonFaceColor, ColorsChanged changed, QWidget* parent = nullptr);

    void Load(const SettingsBlock& values) override;
    void Store(SettingsBlock& values) const override;

private:
    void Choose(ColorSwatchButton* button);
    void ResetColors();
    void SetColors(const QColor& back, const QColor& item);

    int buttonFaceColor_;
    ColorsChanged changed_;
    ColorSwatchButton* back_;
    ColorSwatchButton* item_;
};
