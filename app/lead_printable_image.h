// The image of an imaging control as the main frame's print routine prints
// it: copied to the print device in bands of 128 rows (a printer driver takes
// a page image piece by piece), or, when that fails, drawn by the control's
// own rendering.
#pragma once

#include "app/printable_image.h"

class CLead;

namespace imaging {
class ImagingControl;
}

class LeadPrintableImage final : public PrintableImage {
public:
    // The image of `lead`'s control; none while the control is not made.
    explicit LeadPrintableImage(const CLead& lead);
    explicit LeadPrintableImage(const imaging::ImagingControl& control) : control_(&control) {}

    QSize PixelSize() const override;
    bool DrawInto(QPainter& painter, const QRect& target) const override;

private:
    const imaging::ImagingControl* control_;
};
