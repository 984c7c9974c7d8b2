// The image frame's rules of zoom and placement, as plain functions: the zoom
// table, fitting a page to the window, where the displaying control goes in
// the frame, which zoom steps are taken, the scroll that keeps a point of
// the image under the cursor, the grey display of 1-bit pages and the
// wheel. All scaling is integer arithmetic, truncated: image coordinate x
// zoom / 1000, window coordinate x 1000 / zoom.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace viewer {

inline constexpr int kSmallestZoomStep = 3;
inline constexpr int kLargestZoomStep = 18;
inline constexpr int kFullSizeStep = 12;  // 100 per cent

// Zoom of a step (3 to 18) in per-mille; 0 for any other step.
int ZoomPerMille(int step);

// `length` pixels of the image at `perMille`.
int Scaled(int length, int perMille);

// The largest step from 12 down to 4 at which the image's width fits the
// client width; 3 when none does. When the image is then taller than the
// client, the width left beside a vertical scroll bar (`scrollBar` pixels)
// must hold it, else the step is one lower. Never above 100 per cent.
int FitWidthStep(QSize client, QSize image, int scrollBar);
// The same with width and height exchanged.
int FitHeightStep(QSize client, QSize image, int scrollBar);

// Where the displaying control lies in a client area for an image shown at
// `scaled` size: centred where it fits, the whole side where it does not,
// and one scroll bar wider (or taller) where the other side overflows.
QRect PlaceDisplay(QSize client, QSize scaled, int scrollBar);

// Whether a zoom from `current` to `next` is taken for an image of `image`
// pixels: no side may become 32 pixels or less when shrinking, nor 32768
// or more when growing; a step to 100 per cent is always taken.
bool ZoomStepTaken(int current, int next, QSize image);

// The image point under window point `at` of a display scrolled by
// `scroll` at `perMille`.
QPoint ZoomAnchor(QPoint at, QPoint scroll, int perMille);
// The scroll that puts image point `anchor` at `perMille` under window
// point `at`.
QPoint ScrollKeeping(QPoint anchor, QPoint at, int perMille);

// The per-mille zoom below which a 1-bit page of horizontal resolution
// `dpi` is shown as a grey reduction.
int GrayThreshold(int dpi);
// Whether a 1-bit page is shown grey at `perMille`.
bool ShownGray(int perMille, int threshold, bool grayScaling);

// The new top of the display after one wheel step (`delta` > 0 up): 30
// pixels, never leaving the image's bottom above the client's nor its top
// below the client's top.
int WheelTop(int top, int delta, int displayHeight, int clientHeight);

}  // namespace viewer
