/*
 * Turns zoom steps into per-mille factors and derives sizes, placement and scroll positions from
 * them without keeping state. A step goes through ZoomPerMille, its factor through Scaled, and the
 * scaled size to PlaceDisplay. To zoom about a point, ZoomAnchor needs the old factor and
 * ScrollKeeping the new one.
 */
#include "viewer/zoom_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace viewer {
namespace {

constexpr std::array<int, 16> kPerMille = {63,  100,  125,  200,  250,  333,  500,  666,
                                           800, 1000, 1500, 2000, 3000, 4000, 6000, 8000};
constexpr int kWheelStep = 30;
constexpr int kSmallestSide = 32;
constexpr int kLargestSide = 32768;

// The fit along one side: `along` is the side fitted, `across` the other.
int FitStep(int clientAlong, int clientAcross, int imageAlong, int imageAcross, int scrollBar) {
    int step = kFullSizeStep;
    // An image 1600 wide in a client 800 wide stops at step 9 (500 per mille, exactly 800).
    while (step > kSmallestZoomStep && Scaled(imageAlong, ZoomPerMille(step)) > clientAlong)
        --step;
    if (step == kSmallestZoomStep) return step;
    // If that image also overflows across, a 16-pixel bar leaves 784, so the step drops once, to
    // 8.
    if (Scaled(imageAcross, ZoomPerMille(step)) > clientAcross &&
        Scaled(imageAlong, ZoomPerMille(step)) > clientAlong - scrollBar)
        --step;
    return step;
}

struct Span {
    int start;
    int length;
};

// One side of the placement: `overflowAcross` tells that the other side
// shows a scroll bar, `fitsAcross` that the other side is smaller than its
// client.
Span PlaceSide(int client, int scaled, int scrollBar, bool overflowAcross, bool fitsAcross) {
    // Client 1000, scaled 600, bar 16: start 200, length 600, or 192 and 616 when the other side
    // overflows.
    if (scaled + scrollBar < client) {
        Span span{(client - scaled) / 2, scaled};
        if (overflowAcross) {
            span.start -= scrollBar / 2;
            span.length += scrollBar;
        }
        return span;
    }
    // Here less than a bar's width is spare, so centring needs the other side to fit strictly. One
    // pixel over the client still passes and starts at 0, as -1 / 2 truncates.
    if (scaled - 1 <= client && fitsAcross) return {(client - scaled) / 2, scaled};
    return {0, client};
}

}  // namespace

int ZoomPerMille(int step) {
    if (step < kSmallestZoomStep || step > kLargestZoomStep) return 0;
    return kPerMille[static_cast<std::size_t>(step - kSmallestZoomStep)];
}

int Scaled(int length, int perMille) {
    // The product is 64-bit because 300000 pixels at 8000 would overflow an int.
    return static_cast<int>(std::int64_t{length} * perMille / 1000);
}

int FitWidthStep(QSize client, QSize image, int scrollBar) {
    return FitStep(client.width(), client.height(), image.width(), image.height(), scrollBar);
}

int FitHeightStep(QSize client, QSize image, int scrollBar) {
    return FitStep(client.height(), client.width(), image.height(), image.width(), scrollBar);
}

QRect PlaceDisplay(QSize client, QSize scaled, int scrollBar) {
    const Span x = PlaceSide(client.width(), scaled.width(), scrollBar,
                             client.height() < scaled.height(), client.height() > scaled.height());
    const Span y = PlaceSide(client.height(), scaled.height(), scrollBar,
                             client.width() < scaled.width(), client.width() > scaled.width());
    return QRect(x.start, y.start, x.length, y.length);
}

bool ZoomStepTaken(int current, int next, QSize image) {
    const int perMille = ZoomPerMille(next);
    const int width = Scaled(image.width(), perMille);
    const int height = Scaled(image.height(), perMille);
    const bool toFullSize = next == kFullSizeStep;
    // Each limit binds only against its own direction, so an image already past one can still be
    // zoomed back. An equal step must meet both.
    const bool bigEnough = (width > kSmallestSide && height > kSmallestSide) || next > current;
    const bool smallEnough = (width < kLargestSide && height < kLargestSide) || next < current;
    return (bigEnough || toFullSize) && (smallEnough || toFullSize);
}

// `perMille` must not be 0, which ZoomPerMille returns for steps outside the table. Point 100 with
// scroll 300 at 500 gives 800; ScrollKeeping at 1000 then gives 700.
QPoint ZoomAnchor(QPoint at, QPoint scroll, int perMille) {
    return QPoint(static_cast<int>(std::int64_t{at.x() + scroll.x()} * 1000 / perMille),
                  static_cast<int>(std::int64_t{at.y() + scroll.y()} * 1000 / perMille));
}

QPoint ScrollKeeping(QPoint anchor, QPoint at, int perMille) {
    return QPoint(Scaled(anchor.x(), perMille) - at.x(), Scaled(anchor.y(), perMille) - at.y());
}

// Bounds are strict: 400 dpi gives 800, so 666 is shown grey and 800 is not.
int GrayThreshold(int dpi) {
    if (dpi > 1000) return 250;
    if (dpi > 800) return 333;
    if (dpi > 600) return 500;
    if (dpi > 400) return 666;
    if (dpi > 200) return 800;
    return 1000;
}

bool ShownGray(int perMille, int threshold, bool grayScaling) {
    return grayScaling && perMille < threshold;
}

int WheelTop(int top, int delta, int displayHeight, int clientHeight) {
    int next = delta > 0 ? top + kWheelStep : top - kWheelStep;
    // Display 1000, client 600: from -390 down gives -420, pulled back to -400. A display shorter
    // than the client gets a positive value here, which the final min turns into 0.
    if (next < 0 && next + displayHeight < clientHeight) next = clientHeight - displayHeight;
    return std::min(next, 0);
}

}  // namespace viewer
