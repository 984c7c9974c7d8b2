// The geometry of the main view: where the splitter may stand, where the
// folder tree, the panes and the viewer go, the splitter's band, the order
// code handed to the viewer, and how far a pane scrolls to show a cell.
// Rectangles follow the window system: right and bottom are exclusive.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "app/document/pane_mode.h"

// Neither the tree nor the pane may be narrower than this.
inline constexpr int kSplitterMargin = 176;

// The splitter position a layout of width `width` uses: at most width - 176,
// then at least 176 (so in a narrow view the lower bound wins).
int ClampSplitterPosition(int position, int width);

// Where a drag at `x` puts the splitter: at least 176, then at most width -
// 176 (so in a narrow view the upper bound wins).
int ClampSplitterDrag(int x, int width);

struct ViewGeometry {
    QRect tree;
    QRect pane;
    QRect viewer;
};

// The children's places for the splitter at `position` in a client area of
// `width` x `height`.
ViewGeometry LayoutViewGeometry(int position, int width, int height);

// True when `point` lies in the splitter's band: position - 4 <= x <
// position + 4 and 8 <= y <= height - 8.
bool InSplitterBand(int position, QPoint point, int height);

// The document order the viewer is handed: 13 from the thumbnail pane; from
// the list pane 1 + 2 x the sorted column + 1 when descending, or 1 when no
// column is sorted (-1).
int ViewerOrderCode(PaneMode paneMode, int sortColumn, bool descending);

// The scroll origin at which a cell whose anchor (horizontal centre, top;
// client coordinates) and extent are given lies within the client area,
// 10 pixels from the edge it crossed; `origin` when it lies within already.
QPoint ScrollToShowCell(const QRect& client, QPoint anchor, QSize extent, QPoint origin);
