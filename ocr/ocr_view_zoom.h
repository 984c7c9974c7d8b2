// The sizes the OCR dialog gives its page view: the display scale at which a
// page fits the view's width, and the view's size for a page at a scale,
// within the area the dialog keeps for it.
#pragma once

namespace ocr {

// The steps of the size list: 原寸, 1/2, 1/4, 1/8 and 1/16.
inline constexpr int kOcrZoomSteps = 5;

// 1, 2, 4, 8 or 16 for the steps 0 to 4.
int OcrZoomDivisor(int zoom);

// The first step at which a page `imageWidth` pixels wide is at most
// `fitWidth` (halving the width each step), else the last step.
int ChooseOcrZoom(int imageWidth, int fitWidth);

struct OcrViewFit {
    int imageWidth = 0;
    int imageHeight = 0;
    int zoom = 0;
    int areaWidth = 0;  // the area the view may take
    int areaHeight = 0;
    int scrollBarWidth = 0;   // of a vertical scroll bar
    int scrollBarHeight = 0;  // of a horizontal scroll bar
    int frame = 0;            // the view's frame on each side
};

struct OcrViewSize {
    int width = 0;
    int height = 0;

    bool operator==(const OcrViewSize&) const = default;
};

// The page at its step, framed; clipped to the area's height with room for a
// vertical scroll bar, then to its width with room for a horizontal one,
// never beyond the area.
OcrViewSize FitOcrView(const OcrViewFit& fit);

}  // namespace ocr
