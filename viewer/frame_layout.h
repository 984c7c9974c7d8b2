// Where the viewer container puts its three frames, and where its splitter
// bars may be dragged: plain functions of the container's size, its frame
// mode, the bar positions (per-mille of the size) and the line height of the
// registration-data frame.
#pragma once

#include <optional>

namespace viewer {

// Frame modes of the container.
inline constexpr int kFrameModeImage = 1;
inline constexpr int kFrameModeText = 2;
inline constexpr int kFrameModeInfo = 3;
inline constexpr int kFrameModeTile = 4;

// Frame numbers of the active frame.
inline constexpr int kActiveImage = 1;
inline constexpr int kActiveInfo = 2;
inline constexpr int kActiveText = 3;

struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The bars of the tile mode, in per-mille of the container's width (x) and
// height (y).
struct BarPositions {
    int x = 500;
    int y = 500;

    friend bool operator==(const BarPositions&, const BarPositions&) = default;
};

// The places of the frames the mode shows (the others keep theirs) and the
// bar positions after the clamps of the tile mode.
struct FrameLayout {
    std::optional<FrameRect> image;
    std::optional<FrameRect> text;
    std::optional<FrameRect> info;
    BarPositions bars;
};

// The layout of a container of `width` x `height`. The tile mode of a
// zero-sized container has none: the frames stay where they are. No frame
// gets a negative width or height, however small the container.
std::optional<FrameLayout> LayoutFrames(int width, int height, int mode, BarPositions bars,
                                        int lineHeight);

// The vertical bar's pixel position `x` kept 188 pixels off the left edge,
// then off the right edge (the left wins in a narrow container).
int ClampBarX(int width, int x);
// The horizontal bar's pixel position `y` kept 100 pixels below the top, then
// six lines of the registration-data frame above the bottom.
int ClampBarY(int height, int lineHeight, int y);
// A bar's pixel position `position` in a container side of `size` as
// per-mille, truncated.
int PerMille(int position, int size);
// The pixel position of a bar at `perMille` of `size`.
int BarPixel(int size, int perMille);

enum class DragZone { None, Crossing, Vertical, Horizontal };

// The drag that a button press at (x, y) starts in the tile mode.
DragZone DragZoneAt(int width, int height, BarPositions bars, int x, int y);

// The rectangles drawn while a bar is dragged: for the vertical bar at `x`,
// for the horizontal bar at `y` (right of the vertical bar at its stored
// position `barX`), and the crossing's second piece right of `x`.
FrameRect VerticalTracker(int height, int x);
FrameRect HorizontalTracker(int width, int barX, int y);
FrameRect CrossingTracker(int width, int x, int y);

}  // namespace viewer
