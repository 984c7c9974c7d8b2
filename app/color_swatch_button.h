// A button that shows a colour, with its own raised, pressed and focused
// frames; the colour settings use it for the colours they offer.
#pragma once

#include <QColor>
#include <QPushButton>

class ColorSwatchButton final : public QPushButton {
    Q_OBJECT

public:
    explicit ColorSwatchButton(QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_{Qt::black};
};
