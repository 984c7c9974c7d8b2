/*
 * Paints the thumbnail pane's marks and page bar faces, and looks up desktop icons for file types.
 * Each public function keeps its results in a static of its own, filled at the first call, which
 * also delays the making of pixmaps until the application object they need can exist. A file type
 * for which the desktop has no icon falls back to one of the painted marks.
 */
#include "panes/pane_art.h"

#include <QFont>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPolygon>
#include <array>
#include <map>

namespace pane_art {

namespace {

constexpr QRgb kInk = qRgb(0, 0, 0);
constexpr QRgb kLight = qRgb(255, 255, 255);
constexpr QRgb kShadow = qRgb(128, 128, 128);
constexpr QRgb kDark = qRgb(64, 64, 64);

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted over
    // it.
    image.fill(Qt::transparent);
    return image;
}

// A sheet of paper with its upper right corner folded.
void PaintPage(QPainter& painter) {
    const QPolygon sheet(
        {QPoint(6, 2), QPoint(20, 2), QPoint(26, 8), QPoint(26, 29), QPoint(6, 29)});
    painter.setPen(QColor(kInk));
    painter.setBrush(QColor(kLight));
    painter.drawPolygon(sheet);
    painter.drawPolyline(QPolygon({QPoint(20, 2), QPoint(20, 8), QPoint(26, 8)}));
}

// The letters are centred in x 6 to 26 and y 8 to 28, the part of the sheet below its folded
// corner. The size is in pixels, so they fit whatever the screen's resolution.
void PaintLetters(QPainter& painter, const QString& letters, int pixelSize, QRgb colour) {
    QFont font(kJapaneseFamily);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(colour));
    painter.drawText(QRect(6, 8, 21, 21), Qt::AlignCenter, letters);
}

QPixmap PaintIcon(int id) {
    QImage image = Blank(kIconSide, kIconSide);
    QPainter painter(&image);
    if (id == kAnnotationMark) {
        // A yellow note with lines of writing.
        painter.setPen(QColor(160, 112, 0));
        painter.setBrush(QColor(255, 236, 112));
        painter.drawRect(4, 4, 23, 23);
        for (int y = 10; y <= 22; y += 4)
            painter.drawLine(8, y, 23, y);
    } else {
        PaintPage(painter);
        if (id == kUnknownFileType) {
            PaintLetters(painter, QStringLiteral("?"), 16, qRgb(0, 0, 160));
        } else {
            PaintLetters(painter, QStringLiteral("ERR"), 8, qRgb(208, 0, 0));
        }
    }
    painter.end();
    return QPixmap::fromImage(image);
}

// One raised (or, pressed, sunken) button of the bar: its frame and, when
// `arrow` is not 0, an arrow pointing left (-1) or right (1).
void PaintBarButton(QPainter& painter, const QRect& box, bool pressed, int arrow) {
    // Light falls from the upper left: a raised button is bright there and dark at the lower
    // right, and a pressed one has the shadow at the upper left instead.
    const QRgb upperLeft = pressed ? kShadow : kLight;
    const QRgb lowerRight = pressed ? kLight : kDark;
    painter.setPen(QColor(upperLeft));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    // These edges come second, so the lower left and upper right corners, which both pairs of
    // lines share, take the lower right colour.
    painter.setPen(QColor(lowerRight));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    // A raised button gets a second, softer line one pixel inside its dark edges, which makes it
    // look thicker; a pressed one has none.
    if (!pressed) {
        painter.setPen(QColor(kShadow));
        painter.drawLine(box.bottomLeft() + QPoint(1, -1), box.bottomRight() + QPoint(-1, -1));
        painter.drawLine(box.topRight() + QPoint(-1, 1), box.bottomRight() + QPoint(-1, -1));
    }
    if (arrow == 0) return;
    // The arrow moves one pixel right and down with a pressed button.
    const QPoint centre = box.center() + (pressed ? QPoint(1, 1) : QPoint(0, 0));
    // The sign of `arrow` mirrors the triangle. In the box (0, 0, 20, 20) the centre is (9, 9), so
    // -1 puts the tip at x 7 and the base at x 11, from y 5 to 13.
    const QPolygon triangle({centre + QPoint(2 * arrow, 0), centre + QPoint(-2 * arrow, -4),
                             centre + QPoint(-2 * arrow, 4)});
    painter.setPen(QColor(kInk));
    painter.setBrush(QColor(kInk));
    painter.drawPolygon(triangle);
}

QImage PaintBarFace(PageBarState state) {
    // The zones are 20, 61 and 20 pixels wide and meet without a gap: x 0 to 19, 20 to 80 and 81
    // to 100.
    QImage face = Blank(101, 20);
    QPainter painter(&face);
    PaintBarButton(painter, QRect(0, 0, 20, 20), state == PageBarState::PreviousPressed, -1);
    PaintBarButton(painter, QRect(20, 0, 61, 20), state == PageBarState::ChoosePressed, 0);
    PaintBarButton(painter, QRect(81, 0, 20, 20), state == PageBarState::NextPressed, 1);
    painter.end();
    return face;
}

}  // namespace

const QPixmap& Icon(int id) {
    // All three marks are painted together at the first call; any other id makes at() throw
    // std::out_of_range.
    static const std::map<int, QPixmap> icons = {
        {kAnnotationMark, PaintIcon(kAnnotationMark)},
        {kUnknownFileType, PaintIcon(kUnknownFileType)},
        {kBrokenImage, PaintIcon(kBrokenImage)},
    };
    return icons.at(id);
}

QPixmap FileTypeIcon(const std::string& path) {
    static std::map<QString, QPixmap> byType;
    // The type is judged by the file's name alone; its content is not read.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path),
                                                           QMimeDatabase::MatchExtension);
    const auto known = byType.find(type.name());
    if (known != byType.end()) return known->second;
    QIcon icon = QIcon::fromTheme(type.iconName());
    // The theme may lack an icon for the exact type but have one for its general kind.
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    const QPixmap pixmap =
        icon.isNull() ? Icon(kUnknownFileType) : icon.pixmap(kIconSide, kIconSide);
    // The fallback mark is kept too, so a type already looked up does not follow a later change of
    // the desktop's theme.
    byType.emplace(type.name(), pixmap);
    return pixmap;
}

const QImage& PageBarFace(PageBarState state) {
    // The faces must stand in the order of the PageBarState enumerators, because the state's value
    // is the index.
    static const std::array<QImage, 4> faces = {
        PaintBarFace(PageBarState::Normal), PaintBarFace(PageBarState::PreviousPressed),
        PaintBarFace(PageBarState::NextPressed), PaintBarFace(PageBarState::ChoosePressed)};
    return faces[static_cast<std::size_t>(state)];
}

}  // namespace pane_art
