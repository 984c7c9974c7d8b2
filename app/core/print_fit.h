// The size at which an image is printed into a requested rectangle.
#pragma once

#include <QSize>

// The image's own pixel size when it lies within 5 % of the requested size
// both ways (ratios strictly between 0.95 and 1.05), so that it prints pixel
// for pixel; otherwise the requested size. A requested side of 0 counts as
// matching.
QSize PrintedImageSize(QSize imagePixels, QSize requested);
