/*
 * Paints the tree's images in code, one set per folder colour, taking each fill from the swatch
 * picture of that colour. The images are QPixmaps, so the QGuiApplication must exist before they
 * are built.
 */
#include "app/folder_tree_icons.h"

#include <QPainter>
#include <QPolygon>

#include "panes/folder_color_swatch.h"

namespace {

constexpr int kSide = 16;

// Samples the centre pixel, so the tree's fill follows the swatch if that is recoloured.
QColor FolderColour(int colour) {
    const QImage picture = FolderColorPicture(colour);
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

void PaintClosedFolder(QPainter& painter, const QColor& colour) {
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
    painter.drawLine(1, 6, 14, 6);
}

void PaintOpenFolder(QPainter& painter, const QColor& colour) {
    painter.setBrush(colour.darker(115));
    painter.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {13, 5}, {13, 13}, {1, 13}}));
    // The front flap goes on last because it must cover the lower part of the back.
    painter.setBrush(colour.lighter(115));
    painter.drawPolygon(QPolygon({{3, 7}, {15, 7}, {13, 13}, {1, 13}}));
}

void PaintDesktop(QPainter& painter, const QColor& colour) {
    painter.setBrush(colour);
    // The pen adds a pixel to each size: width 13 from x = 1 reaches x = 14.
    painter.drawRect(1, 2, 13, 9);
    painter.setBrush(QColor(Qt::white));
    painter.drawRect(3, 4, 9, 5);
    painter.setBrush(colour.darker(130));
    painter.drawRect(5, 12, 5, 2);
}

QPixmap FolderImage(int colour, int kind) {
    QPixmap image(kSide, kSide);
    // A new QPixmap starts with undefined pixels, which would show around the shape.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor fill = FolderColour(colour);
    painter.setPen(fill.darker(170));
    // Kinds 0 and 2 fall to the default, the closed folder.
    switch (kind) {
        case 1:
        case 3:
            PaintOpenFolder(painter, fill);
            break;
        case 4:
        case 5:
            PaintDesktop(painter, fill);
            break;
        default:
            PaintClosedFolder(painter, fill);
            break;
    }
    return image;
}

}  // namespace

std::vector<QPixmap> FolderTreeImages() {
    std::vector<QPixmap> images;
    // The nesting fixes the index as colour * kFolderImagesPerColour + kind; swapping the loops
    // would break such lookups.
    for (int colour = 0; colour < kFolderColourCount; ++colour) {
        for (int kind = 0; kind < kFolderImagesPerColour; ++kind)
            images.push_back(FolderImage(colour, kind));
    }
    return images;
}
