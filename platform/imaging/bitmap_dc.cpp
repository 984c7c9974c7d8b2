/*
 * Forwards drawing to the control's PutDib and turns its status into a bool.
 */
#include "platform/imaging/bitmap_dc.h"

#include "platform/imaging/imaging_control.h"

namespace imaging {

bool BitmapDC::SetDIBitsToDevice(int x, int y, std::span<const std::uint8_t> dib) {
    return control_->PutDib(x, y, dib) == kStatusOk;
}

}  // namespace imaging
