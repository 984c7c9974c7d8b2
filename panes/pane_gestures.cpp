/*
 * Answers the pane's mouse questions by arithmetic on the values passed in. Nothing is remembered
 * between calls except the small-move mark, which the caller owns.
 */
#include "panes/pane_gestures.h"

#include <algorithm>

namespace pane_gestures {

namespace {

// The parts hit tests look at, in the order they are tried.
template <typename Test>
bool AnyPart(const cell_layout::CellParts& parts, bool document, Test test) {
    // For a single item the page bar and document title rectangles are not looked at, whatever
    // they hold.
    if (document && (test(parts.pageBar) || test(parts.documentTitle))) return true;
    return test(parts.pageTitle) || test(parts.picture);
}

}  // namespace

bool BandTouches(const cell_layout::CellParts& parts, bool document, const QRect& band) {
    return AnyPart(parts, document, [&band](const QRect& part) { return part.intersects(band); });
}

bool PartsContain(const cell_layout::CellParts& parts, bool document, QPoint point) {
    return AnyPart(parts, document, [point](const QRect& part) { return part.contains(point); });
}

int AutoScrollStep(int pointer, int clientExtent, bool barShown, int position, int last) {
    if (!barShown) return 0;
    const int step = pointer < 0 ? kAutoScrollStep : pointer >= clientExtent ? -kAutoScrollStep : 0;
    // The result is the distance really available: at position 10 with the pointer at -5, 10 - 30
    // is cut to 0 and 10 is returned, not 30.
    return position - std::clamp(position - step, 0, std::max(last, 0));
}

bool StepMoves(bool& smallMoveMark, QPoint delta) {
    // The mark is never cleared here, so the caller must reset it for each drag.
    if (!smallMoveMark && std::abs(delta.x()) <= 1 && std::abs(delta.y()) <= 1) {
        smallMoveMark = true;
        return false;
    }
    return true;
}

QPoint DraggedAnchor(QPoint anchor, QPoint distance, int width) {
    QPoint moved = anchor + distance;
    if (moved.x() - width / 2 < 0) moved.setX(width / 2);
    moved.setY(std::max(moved.y(), 0));
    return moved;
}

}  // namespace pane_gestures
