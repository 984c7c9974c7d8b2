/*
 * Chooses an icon number from a page's levels and extension, and turns such a number into a small
 * pixmap. Most pictures start from the same folded sheet, to which a coloured band or a few shapes
 * are added. A picture is painted when it is first asked for and then kept for the rest of the
 * run, so callers can ask again for each row at little cost. The row's text is built separately
 * and shares no state with the icons.
 */
#include "panes/page_row_icons.h"

#include <QPainter>
#include <QPolygon>
#include <map>
#include <string>

#include "platform/utf8.h"

namespace page_row_icons {

namespace {

// The icon of a linked or converted office file or PDF by its extension;
// `other` for any other extension.
int ByExtension(const std::string& extension, int other) {
    // The comparisons below are against upper case names without a dot, so "xls" matches but
    // ".xls" would give `other`.
    const std::string upper = platform::ToUpperAscii(extension);
    if (upper == "DOC") return kWordProcessor;
    if (upper == "XLS" || upper == "XLB") return kSpreadsheet;
    if (upper == "PDF") return kPdf;
    return other;
}

// A sheet of paper with its upper right corner folded, and a band of the
// file kind's colour across it (none when `band` is transparent).
void PaintSheet(QPainter& painter, const QColor& band) {
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawPolygon(
        QPolygon({QPoint(2, 0), QPoint(10, 0), QPoint(13, 3), QPoint(13, 15), QPoint(2, 15)}));
    painter.drawPolyline(QPolygon({QPoint(10, 0), QPoint(10, 3), QPoint(13, 3)}));
    if (band.alpha() == 0) return;
    // The band fills x 3 to 12 and y 9 to 13, inside the outline at x 2 and 13, so the sheet's
    // frame stays visible.
    painter.fillRect(QRect(3, 9, 10, 5), band);
}

QPixmap PaintIcon(int id) {
    QImage image(kIconSide, kIconSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    switch (id) {
        case kImage:
            PaintSheet(painter, Qt::transparent);
            painter.fillRect(QRect(3, 4, 10, 6), QColor(96, 160, 232));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(48, 144, 64));
            painter.drawPolygon(QPolygon({QPoint(3, 14), QPoint(7, 8), QPoint(12, 14)}));
            break;
        case kFullText:
            PaintSheet(painter, Qt::transparent);
            painter.setPen(QColor(96, 96, 96));
            for (int y = 5; y <= 13; y += 2)
                painter.drawLine(4, y, 11, y);
            break;
        case kLinkedFile:
            PaintSheet(painter, QColor(232, 144, 32));
            break;
        case kConvertedFile:
            PaintSheet(painter, QColor(128, 64, 176));
            break;
        case kPdf:
            PaintSheet(painter, QColor(208, 32, 32));
            break;
        case kSpreadsheet:
            PaintSheet(painter, QColor(32, 144, 64));
            break;
        case kWordProcessor:
            PaintSheet(painter, QColor(32, 80, 192));
            break;
        case kStack:
            // Three smaller sheets, each a little lower and to the left of
            // the last.
            painter.scale(0.8, 0.8);
            // The sheets are moved by (4, 0), (2, 2) and (0, 4), the hindmost first, so that each
            // covers part of the one before. At full size the last would reach y 19; scaled by 0.8
            // it ends near 15 and fits the icon. The front sheet alone has a band.
            for (const int offset : {4, 2, 0}) {
                // Without the save and restore the translations would add up from sheet to sheet.
                painter.save();
                painter.translate(offset, 4 - offset);
                PaintSheet(painter, offset == 0 ? QColor(232, 192, 64) : QColor(Qt::transparent));
                painter.restore();
            }
            break;
        default:
            // Every id without a case of its own, kOtherFile included, gets the grey band.
            PaintSheet(painter, QColor(160, 160, 160));
            break;
    }
    // The painter has to be finished before the image it draws on is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

int IconId(const ItemInfo& page) {
    // The order of the tests is the priority: a nonzero OLELevel wins over the image level, and
    // full text counts only when the image level is neither 1 nor 2.
    if (page.OLELevel != 0) return ByExtension(page.ItemExt, kLinkedFile);
    if (page.ImageLevel == 1) return kImage;
    if (page.ImageLevel == 2) return ByExtension(page.ItemExt, kConvertedFile);
    if (page.FullTextLevel == 3) return kFullText;
    return kOtherFile;
}

QString RowText(const ItemInfo& page, bool showExtensions) {
    std::string text = page.Title;
    if (showExtensions) text += "." + page.ItemExt;
    return QString::fromStdString(text);
}

const QPixmap& Icon(int id) {
    // Entries are never removed and a std::map does not move its nodes, so the references handed
    // out stay valid while other icons are added.
    static std::map<int, QPixmap> icons;
    const auto known = icons.find(id);
    if (known != icons.end()) return known->second;
    return icons.emplace(id, PaintIcon(id)).first->second;
}

}  // namespace page_row_icons
