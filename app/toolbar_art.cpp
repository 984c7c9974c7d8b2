#include "app/toolbar_art.h"

#include <QBitmap>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

const QColor kTransparencyKey(255, 0, 255);

struct Palette {
    QColor fill;
    QColor border;
    QColor glyph;
};

const Palette kNormal{QColor(232, 238, 247), QColor(90, 123, 181), QColor(24, 42, 84)};
const Palette kDisabled{QColor(240, 240, 240), QColor(176, 176, 176), QColor(160, 160, 160)};
const Palette kHot{QColor(255, 232, 160), QColor(208, 144, 0), QColor(24, 42, 84)};

// A glyph on a framed square; the square's edge is drawn without smoothing,
// so that no pixel mixes with the transparency key.
void PaintButton(QPainter& painter, const QRect& box, const QString& glyph,
                 const Palette& colours) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colours.border);
    painter.setBrush(colours.fill);
    painter.drawRect(box.adjusted(1, 1, -2, -2));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font("Noto Sans CJK JP");
    font.setPixelSize(std::max(8, box.height() * 5 / 8));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colours.glyph);
    painter.drawText(box, Qt::AlignCenter, glyph);
}

QImage PaintStrip(const std::vector<QString>& glyphs, int imageSize, const Palette& colours) {
    QImage strip(imageSize * static_cast<int>(glyphs.size()), imageSize, QImage::Format_RGB32);
    strip.fill(kTransparencyKey);
    QPainter painter(&strip);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        PaintButton(painter, QRect(static_cast<int>(i) * imageSize, 0, imageSize, imageSize),
                    glyphs[i], colours);
    }
    return strip;
}

QPixmap Keyed(const QImage& strip, int index, int imageSize) {
    QPixmap pixmap = QPixmap::fromImage(strip.copy(index * imageSize, 0, imageSize, imageSize));
    pixmap.setMask(pixmap.createMaskFromColor(kTransparencyKey, Qt::MaskInColor));
    return pixmap;
}

}  // namespace

ToolBarStrips PaintToolBarStrips(const std::vector<QString>& glyphs, int imageSize) {
    return {PaintStrip(glyphs, imageSize, kNormal), PaintStrip(glyphs, imageSize, kDisabled),
            PaintStrip(glyphs, imageSize, kHot)};
}

std::vector<QIcon> ToolBarIcons(const ToolBarStrips& strips, int imageSize, int count) {
    std::vector<QIcon> icons;
    for (int i = 0; i < count; ++i) {
        QIcon icon;
        icon.addPixmap(Keyed(strips.normal, i, imageSize), QIcon::Normal);
        icon.addPixmap(Keyed(strips.disabled, i, imageSize), QIcon::Disabled);
        icon.addPixmap(Keyed(strips.hot, i, imageSize), QIcon::Active);
        icons.push_back(icon);
    }
    return icons;
}

QIcon ProgramIcon() {
    constexpr int kSize = 64;
    return ToolBarIcons(PaintToolBarStrips({QString::fromUtf8("モ")}, kSize), kSize, 1).front();
}
