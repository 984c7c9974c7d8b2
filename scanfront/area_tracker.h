// The rubber-band scan area over the scanner dialog's preview, in preview
// pixels: where a point falls on it, the cursor each place asks for, and how
// a drag from there changes it. The overlay widget that shows it feeds it the
// mouse and draws its frame.
#pragma once

#include <optional>

#include "scanfront/scanner_settings.h"

namespace scanfront {

// Where a point falls: outside the bounds, elsewhere in them, near a corner
// or an edge of the rectangle ("near": strictly within 5 pixels), inside it.
enum TrackerHit : int {
    kHitOutside = 0,
    kHitElsewhere = 1,
    kHitTopLeft = 2,
    kHitBottomLeft = 3,
    kHitTopRight = 4,
    kHitBottomRight = 5,
    kHitLeft = 6,
    kHitRight = 7,
    kHitTop = 8,
    kHitBottom = 9,
    kHitInside = 10,
};

enum class TrackerCursor { Arrow, Cross, SizeNwSe, SizeNeSw, SizeWe, SizeNs, SizeAll };

struct TrackerPoint {
    int x = 0;
    int y = 0;
};

// The margin of the starting rectangle inside the bounds.
inline constexpr int kTrackerInset = 4;

class CAreaTracker {
public:
    // Sets the bounds (the preview's client rectangle) and the rectangle:
    // `saved` as it stands, else the bounds shrunk by kTrackerInset.
    void Attach(const PreviewRect& bounds, std::optional<PreviewRect> saved);

    TrackerHit HitTest(TrackerPoint point) const;
    static TrackerCursor CursorFor(TrackerHit hit);

    // The mouse: a press starts a drag (a new rectangle collapsed at the
    // point when it falls elsewhere in the bounds; nothing outside them); a
    // move with the button down drags; a move without it answers the cursor;
    // the release normalises the rectangle, emptying one without width and
    // height. Nothing happens while tracking is off.
    void Press(TrackerPoint point);
    void Drag(TrackerPoint point);
    TrackerCursor Hover(TrackerPoint point);
    void Release();

    // The rectangle normalised.
    PreviewRect Rect() const;
    // Normalises the rectangle and clips it to the bounds.
    void SetRect(const PreviewRect& rect);
    // The rectangle as it stands during a drag (its frame).
    const PreviewRect& frame() const { return rect_; }
    const PreviewRect& bounds() const { return bounds_; }

    void SetTracking(bool on) { tracking_ = on; }
    bool tracking() const { return tracking_; }

private:
    void Move(TrackerPoint point);

    PreviewRect bounds_;
    PreviewRect rect_;
    TrackerPoint last_;
    TrackerHit hit_ = kHitOutside;
    bool dragging_ = false;
    bool tracking_ = true;
};

}  // namespace scanfront
