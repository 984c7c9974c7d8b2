// CCenteredTextStatic: a static text control that paints its text centred
// line by line, breaking lines itself, on the button-face colour, in the
// font it has been given. The owner changes the text with setText.
#pragma once

#include <QWidget>

class CCenteredTextStatic : public QWidget {
    Q_OBJECT

public:
    explicit CCenteredTextStatic(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the background and the centred lines.
    void PaintText(QPainter& painter) const;

private:
    QString text_;
};
