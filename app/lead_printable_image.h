// The image of an imaging control as the main frame's print routine prints
// it: copied to the print device in bands of 128 rows (a printer driver takes
// a page image piece by piece), or, when that fails, drawn by the control's
// own rendering.
#pragma once

#include "app/printable_image.h"

class CLead;

class LeadPrintableImage final : public PrintableImage {
public:
    explicit LeadPrintableImage(const CLead& lead) : lead_(lead) {}

    QSize PixelSize() const override;
    bool DrawInto(QPainter& painter, const QRect& target) const override;

private:
    const CLead& lead_;
};
