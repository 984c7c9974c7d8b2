/*
 * Places the pane's cells in rows, works out its scroll bars and positions, and sorts cells. A
 * cell's anchor is the middle of its top edge, and the flow, measuring and bar calculations all
 * rely on that. FlowCells yields anchors, ContentEnd measures the area they cover, and
 * LayoutScrollBars takes such an end point to decide on bars, origin and range. The sorting
 * functions leave their input alone and return indexes into it. No state is kept between calls.
 */
#include "panes/pane_layout.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace pane_layout {

namespace {

// Where a pass over the cells ended.
struct Flow {
    int lastRowTop = 0;
    int bottom = 0;        // of the last row
    bool tooWide = false;  // a cell passes the right edge on a row of its own
};

// One row-by-row pass over the extents from (kGap, top) in `width`: every
// cell gets its anchor. With `stopBelow`, a row that starts below it ends the
// pass there.
Flow FlowPass(std::span<const QSize> extents, int top, int width, std::vector<QPoint>& anchors,
              std::optional<int> stopBelow = std::nullopt) {
    int x = kGap;
    Flow flow{top, top, false};
    int rowHeight = 0;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const QSize extent = extents[i];
        // The first cell never wraps, so there is no empty row at the top; a later cell too wide
        // for any row gets one to itself.
        if (i > 0 && x + extent.width() > width) {
            flow.lastRowTop += rowHeight + kGap;
            x = kGap;
            rowHeight = 0;
            // The remaining anchors are left unset, so a caller that passes `stopBelow` must run
            // another pass when this happens.
            if (stopBelow && flow.lastRowTop > *stopBelow) break;
        }
        // A cell 100 wide that starts at x 10 is anchored at x 60.
        anchors[i] = QPoint(x + extent.width() / 2, flow.lastRowTop);
        // After the wrap above, only a cell at the start of its row can still pass the edge.
        if (x + extent.width() > width) flow.tooWide = true;
        x += extent.width() + kGap;
        rowHeight = std::max(rowHeight, extent.height());
    }
    flow.bottom = flow.lastRowTop + rowHeight;
    return flow;
}

// Entry k of the result is the index of the element that belongs at place k. `less` is given two
// indexes, not values, and elements it holds equal keep their order.
template <typename Less>
std::vector<int> StableOrder(std::size_t count, Less less) {
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

int Clamped(int position, int last) {
    // std::clamp needs an upper bound not below the lower one, so a negative `last` counts as 0.
    return std::clamp(position, 0, std::max(last, 0));
}

}  // namespace

QPoint ContentEnd(std::span<const QPoint> anchors, std::span<const QSize> extents) {
    QPoint end(0, 0);
    for (std::size_t i = 0; i < anchors.size() && i < extents.size(); ++i) {
        end.setX(std::max(end.x(), anchors[i].x() + extents[i].width() / 2));
        end.setY(std::max(end.y(), anchors[i].y() + extents[i].height()));
    }
    return end;
}

std::vector<QPoint> FlowCells(std::span<const QSize> extents, QSize area, QSize bars) {
    std::vector<QPoint> anchors(extents.size());
    if (extents.empty()) return anchors;
    int width = area.width();
    int height = area.height();
    bool narrowed = false;
    // The first pass may stop early, but then its bottom lies below `height` and the pass is
    // repeated. `narrowed` lets the bar's width be taken off once only, and later passes run to
    // the end because their full bottom is needed.
    for (;;) {
        // Rows that already pass the bottom need the vertical bar: the pass
        // is done again less its width.
        const Flow flow = FlowPass(extents, kGap, width, anchors,
                                   narrowed ? std::nullopt : std::optional<int>(height));
        const int bottom = flow.bottom;
        if (!narrowed) {
            // A cell wider than the area brings the horizontal bar, which takes its height from
            // the rows.
            if (flow.tooWide) height -= bars.height();
            if (bottom > height) {
                narrowed = true;
                width -= bars.width();
                continue;
            }
        }
        if (bottom <= kTallestContent || flow.lastRowTop == kGap) return anchors;
        // Widening cannot shorten content that stands in one row, nor a
        // width that does not grow.
        const int widened = static_cast<int>(static_cast<double>(bottom) * width / kWidenedHeight);
        // Each further pass is strictly wider than the last, so the loop ends.
        if (widened <= width) return anchors;
        width = widened;
    }
}

ScrollBars LayoutScrollBars(QPoint contentEnd, QSize area, QSize bars, QPoint oldOrigin,
                            bool reset) {
    const int right = contentEnd.x();
    const int bottom = contentEnd.y();
    // The page is first measured as if both bars were there; the room is given back below for a
    // bar that is not needed.
    int pageWidth = area.width() - bars.width();
    int pageHeight = area.height() - bars.height();
    // 0 fits even beside a vertical bar, 1 fits only without one, 2 needs the bar in any case. In
    // an area 200 wide with bars of 16, a right end of 184 gives 0, 190 gives 1 and 201 gives 2.
    int horizontal = right <= pageWidth ? 0 : (right <= pageWidth + bars.width() ? 1 : 2);
    int vertical = 0;
    if (bottom > pageHeight + bars.height()) {
        vertical = 2;
    } else if (bottom > pageHeight) {
        // Fits only without the horizontal bar.
        if (horizontal == 1) horizontal = 0;
        // With a horizontal bar certain, the height no longer suffices and the vertical bar
        // follows; otherwise both stay away.
        vertical = horizontal;
    }
    // The undecided case is settled last, since it depends on whether the vertical bar came.
    if (horizontal == 1) horizontal = vertical;
    ScrollBars result;
    result.horizontal = horizontal != 0;
    result.vertical = vertical != 0;
    if (!result.vertical) pageWidth += bars.width();
    if (!result.horizontal) pageHeight += bars.height();
    result.page = QSize(pageWidth, pageHeight);
    if (!reset) {
        // Without a bar the content is shown from its start: nothing could
        // scroll it back otherwise.
        if (result.horizontal) {
            // The old position is kept as far as the content still reaches, with kGap left free
            // past the last cell.
            result.origin.setX(std::max(0, std::min(oldOrigin.x(), right - pageWidth + kGap)));
        }
        if (result.vertical) {
            result.origin.setY(std::max(0, std::min(oldOrigin.y(), bottom - pageHeight + kGap)));
        }
    }
    if (result.horizontal) result.maximum.setX(std::max(0, right + kGap - pageWidth + 1));
    if (result.vertical) result.maximum.setY(std::max(0, bottom + kGap - pageHeight + 1));
    return result;
}

std::optional<int> ScrollPositionFor(ScrollCode code, int position, int last, int page,
                                     int amount) {
    switch (code) {
        case ScrollCode::LineBack:
            return Clamped(position - kScrollStep, last);
        case ScrollCode::LineForward:
            return Clamped(position + kScrollStep, last);
        case ScrollCode::PageBack:
            return Clamped(position - page, last);
        case ScrollCode::PageForward:
            return Clamped(position + page, last);
        case ScrollCode::ThumbPosition:
        case ScrollCode::ThumbTrack:
            // Here `amount` is the position itself; for BackBy and ForwardBy it is a distance.
            return Clamped(amount, last);
        case ScrollCode::ToStart:
            return 0;
        case ScrollCode::ToEnd:
            return Clamped(last, last);
        case ScrollCode::BackBy:
            return Clamped(position - amount, last);
        case ScrollCode::ForwardBy:
            return Clamped(position + amount, last);
    }
    return std::nullopt;
}

WheelScroll WheelScrollFor(int delta) {
    // A delta of -120 becomes ForwardBy 120, and 0 becomes a step of no length.
    return {delta < 0 ? ScrollCode::ForwardBy : ScrollCode::BackBy, std::abs(delta)};
}

std::vector<QPoint> PlaceNewCells(std::span<const QSize> extents, std::optional<int> placedBottom,
                                  int width) {
    std::vector<QPoint> anchors(extents.size());
    if (extents.empty()) return anchors;
    // New cells start one gap below those already placed, or at the usual top when there are none.
    const int top = placedBottom ? *placedBottom + kGap : kGap;
    const int bottom = FlowPass(extents, top, width, anchors).bottom;
    if (bottom > kTallestContent) {
        const double widened = static_cast<double>(width) / (kWidenedHeight - top) * bottom;
        // The width grows so that the new rows would fit between `top` and kWidenedHeight. When
        // `top` is already there no height is left to divide by, so the width is set to
        // kWidenedHeight, which is also its limit otherwise.
        const int second = top >= kWidenedHeight
                               ? kWidenedHeight
                               : static_cast<int>(std::min<double>(widened, kWidenedHeight));
        FlowPass(extents, top, second, anchors);
    }
    return anchors;
}

bool ComesAfter(QPoint later, QPoint earlier) {
    // Cells whose tops differ by less than kRowTolerance count as one row, where x decides; a
    // clearly lower cell comes later whatever its x.
    if (later.y() > earlier.y() + kRowTolerance) return true;
    return later.y() > earlier.y() - kRowTolerance && later.x() > earlier.x();
}

std::vector<int> VisualOrder(std::span<const QPoint> anchors) {
    return StableOrder(anchors.size(),
                       [&](int a, int b) { return ComesAfter(anchors[b], anchors[a]); });
}

std::vector<int> OrderOfKeys(std::span<const ObjectKey> present,
                             std::span<const ObjectKey> sorted) {
    // A key missing from `sorted` gets a rank past all the others, so such cells go to the end in
    // their present order. With A, B, C present and C, A sorted, the ranks are 1, 2, 0 and the
    // result is 2, 0, 1.
    const std::size_t unnamed = sorted.size();
    std::vector<std::size_t> rank(present.size(), unnamed);
    for (std::size_t i = 0; i < present.size(); ++i) {
        const auto found = std::find(sorted.begin(), sorted.end(), present[i]);
        if (found != sorted.end()) rank[i] = static_cast<std::size_t>(found - sorted.begin());
    }
    return StableOrder(present.size(), [&](int a, int b) { return rank[a] < rank[b]; });
}

std::vector<int> OrderOfTexts(std::span<const std::string> texts) {
    // Texts are compared byte by byte, not by language rules: "Z" comes before "a", and "10"
    // before "9".
    return StableOrder(texts.size(), [&](int a, int b) { return texts[a] < texts[b]; });
}

std::vector<int> OrderOfNumbers(std::span<const std::int32_t> numbers) {
    // The numbers 30, 10, 20 give 1, 2, 0.
    return StableOrder(numbers.size(), [&](int a, int b) { return numbers[a] < numbers[b]; });
}

}  // namespace pane_layout
