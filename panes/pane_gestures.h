// The thumbnail pane's mouse rules as plain functions: which parts of a cell
// a band or a point touches, how far the band scrolls the pane when the
// pointer leaves it, when a cell drag counts as moved, and where a dragged
// cell stops at the content's edges. Rectangles and points are in one
// coordinate system, the pane's client area unless a function says
// otherwise.
#pragma once

#include <QPoint>
#include <QRect>

#include "panes/cell_layout.h"

namespace pane_gestures {

// How far one step of the band scrolls when the pointer is outside the
// client area.
inline constexpr int kAutoScrollStep = 30;

// True when `band` meets one of the cell's parts: a document's page bar,
// document title, page title or picture; a single item's title or picture.
// The gaps between the parts do not count.
bool BandTouches(const cell_layout::CellParts& parts, bool document, const QRect& band);

// True when `point` lies in one of the cell's parts (the same parts).
bool PartsContain(const cell_layout::CellParts& parts, bool document, QPoint point);

// The step the band scrolls the content by along one axis: +30 while the
// pointer is before the client area (`pointer` < 0), -30 while it is beyond
// it (`pointer` >= `clientExtent`), cut so that the bar's new position
// (`position` less the step) stays within 0 and `last`; 0 without a bar.
int AutoScrollStep(int pointer, int clientExtent, bool barShown, int position, int last);

// The moved test of a cell drag, for a step of `delta`: the first step of at
// most one pixel either way sets the small-move mark and does not count; any
// other step counts as a move.
bool StepMoves(bool& smallMoveMark, QPoint delta);

// The anchor a cell `width` wide moves to when dragged `distance` from
// `anchor` (content coordinates): never left of the content's edge (x at
// least half the width) nor above it (y at least 0).
QPoint DraggedAnchor(QPoint anchor, QPoint distance, int width);

}  // namespace pane_gestures
