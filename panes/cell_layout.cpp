/*
 * Computes a thumbnail cell's geometry from sizes and an anchor point, keeping no state between
 * calls. PictureWindowSize comes first, since its result feeds the layout, the extent, the picture
 * area and the frame strips. LayoutCellParts places the parts around the anchor, while
 * PictureArea, FrontPage and FrameStrips measure from the picture window's own top left corner.
 * The frame and back page widths are built into several of these functions, so a change to one
 * must be carried through the others.
 */
#include "panes/cell_layout.h"

#include <algorithm>

namespace cell_layout {

namespace {

constexpr int kSingleFrame = 3;
constexpr int kStrip = 2;
constexpr int kPreviousZoneEnd = 20;  // x below it: the previous page
constexpr int kNextZoneStart = 80;    // x above it: the next page

// QRect's bottom() and right() name the last pixel inside, so a 2-pixel band starting one before
// them ends exactly on the edge. The four bands overlap at the corners.
void AddBands(std::vector<QRect>& strips, const QRect& frame) {
    strips.push_back(QRect(frame.left(), frame.top(), frame.width(), kStrip));
    strips.push_back(QRect(frame.left(), frame.bottom() - 1, frame.width(), kStrip));
    strips.push_back(QRect(frame.left(), frame.top(), kStrip, frame.height()));
    strips.push_back(QRect(frame.right() - 1, frame.top(), kStrip, frame.height()));
}

}  // namespace

int CaptionLineStep(int lineHeight) {
    return std::max(kCaptionLineStep, lineHeight);
}

QSize PictureWindowSize(bool document, QSize thumbSize) {
    const int frame = kSingleFrame + (document ? kBackPage : 0);
    return thumbSize + QSize(frame, frame);
}

QRect Edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

QRect TopCentered(QPoint topCenter, QSize size) {
    return QRect(QPoint(topCenter.x() - size.width() / 2, topCenter.y()), size);
}

CellParts LayoutCellParts(QPoint topCenter, bool document, int lineStep, QSize documentTitle,
                          QSize pageTitle, QSize pictureWindow) {
    const int x = topCenter.x();
    const int y = topCenter.y();
    const int pictureTop = y + 2 * lineStep;
    // Halving the width without the back page centres the front page: a document window 84 wide
    // starts at x - 40 and its front page spans 80.
    const int pictureLeft =
        document ? x - (pictureWindow.width() - kBackPage) / 2 : x - pictureWindow.width() / 2;
    return {
        .documentTitle = TopCentered(topCenter, documentTitle),
        .pageTitle = TopCentered(QPoint(x, y + lineStep), pageTitle),
        .picture = QRect(QPoint(pictureLeft, pictureTop), pictureWindow),
        .pageBar = TopCentered(QPoint(x, pictureTop + pictureWindow.height()), kPageBarSize),
    };
}

QSize CellExtent(bool document, int lineStep, int documentTitleWidth, int pageTitleWidth,
                 QSize pictureWindow) {
    const int pictureBottom = 2 * lineStep + pictureWindow.height();
    if (!document) return QSize(std::max(pageTitleWidth, pictureWindow.width()), pictureBottom);
    // The extra 4 pixels balance the back page: a window 84 wide reaches 40 left and 44 right of
    // the anchor, so 88 keep the anchor in the middle.
    const int width = std::max({documentTitleWidth, pageTitleWidth,
                                pictureWindow.width() + kBackPage, kPageBarSize.width()});
    return QSize(width, pictureBottom + kPageBarSize.height());
}

QRect CaptionLineRect(int centreX, int top, int textWidth, int textHeight) {
    const int width = std::min(textWidth, kCaptionMaxWidth);
    return QRect(centreX - width / 2 - 2, top, width + 4, textHeight + 2);
}

QRect PictureArea(bool document, QSize pictureWindow) {
    // The insets undo PictureWindowSize: a thumbnail 77 wide has a window of 80, or 84 for a
    // document, and both 80 - 2 - 1 and 84 - 6 - 1 give 77 again.
    const int inset = document ? 6 : 2;
    return Edges(1, 1, pictureWindow.width() - inset, pictureWindow.height() - inset);
}

QRect FrontPage(bool document, QSize pictureWindow) {
    const int back = document ? kBackPage : 0;
    return Edges(0, 0, pictureWindow.width() - back, pictureWindow.height() - back);
}

// A picture larger than the area gets a negative offset and overhangs both sides: one 97 wide in
// an area of 77 starts 10 pixels left of it.
QPoint CenteredIn(const QRect& area, QSize picture) {
    return QPoint(area.left() + (area.width() - picture.width()) / 2,
                  area.top() + (area.height() - picture.height()) / 2);
}

QSize AdjustedThumbSize(bool document, QSize thumbSize, QSize picture) {
    int width = std::max(thumbSize.width(), kMinThumbSide);
    int height = std::max(thumbSize.height(), kMinThumbSide);
    if (document)
        return QSize(std::max(width, picture.width()), std::max(height, picture.height()));
    // Unlike a document's, a single item's side can shrink: 200 becomes 120 for a picture 120
    // wide, but stays 200 for one 50 wide.
    if (width != picture.width() && picture.width() > kMinThumbSide) width = picture.width();
    if (height != picture.height() && picture.height() > kMinThumbSide) height = picture.height();
    return QSize(width, height);
}

std::vector<QRect> FrameStrips(bool document, QSize pictureWindow) {
    std::vector<QRect> strips;
    const int right = pictureWindow.width();
    const int bottom = pictureWindow.height();
    AddBands(strips, FrontPage(document, pictureWindow));
    if (document) {
        AddBands(strips, Edges(kBackPage, kBackPage, right, bottom));
        // The two squares that neither page covers, bottom left and top right.
        strips.push_back(Edges(0, bottom - kBackPage, kBackPage, bottom));
        strips.push_back(Edges(right - kBackPage, 0, right, kBackPage));
    }
    return strips;
}

int PageBarZone(int x) {
    if (x < kPreviousZoneEnd) return 1;
    if (x > kNextZoneStart) return 2;
    return 3;
}

int PageBarPressZone(int x, int currentPage, int pageCount) {
    const int zone = PageBarZone(x);
    if (zone == 1 && currentPage <= 1) return 0;
    if (zone == 2 && currentPage >= pageCount) return 0;
    return zone;
}

bool InPageBarZone(int zone, QPoint point) {
    // The bar's rectangle is tested as well because PageBarZone gives a zone to x values outside
    // the bar too: -5 is zone 1 and 150 is zone 2.
    return QRect(QPoint(0, 0), kPageBarSize).contains(point) && PageBarZone(point.x()) == zone;
}

bool ThumbnailIsStale(const platform::OleDate& made, const platform::OleDate& fileWritten,
                      QSize thumbSize) {
    // A null file time skips the age test, and equal times count as current.
    const bool older = !fileWritten.isNull() && made.value() < fileWritten.value();
    // One side of 77 or more is enough: 60 x 100 is not small.
    const bool small = thumbSize.width() < kMinThumbSide && thumbSize.height() < kMinThumbSide;
    return older || small;
}

int MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int flags = 0;
    if (buttons & Qt::LeftButton) flags |= kMkLeftButton;
    if (buttons & Qt::RightButton) flags |= kMkRightButton;
    if (buttons & Qt::MiddleButton) flags |= kMkMiddleButton;
    if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
    if (modifiers & Qt::ControlModifier) flags |= kMkControl;
    return flags;
}

std::intptr_t PackPoint(QPoint point) {
    // Cutting to 16 bits keeps the sign bits of a negative x out of y's half: (-1, 2) packs to
    // 0x2FFFF. Negative coordinates come back only if each half is read as a signed 16-bit value.
    const auto low = static_cast<std::uint16_t>(point.x());
    const auto high = static_cast<std::uint16_t>(point.y());
    return static_cast<std::intptr_t>(low) | (static_cast<std::intptr_t>(high) << 16);
}

}  // namespace cell_layout
