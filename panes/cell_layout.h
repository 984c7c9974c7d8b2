// A thumbnail cell's geometry as plain functions: where its caption lines,
// picture and page bar stand around its anchor, its extent, the sizes of its
// picture window and caption lines, the picture area inside the frame and
// the frame's strips, how a shown picture widens the cell, the page bar's
// press zones, when a stored thumbnail is too old or too small to show, and
// the mouse key flags and point packing of the private messages.
// Rectangles follow the window system: right and bottom are exclusive.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <cstdint>
#include <vector>

#include "platform/ole_date.h"

namespace cell_layout {

// The page-title line stands this far below the anchor, the picture twice
// as far, unless the caption lines are taller.
inline constexpr int kCaptionLineStep = 22;
inline constexpr QSize kPageBarSize{101, 20};
// Caption text wider than this is cut.
inline constexpr int kCaptionMaxWidth = 210;
// A document's back page shows this far right and below its front page.
inline constexpr int kBackPage = 4;
// The smallest side of a picture area.
inline constexpr int kMinThumbSide = 77;

// How far apart the caption lines stand for lines `lineHeight` high: 22
// pixels, or the line's height when it is taller, so that no line hides the
// one above it (or its underline under the picture).
int CaptionLineStep(int lineHeight);

// The picture window of a thumbnail of `thumbSize`: 3 pixels of frame, and a
// document's 4-pixel back page besides.
QSize PictureWindowSize(bool document, QSize thumbSize);

// The parts of a cell in the coordinates of its anchor.
struct CellParts {
    QRect documentTitle;
    QRect pageTitle;
    QRect picture;
    QRect pageBar;
};

// The rectangle of `size` whose top edge's middle is `topCenter`.
QRect TopCentered(QPoint topCenter, QSize size);

// A rectangle from its edges, right and bottom exclusive.
QRect Edges(int left, int top, int right, int bottom);

// Where a cell's parts stand for the anchor `topCenter`: the two caption
// lines centred on it, `lineStep` pixels apart; the picture as far below the
// second line, centred (a document's front page centred, its back page
// sticking out to the right); a document's page bar centred under the
// picture.
CellParts LayoutCellParts(QPoint topCenter, bool document, int lineStep, QSize documentTitle,
                          QSize pageTitle, QSize pictureWindow);

// The width and height a cell takes from its anchor: the widest of its
// lines, its picture (a document's with 4 pixels more, so that its anchor is
// the middle) and its page bar; down to the bottom of the page bar or of a
// single item's picture.
QSize CellExtent(bool document, int lineStep, int documentTitleWidth, int pageTitleWidth,
                 QSize pictureWindow);

// A caption line for text measured `textWidth` x `textHeight`, kept centred
// on `centreX`: the text's width cut to 210 pixels, 2 pixels of room each
// side and 1 above and below.
QRect CaptionLineRect(int centreX, int top, int textWidth, int textHeight);

// The part of the picture window the picture is shown in, inside the frame
// (and a document's back page).
QRect PictureArea(bool document, QSize pictureWindow);

// The picture window less a document's back page.
QRect FrontPage(bool document, QSize pictureWindow);

// The top left corner that centres a picture of `picture` in `area`.
QPoint CenteredIn(const QRect& area, QSize picture);

// The thumbnail size of an element after a picture of `picture` was loaded
// for it: a single item's sides are at least 77 and take the picture's
// where they differ and it is wider or taller than 77; a document's are at
// least 77 and as large as the picture.
QSize AdjustedThumbSize(bool document, QSize thumbSize, QSize picture);

// The strips a change of selection repaints: the 2-pixel bands along the
// frame's edges (both pages of a document) and a document's two corners.
std::vector<QRect> FrameStrips(bool document, QSize pictureWindow);

// The page bar's zones by x: 1 previous page (x < 20), 2 next page (x > 80),
// 3 choose a page.
int PageBarZone(int x);
// The zone a press at `x` arms, or 0 (with a beep) when it asks for a page
// before the first or after the last.
int PageBarPressZone(int x, int currentPage, int pageCount);
// True when `point` lies in the bar and in the x range of `zone`.
bool InPageBarZone(int zone, QPoint point);

// True when an image page's stored thumbnail must be made again: it is older
// than the page file, or smaller than 77 pixels on both sides.
bool ThumbnailIsStale(const platform::OleDate& made, const platform::OleDate& fileWritten,
                      QSize thumbSize);

// The window system's mouse key flags: the buttons held and the Shift and
// Ctrl keys.
inline constexpr int kMkLeftButton = 0x1;
inline constexpr int kMkRightButton = 0x2;
inline constexpr int kMkShift = 0x4;
inline constexpr int kMkControl = 0x8;
inline constexpr int kMkMiddleButton = 0x10;
// The flags for the buttons held and the Shift and Ctrl keys.
int MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// A point packed as x in the low 16 bits and y in the high 16 bits.
std::intptr_t PackPoint(QPoint point);

}  // namespace cell_layout
