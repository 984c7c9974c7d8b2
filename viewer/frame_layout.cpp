/*
 * Computes frame rectangles, bar positions and drag zones from plain numbers, keeping no state.
 * Bars are stored in per-mille and turned into pixels for each call. LayoutFrames may move them in
 * tile mode, and the caller gets the adjusted positions back in the result.
 */
#include "viewer/frame_layout.h"

#include <algorithm>
#include <cstdint>

namespace viewer {

namespace {

constexpr int kMargin = 8;
constexpr int kBarHalf = 4;
constexpr int kMinLeft = 188;
constexpr int kMinTop = 100;

// A frame at (x, y) of the given size, each side clamped at 0.
FrameRect Sized(int x, int y, int width, int height) {
    return {x, y, std::max(width, 0), std::max(height, 0)};
}

// The image takes the left side, with the text above the info frame on the right, and 4 pixels
// stay free on each side of a bar. For 1000 x 800, bars at 500 and line height 16, the image is
// (8, 8, 488, 784), the text (504, 8, 488, 388) and the info (504, 404, 488, 388).
FrameLayout TileLayout(int width, int height, BarPositions bars, int lineHeight) {
    FrameLayout layout;
    int x = BarPixel(width, bars.x);
    // Per-mille is recomputed only when the clamp moved the bar. Truncation would otherwise shift
    // it on each layout: at width 999, 500 gives pixel 499, which converts back to 499.
    if (const int clamped = ClampBarX(width, x); clamped != x) {
        x = clamped;
        bars.x = PerMille(x, width);
    }
    int y = BarPixel(height, bars.y);
    if (const int clamped = ClampBarY(height, lineHeight, y); clamped != y) {
        y = clamped;
        bars.y = PerMille(y, height);
    }
    layout.info = Sized(x + 4, y + 4, width - x - 12, height - y - 12);
    layout.text = Sized(x + 4, kMargin, width - x - 12, y - 12);
    layout.image = Sized(kMargin, kMargin, x - 12, height - 2 * kMargin);
    layout.bars = bars;
    return layout;
}

// Both ends are excluded, so a bar at 500 is caught from 497 to 503.
bool Near(int position, int bar) {
    return bar - kBarHalf < position && position < bar + kBarHalf;
}

}  // namespace

int BarPixel(int size, int perMille) {
    // Multiplies first, since dividing first would give 0 for any side below 1000 pixels; 64 bits
    // keep the product from overflowing.
    return static_cast<int>(std::int64_t{size} * perMille / 1000);
}

int PerMille(int position, int size) {
    return size == 0 ? 0 : static_cast<int>(std::int64_t{position} * 1000 / size);
}

int ClampBarX(int width, int x) {
    if (x < kMinLeft) return kMinLeft;
    if (x > width - kMinLeft) return width - kMinLeft;
    return x;
}

int ClampBarY(int height, int lineHeight, int y) {
    // With a line height of 16 this keeps 108 pixels, so the lowest bar position in a height of
    // 800 is 692.
    const int lowest = height - 6 * (lineHeight + 2);
    if (y < kMinTop) return kMinTop;
    if (y > lowest) return lowest;
    return y;
}

std::optional<FrameLayout> LayoutFrames(int width, int height, int mode, BarPositions bars,
                                        int lineHeight) {
    const FrameRect whole = Sized(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin);
    FrameLayout layout;
    layout.bars = bars;
    switch (mode) {
        case kFrameModeImage:
            layout.image = whole;
            return layout;
        case kFrameModeText:
            layout.text = whole;
            return layout;
        case kFrameModeInfo:
            layout.info = whole;
            return layout;
        case kFrameModeTile:
            // With a zero size the clamp would move the bar and PerMille would return 0, losing
            // the stored position.
            if (width == 0 || height == 0) return std::nullopt;
            return TileLayout(width, height, bars, lineHeight);
        default:
            return std::nullopt;
    }
}

// The crossing is tested first because the vertical test would also match there. The horizontal
// bar exists only right of the vertical one. No clamp is applied here, so pass the bars that
// LayoutFrames returned.
DragZone DragZoneAt(int width, int height, BarPositions bars, int x, int y) {
    const int barX = BarPixel(width, bars.x);
    const int barY = BarPixel(height, bars.y);
    if (Near(x, barX) && Near(y, barY)) return DragZone::Crossing;
    if (Near(x, barX) && kMargin < y && y < height - kMargin) return DragZone::Vertical;
    if (barX + kBarHalf < x && x < width - kMargin && Near(y, barY)) return DragZone::Horizontal;
    return DragZone::None;
}

FrameRect VerticalTracker(int height, int x) {
    return Sized(x - 3, 9, 6, height - 18);
}

// For width 1000 and barX 500 it runs from 505 to 991, 9 pixels short of the right edge.
FrameRect HorizontalTracker(int width, int barX, int y) {
    return Sized(barX + 5, y - 3, width - 9 - (barX + 5), 6);
}

// Starts at x + 3, where the vertical tracker ends, so the two pieces meet without overlapping.
FrameRect CrossingTracker(int width, int x, int y) {
    return Sized(x + 3, y - 3, width - 9 - (x + 3), 6);
}

}  // namespace viewer
