// The preview of the main scanner dialog: the image of a prescan (a packed
// DIB) drawn from the top-left corner, scaled to fit with its aspect kept,
// in true colour; white without an image. The dialog owns it and tells it
// which image to show.
#pragma once

#include <QImage>
#include <QWidget>

namespace scanfront {

class CScanPreview final : public QWidget {
public:
    explicit CScanPreview(QWidget* parent);

    // Shows the packed DIB `block` (decoded now; the block stays with the
    // caller); null shows white.
    void ShowImage(void* block);
    // Where the image is drawn in the preview.
    QRect ImageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace scanfront
