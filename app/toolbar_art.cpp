#include "app/toolbar_art.h"

#include <QBitmap>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "panes/pane_art.h"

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
// so that no pixel mixes with the transparency key, which then becomes
// transparent.
QPixmap PaintButton(const QString& glyph, int imageSize, const Palette& colours) {
    QImage image(imageSize, imageSize, QImage::Format_RGB32);
    image.fill(kTransparencyKey);
    {
        QPainter painter(&image);
        const QRect box(0, 0, imageSize, imageSize);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(colours.border);
        painter.setBrush(colours.fill);
        painter.drawRect(box.adjusted(1, 1, -2, -2));
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        QFont font(pane_art::kJapaneseFamily);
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

// An icon of one button whose looks are painted when first asked for; a
// smaller size asked for gets the look scaled down, a larger one the look
// as it is.
class ButtonIconEngine final : public QIconEngine {
public:
    ButtonIconEngine(QString glyph, int imageSize) : glyph_(std::move(glyph)), size_(imageSize) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QPixmap& look = Look(mode);
        if (size.width() >= size_ && size.height() >= size_) return look;
        return look.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QSize(size_, size_).scaled(size.boundedTo(QSize(size_, size_)), Qt::KeepAspectRatio);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(size_, size_)};
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ButtonIconEngine"); }
    QIconEngine* clone() const override { return new ButtonIconEngine(*this); }

private:
    const QPixmap& Look(QIcon::Mode mode) {
        const std::size_t index = mode == QIcon::Disabled ? 1 : mode == QIcon::Active ? 2 : 0;
        static const std::array<const Palette*, 3> kPalettes = {&kNormal, &kDisabled, &kHot};
        QPixmap& look = looks_[index];
        if (look.isNull()) look = PaintButton(glyph_, size_, *kPalettes[index]);
        return look;
    }

    QString glyph_;
    int size_;
    std::array<QPixmap, 3> looks_;
};

}  // namespace

std::vector<QIcon> ToolBarIcons(const std::vector<QString>& glyphs, int imageSize) {
    std::vector<QIcon> icons;
    for (const QString& glyph : glyphs)
        icons.emplace_back(new ButtonIconEngine(glyph, imageSize));
    return icons;
}

QIcon ProgramIcon() {
    return ToolBarIcons({QString::fromUtf8("モ")}, 64).front();
}
