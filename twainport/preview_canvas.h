// The strips a transfer draws over the caller's preview window: a child
// covering the preview, transparent where nothing is drawn and to the mouse.
// It lives as long as the transfer; the caller paints the finished page.
#pragma once

#include <QImage>
#include <QWidget>

namespace twainport {

class PreviewCanvas final : public QWidget {
public:
    explicit PreviewCanvas(QWidget* preview);

    // Draws the rows into the target rectangle, stretched or shrunk to fill it.
    void Draw(const QImage& rows, const QRect& target);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace twainport
