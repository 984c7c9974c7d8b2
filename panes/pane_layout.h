// The thumbnail pane's geometry as plain functions: flowing cells into rows,
// the content's extent, which scroll bars show and where the origin may
// stand, scrolling by bar codes and the wheel, placing cells that have no
// stored position yet, and the present visual order of the cells. Points
// are anchors (horizontal centre and top of a cell's first caption line) in
// content coordinates unless a function says otherwise.
#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/records.h"

namespace pane_layout {

// Room between cells and around the content.
inline constexpr int kGap = 10;
// Content taller than this is laid out wider, in proportion to its height
// over kWidenedHeight.
inline constexpr int kTallestContent = 32000;
inline constexpr int kWidenedHeight = 30000;
// One step of a scroll bar's arrows.
inline constexpr int kScrollStep = 30;
// Cells whose tops differ by less than this stand in one row.
inline constexpr int kRowTolerance = 16;

// The right and bottom edges of the content: the largest anchor x + half
// the cell's width and the largest anchor y + its height; (0, 0) for no
// cells. Anchors and extents pair up by index.
QPoint ContentEnd(std::span<const QPoint> anchors, std::span<const QSize> extents);

// Flows cells of the given extents into rows in their order, 10 pixels
// apart, in an `area` measured as if no scroll bar were shown; `bars` is the
// vertical bar's width and the horizontal bar's height. Content that does
// not fit in the height is laid out again less the vertical bar's width;
// content taller than 32000 pixels is laid out wider until it is not (or
// stands in one row). The anchors, one per extent.
std::vector<QPoint> FlowCells(std::span<const QSize> extents, QSize area, QSize bars);

// What the scroll bars show for content ending at `contentEnd` in an `area`
// measured as if no bar were shown.
struct ScrollBars {
    bool horizontal = false;
    bool vertical = false;
    QSize page;      // the visible part of the content
    QPoint origin;   // the content point at the client's top left corner
    QPoint maximum;  // the last position of each bar (0 where none is shown)
};

// The bars' rule: a bar shows when the content does not fit across it,
// counting the room the other bar takes when that one shows; the origin
// keeps its place unless `reset`, but never lies beyond the content's end
// less the page and 10 pixels, nor below 0.
ScrollBars LayoutScrollBars(QPoint contentEnd, QSize area, QSize bars, QPoint oldOrigin,
                            bool reset);

// The bar codes: the window system's, and two of the pane's own that move
// the position by a given amount (the mouse wheel's).
enum class ScrollCode {
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ThumbPosition,
    ThumbTrack,
    ToStart,
    ToEnd,
    BackBy,
    ForwardBy,
};

// The position a bar code moves a bar to, or none for a code that does
// nothing. `last` is the bar's last position (its range's end less the
// page), `page` its page; `amount` is the dragged position for the thumb
// codes and the distance for BackBy/ForwardBy. Every code stays within 0 to
// `last`, so scrolling to the end shows the last row.
std::optional<int> ScrollPositionFor(ScrollCode code, int position, int last, int page, int amount);

// What one turn of the mouse wheel asks of a bar: a wheel delta of 120 moves
// 120 pixels, towards the end for a negative delta.
struct WheelScroll {
    ScrollCode code;
    int amount;
};
WheelScroll WheelScrollFor(int delta);

// Places the cells that have no stored position, in their order, in rows
// below the placed ones: starting 10 pixels below `placedBottom` (none: at
// the top), flowed into `width`; content that would end below 32000 pixels
// is placed once more in a width widened in proportion, at most 30000.
std::vector<QPoint> PlaceNewCells(std::span<const QSize> extents, std::optional<int> placedBottom,
                                  int width);

// True when a cell anchored at `later` comes after one anchored at
// `earlier` in the visual order: it stands in a lower row (its top more than
// 16 pixels lower), or in the same row further right.
bool ComesAfter(QPoint later, QPoint earlier);

// The indices of the anchors in visual order: rows from top to bottom, left
// to right within a row; cells the rule cannot tell apart keep their order.
std::vector<int> VisualOrder(std::span<const QPoint> anchors);

// The new order of elements whose keys are `present` when the folder lists
// them in `sorted` order: the index of each element, in the order its key
// has there. Elements the list does not name follow in their present order,
// so that none is lost.
std::vector<int> OrderOfKeys(std::span<const ObjectKey> present, std::span<const ObjectKey> sorted);

// The indices of the texts in ascending order of their character codes
// (case counts), and of the numbers in ascending order; equal ones keep
// their order.
std::vector<int> OrderOfTexts(std::span<const std::string> texts);
std::vector<int> OrderOfNumbers(std::span<const std::int32_t> numbers);

}  // namespace pane_layout
