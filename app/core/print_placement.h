// Where and how large an image page is printed: at its physical size (its
// pixels at its own resolution, in printer pixels), turned a quarter when it
// does not fit the paper across and turning is on, and placed at the user's
// margins measured from the paper's edge.
#pragma once

#include <QPoint>
#include <QSize>

struct PrintPlacementFacts {
    QSize imagePixels;
    QSize imageDpi;      // a side of 0 or less: printed pixel for pixel
    QSize printerDpi;    // horizontal and vertical
    QSize paper;         // the whole sheet, in printer pixels
    QPoint offset;       // the printable area's corner on the sheet, in printer pixels
    int marginXMm = 0;   // "KankyoPrintSpaceX"
    int marginYMm = 0;   // "KankyoPrintSpaceY"
    bool rotate = true;  // "KankyoPrintRotate" is 1
};

struct PrintPlacement {
    // The image's top left corner in the printable area's pixels.
    QPoint position;
    // The printed size, turned when `turned` is set.
    QSize size;
    // The image is to be turned a quarter before it is drawn.
    bool turned = false;

    friend bool operator==(const PrintPlacement&, const PrintPlacement&) = default;
};

PrintPlacement PlaceOnPaper(const PrintPlacementFacts& facts);
