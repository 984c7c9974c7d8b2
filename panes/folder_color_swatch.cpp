/*
 * Builds one bordered picture per folder colour, keeps them cropped to the widget's size, and
 * paints the one at the current index. Painting reads only the stored pictures, so until
 * LoadColorBitmaps has run the widget shows a plain button-coloured fill, as it does when disabled
 * or given an index out of range.
 */
#include "panes/folder_color_swatch.h"

#include <QPainter>
#include <array>

namespace {

// The nine folder colours: the plain folder, then red, orange, yellow,
// green, light blue, blue, purple and grey.
constexpr std::array<QRgb, 9> kFolderColors = {0xF2D27A, 0xE04040, 0xF0902C, 0xF2E030, 0x50B050,
                                               0x50C8E8, 0x4070D8, 0xA060C8, 0xA0A0A0};

}  // namespace

QImage FolderColorPicture(int index) {
    QImage picture(128, 48, QImage::Format_RGB32);
    // at() throws for an index outside 0 to 8, a negative one included, so the unchecked lookup
    // below only sees a valid one.
    picture.fill(kFolderColors.at(static_cast<std::size_t>(index)));
    QPainter painter(&picture);
    painter.setPen(QColor(kFolderColors[static_cast<std::size_t>(index)]).darker(150));
    // A one-pixel outline reaches one pixel past the given width and height, so 127 by 47 ends on
    // the last column and row of 128 by 48.
    painter.drawRect(0, 0, 127, 47);
    painter.end();
    return picture.convertToFormat(QImage::Format_Indexed8);
}

CFolderColorSwatch::CFolderColorSwatch(QWidget* parent) : QWidget(parent) {}

void CFolderColorSwatch::LoadColorBitmaps() {
    pictures_.clear();
    // The pictures are cropped, not scaled: a 60 by 20 widget keeps the top left 60 by 20 pixels,
    // without the right and bottom border.
    const QSize size = FolderColorPicture(0).size().boundedTo(this->size());
    for (int i = 0; i < static_cast<int>(kFolderColors.size()); ++i)
        pictures_.push_back(FolderColorPicture(i).copy(QRect(QPoint(0, 0), size)));
}

void CFolderColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled() || colorIndex_ < 0 || colorIndex_ >= static_cast<int>(pictures_.size())) {
        painter.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    painter.drawImage(0, 0, pictures_[static_cast<std::size_t>(colorIndex_)]);
    painter.setPen(palette().color(QPalette::Base));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
