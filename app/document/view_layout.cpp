/*
 * Stateless pixel arithmetic for the main view: the results depend on the arguments and the
 * constants here, so callers must pass the current size, position and scroll origin each time.
 */
#include "app/document/view_layout.h"

namespace {

constexpr int kBorder = 8;
constexpr int kHalfBand = 4;
constexpr int kEdgeGap = 10;

}  // namespace

int ClampSplitterPosition(int position, int width) {
    // The order of the two tests decides narrow views: at width 300 the upper bound gives 124,
    // which the next line raises to 176. ClampSplitterDrag ends at 124 instead.
    if (position > width - kSplitterMargin) position = width - kSplitterMargin;
    if (position < kSplitterMargin) position = kSplitterMargin;
    return position;
}

int ClampSplitterDrag(int x, int width) {
    if (x < kSplitterMargin) x = kSplitterMargin;
    if (x > width - kSplitterMargin) x = width - kSplitterMargin;
    return x;
}

ViewGeometry LayoutViewGeometry(int position, int width, int height) {
    const int paneLeft = position + kHalfBand;
    // The 12 is the left border of 8 plus the half band of 4: at position 200 the tree covers 8 to
    // 196 and the pane starts at 204, leaving the band free.
    return {QRect(kBorder, kBorder, position - 12, height - 2 * kBorder),
            QRect(paneLeft, kBorder, width - paneLeft - kBorder, height - 2 * kBorder),
            QRect(0, 0, width, height)};
}

bool InSplitterBand(int position, QPoint point, int height) {
    return point.x() >= position - kHalfBand && point.x() < position + kHalfBand &&
           point.y() >= kBorder && point.y() <= height - kBorder;
}

int ViewerOrderCode(PaneMode paneMode, int sortColumn, bool descending) {
    if (paneMode == PaneMode::Thumbnails) return 13;
    if (sortColumn < 0) return 1;
    // Column 2 gives 5 ascending and 6 descending; column 0 ascending gives 1, the same as no
    // sorting.
    return 1 + 2 * sortColumn + (descending ? 1 : 0);
}

QPoint ScrollToShowCell(const QRect& client, QPoint anchor, QSize extent, QPoint origin) {
    const int left = client.x();
    const int top = client.y();
    const int right = client.x() + client.width();
    const int bottom = client.y() + client.height();
    const int half = extent.width() / 2;
    int x = anchor.x();
    int y = anchor.y();
    if (x - half < left || x + half > right) {
        // The left edge is tested last, so a cell wider than the client shows its left side.
        if (x + half > right) x = right - half - kEdgeGap;
        if (x - half < left) x = left + half + kEdgeGap;
    }
    if (y < top || y + extent.height() > bottom) {
        if (y + extent.height() > bottom) y = bottom - extent.height() - kEdgeGap;
        if (y < top) y = top + kEdgeGap;
    }
    // A cell 100 wide with its anchor at 390 in a client from 0 to 400 belongs at 340, so the
    // origin grows by 50.
    return origin + (anchor - QPoint(x, y));
}
