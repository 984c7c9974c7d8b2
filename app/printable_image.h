// An image that the main frame's print routine can print: the imaging
// control's image, drawn into a rectangle of a print device.
#pragma once

#include <QRect>
#include <QSize>

class QPainter;

class PrintableImage {
public:
    virtual ~PrintableImage() = default;
    virtual QSize PixelSize() const = 0;
    // Draws the whole image into `target`; false when it could not.
    virtual bool DrawInto(QPainter& painter, const QRect& target) const = 0;
};
