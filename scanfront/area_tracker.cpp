/*
 * One rectangle inside fixed bounds is reshaped by a press, drag and release cycle. Press stores
 * which part was hit, and that stored hit, not a new test, decides in Move which edges follow the
 * pointer until Release. Edges may cross while dragging, so `rect_` can be inverted for a time;
 * Rect gives an ordered copy and Release orders the stored one. Attach has to come first, since
 * hit tests, drags and SetRect all work against the bounds it sets.
 */
#include "scanfront/area_tracker.h"

#include <algorithm>
#include <cstdlib>

namespace scanfront {
namespace {

constexpr int kNear = 5;

bool Near(int a, int b) {
    return std::abs(a - b) < kNear;
}

PreviewRect Normalized(PreviewRect rect) {
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    return rect;
}

bool Contains(const PreviewRect& rect, TrackerPoint point) {
    // The right and bottom edges are exclusive: in bounds from 0 to 100, a press at x = 100 is
    // outside.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// Shifts `offset` so that the span [low + offset, high + offset] stays
// within [min, max] where it fits.
int KeptInside(int low, int high, int offset, int min, int max) {
    // Example: the span 10 to 30 with offset 80 in a range of 0 to 100 would end at 110, so the
    // offset becomes 70. The upper limit is applied last and wins when the span is wider than the
    // range.
    if (low + offset < min) offset = min - low;
    if (high + offset > max) offset = max - high;
    return offset;
}

}  // namespace

void CAreaTracker::Attach(const PreviewRect& bounds, std::optional<PreviewRect> saved) {
    bounds_ = bounds;
    rect_ = saved.value_or(PreviewRect{bounds.left + kTrackerInset, bounds.right - kTrackerInset,
                                       bounds.top + kTrackerInset, bounds.bottom - kTrackerInset});
    dragging_ = false;
}

TrackerHit CAreaTracker::HitTest(TrackerPoint p) const {
    if (!Contains(bounds_, p)) return kHitOutside;
    const PreviewRect& r = rect_;
    const bool left = Near(p.x, r.left);
    const bool right = Near(p.x, r.right);
    const bool top = Near(p.y, r.top);
    const bool bottom = Near(p.y, r.bottom);
    const bool across = r.left < p.x && p.x < r.right;
    const bool down = r.top < p.y && p.y < r.bottom;
    // Corners come before edges, because a point near a corner may also meet an edge test. In a
    // rectangle narrower than the near distance, left wins over right and top over bottom.
    if (left && top) return kHitTopLeft;
    if (left && bottom) return kHitBottomLeft;
    if (right && top) return kHitTopRight;
    if (right && bottom) return kHitBottomRight;
    // An edge counts only along the rectangle's own span; a point in line with the left edge but
    // far above the top is elsewhere.
    if (left && down) return kHitLeft;
    if (right && down) return kHitRight;
    if (top && across) return kHitTop;
    if (bottom && across) return kHitBottom;
    if (across && down) return kHitInside;
    return kHitElsewhere;
}

TrackerCursor CAreaTracker::CursorFor(TrackerHit hit) {
    switch (hit) {
        case kHitElsewhere:
            return TrackerCursor::Cross;
        case kHitTopLeft:
        case kHitBottomRight:
            return TrackerCursor::SizeNwSe;
        case kHitBottomLeft:
        case kHitTopRight:
            return TrackerCursor::SizeNeSw;
        case kHitLeft:
        case kHitRight:
            return TrackerCursor::SizeWe;
        case kHitTop:
        case kHitBottom:
            return TrackerCursor::SizeNs;
        case kHitInside:
            return TrackerCursor::SizeAll;
        case kHitOutside:
            break;
    }
    return TrackerCursor::Arrow;
}

void CAreaTracker::Press(TrackerPoint point) {
    if (!tracking_) return;
    hit_ = HitTest(point);
    dragging_ = hit_ != kHitOutside;
    // Both corners start at the pressed point; Move then treats this hit like the bottom-right
    // corner, leaving left and top as the anchor.
    if (hit_ == kHitElsewhere) rect_ = {point.x, point.x, point.y, point.y};
    last_ = point;
}

void CAreaTracker::Drag(TrackerPoint point) {
    if (!tracking_ || !dragging_) return;
    // Unlike the hit test, the clamp includes the right and bottom bounds, so a drag can stretch
    // the rectangle to the full width and height.
    point.x = std::clamp(point.x, bounds_.left, bounds_.right);
    point.y = std::clamp(point.y, bounds_.top, bounds_.bottom);
    Move(point);
    last_ = point;
}

void CAreaTracker::Move(TrackerPoint p) {
    PreviewRect& r = rect_;
    switch (hit_) {
        case kHitElsewhere:
        case kHitBottomRight:
            r.right = p.x;
            r.bottom = p.y;
            break;
        case kHitBottom:
            r.bottom = p.y;
            break;
        case kHitTopLeft:
            r.top = p.y;
            r.left = p.x;
            break;
        case kHitLeft:
            r.left = p.x;
            break;
        case kHitBottomLeft:
            r.bottom = p.y;
            r.left = p.x;
            break;
        case kHitTopRight:
            r.right = p.x;
            r.top = p.y;
            break;
        case kHitTop:
            r.top = p.y;
            break;
        case kHitRight:
            r.right = p.x;
            break;
        case kHitInside: {
            // The ordered copy serves only to find the limits; the offsets go to the stored edges,
            // all by the same amount, so the size is kept.
            const PreviewRect n = Normalized(r);
            // The step is measured from the previous clamped point, so `last_` may be updated only
            // after Move has run.
            const int dx = KeptInside(n.left, n.right, p.x - last_.x, bounds_.left, bounds_.right);
            const int dy = KeptInside(n.top, n.bottom, p.y - last_.y, bounds_.top, bounds_.bottom);
            r = {r.left + dx, r.right + dx, r.top + dy, r.bottom + dy};
            break;
        }
        case kHitOutside:
            break;
    }
}

TrackerCursor CAreaTracker::Hover(TrackerPoint point) {
    if (!tracking_) return TrackerCursor::Arrow;
    return CursorFor(HitTest(point));
}

void CAreaTracker::Release() {
    if (!tracking_ || !dragging_) return;
    dragging_ = false;
    // A click without a drag ends here. A rectangle 30 wide and 0 high is kept, as only one of its
    // sizes is zero.
    if (rect_.width() == 0 && rect_.height() == 0) rect_ = {};
    rect_ = Normalized(rect_);
}

PreviewRect CAreaTracker::Rect() const {
    return Normalized(rect_);
}

void CAreaTracker::SetRect(const PreviewRect& rect) {
    const PreviewRect n = Normalized(rect);
    // Each edge is clamped by itself, so the rectangle shrinks instead of shifting: with bounds 0
    // to 100, a span of 80 to 120 becomes 80 to 100.
    rect_ = {std::clamp(n.left, bounds_.left, bounds_.right),
             std::clamp(n.right, bounds_.left, bounds_.right),
             std::clamp(n.top, bounds_.top, bounds_.bottom),
             std::clamp(n.bottom, bounds_.top, bounds_.bottom)};
}

}  // namespace scanfront
