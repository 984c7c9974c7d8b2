/*
 * Builds the toolbar and program icons from glyphs. Each icon has an engine that makes a look when
 * Qt first asks for its mode, from the ready pixels when glyph, size and look all match, else by
 * painting it, and then keeps it for later requests.
 */
#include "app/toolbar_art.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "app/button_painting.h"
#include "app/ready_button_looks.h"
#include "app/toolbar_glyphs.h"

namespace {

// The look made when the program was built; painted now for a letter or a
// size not made then.
QPixmap MakeLook(const QString& glyph, int imageSize, ButtonLook look) {
    for (const ReadyButtonLook& ready : ReadyButtonLooks()) {
        if (ready.imageSize != imageSize || ready.look != look ||
            QString::fromUtf8(ready.glyph) != glyph) {
            continue;
        }
        // The image borrows the ready pixels without copying them; they need four bytes each, so
        // size 24 takes 24 * 24 * 4 = 2304 bytes.
        const QImage pixels(reinterpret_cast<const uchar*>(ready.pixels), imageSize, imageSize,
                            QImage::Format_ARGB32_Premultiplied);
        return QPixmap::fromImage(pixels);
    }
    return PaintButton(glyph, imageSize, look);
}

// An icon of one button whose looks are made when first asked for; a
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
        // Here a larger rectangle does stretch the look, since drawPixmap scales to the rectangle.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // With size 24, a request for 16 x 40 is bounded to 16 x 24 and gives 16 x 16.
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
        // The selected mode has no look of its own and gets the normal one.
        const ButtonLook look = mode == QIcon::Disabled ? ButtonLook::Disabled
                                : mode == QIcon::Active ? ButtonLook::Hot
                                                        : ButtonLook::Normal;
        // The look's value is the index, so the values must stay below kButtonLookCount.
        QPixmap& made = looks_[static_cast<std::size_t>(look)];
        if (made.isNull()) made = MakeLook(glyph_, size_, look);
        return made;
    }

    QString glyph_;
    int size_;
    std::array<QPixmap, kButtonLookCount> looks_;
};

}  // namespace

std::vector<QIcon> ToolBarIcons(const ToolBarGlyphs& bar) {
    std::vector<QIcon> icons;
    // The QIcon takes ownership of the engine.
    for (const char* glyph : bar.glyphs)
        icons.emplace_back(new ButtonIconEngine(QString::fromUtf8(glyph), bar.imageSize));
    return icons;
}

QIcon ProgramIcon() {
    // front() needs at least one glyph in kProgramIconGlyph.
    return ToolBarIcons(kProgramIconGlyph).front();
}
