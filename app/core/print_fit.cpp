/*
 * Compares the image with the requested size side by side; 960 against 1000 gives 0.96 and passes,
 * but one failing side decides for the requested size.
 */
#include "app/core/print_fit.h"

namespace {

double Ratio(int image, int requested) {
    return requested == 0 ? 1.0 : static_cast<double>(image) / requested;
}

bool NearlyOne(double ratio) {
    return ratio > 0.95 && ratio < 1.05;
}

}  // namespace

QSize PrintedImageSize(QSize imagePixels, QSize requested) {
    if (NearlyOne(Ratio(imagePixels.width(), requested.width())) &&
        NearlyOne(Ratio(imagePixels.height(), requested.height()))) {
        return imagePixels;
    }
    return requested;
}
