/*
 * Works out the view's scale and size in whole pixels from the caller's measurements.
 */
#include "ocr/ocr_view_zoom.h"

#include <algorithm>

namespace ocr {

int OcrZoomDivisor(int zoom) {
    return 1 << std::clamp(zoom, 0, kOcrZoomSteps - 1);
}

int ChooseOcrZoom(int imageWidth, int fitWidth) {
    // A width of 2480 with 700 to fit gives 2480, 1240, then 620, so step 2.
    for (int zoom = 0; zoom < kOcrZoomSteps - 1; ++zoom) {
        if (imageWidth / OcrZoomDivisor(zoom) <= fitWidth) return zoom;
    }
    return kOcrZoomSteps - 1;
}

OcrViewSize FitOcrView(const OcrViewFit& fit) {
    const int divisor = OcrZoomDivisor(fit.zoom);
    OcrViewSize size{fit.imageWidth / divisor + 2 * fit.frame,
                     fit.imageHeight / divisor + 2 * fit.frame};
    if (size.height > fit.areaHeight) {
        size.height = fit.areaHeight;
        size.width = std::min(fit.areaWidth, size.width + fit.scrollBarWidth);
    }
    // The branch above already caps the width, so this one runs only when the height fitted.
    if (size.width > fit.areaWidth) {
        size.width = fit.areaWidth;
        size.height = std::min(fit.areaHeight, size.height + fit.scrollBarHeight);
    }
    return size;
}

}  // namespace ocr
