// The colour dialog of the colour settings: it opens on the colour the
// caller gives and offers the caller's custom colours.
#pragma once

#include <QColorDialog>

class CColorDialogCustomize final : public QColorDialog {
    Q_OBJECT

public:
    CColorDialogCustomize();

    // The colour the dialog opens on; after OK, the colour chosen.
    void SetColor(const QColor& color) { color_ = color; }
    QColor GetColor() const { return color_; }

    // The custom colours offered (at most 16; the dialog keeps them for the
    // whole program).
    static void SetCustomColors(const std::vector<QColor>& colors);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QColor color_{Qt::black};
};
