// A drawing surface on an imaging control's image (its "device context"):
// DIB rows put into it change the image in place. Valid while the control
// lives; the control's ReleaseBitmapDC ends the drawing.
#pragma once

#include <cstdint>
#include <span>

namespace imaging {

class ImagingControl;

class BitmapDC {
public:
    explicit BitmapDC(ImagingControl& control) : control_(&control) {}

    // Draws the packed DIB with its top-left corner at (x, y) of the image,
    // clipped to the image; colours go to the nearest palette entry of an
    // image with a palette. False for a damaged DIB or when there is no image.
    bool SetDIBitsToDevice(int x, int y, std::span<const std::uint8_t> dib);

private:
    ImagingControl* control_;
};

}  // namespace imaging
