/*
 * Paints the glyph and its frame in the look's palette on an opaque image filled with the key
 * colour, then masks out the pixels that still have exactly that colour.
 */
#include "app/button_painting.h"

#include <QBitmap>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <array>

#include "panes/pane_art.h"

namespace {

const QColor kTransparencyKey(255, 0, 255);

struct Palette {
    QColor fill;
    QColor border;
    QColor glyph;
};

// The rows follow the order of ButtonLook, whose number is the index.
const std::array<Palette, kButtonLookCount> kPalettes = {{
    {QColor(232, 238, 247), QColor(90, 123, 181), QColor(24, 42, 84)},
    {QColor(240, 240, 240), QColor(176, 176, 176), QColor(160, 160, 160)},
    {QColor(255, 232, 160), QColor(208, 144, 0), QColor(24, 42, 84)},
}};

}  // namespace

// The square's edge is drawn without smoothing, so that no pixel mixes with
// the transparency key, which then becomes transparent.
QPixmap PaintButton(const QString& glyph, int imageSize, ButtonLook look) {
    const Palette& colours = kPalettes[static_cast<std::size_t>(look)];
    QImage image(imageSize, imageSize, QImage::Format_RGB32);
    image.fill(kTransparencyKey);
    {
        // The inner block ends the painter before the image is converted.
        QPainter painter(&image);
        const QRect box(0, 0, imageSize, imageSize);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(colours.border);
        painter.setBrush(colours.fill);
        // A one-pixel outline reaches one pixel past the rectangle's right and bottom, hence -2
        // there: at size 16 the border lies on pixels 1 and 14, with an even margin.
        painter.drawRect(box.adjusted(1, 1, -2, -2));
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        QFont font(pane_art::kJapaneseFamily);
        // Size 16 gives a 10-pixel font; at 12 and below the minimum of 8 applies.
        font.setPixelSize(std::max(8, imageSize * 5 / 8));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(colours.glyph);
        painter.drawText(box, Qt::AlignCenter, glyph);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(pixmap.createMaskFromColor(kTransparencyKey, Qt::MaskInColor));
    return pixmap;
}
