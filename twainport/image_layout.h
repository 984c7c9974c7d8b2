// The image layout of the open source in 0.1 mm: the frame set before a
// scan, and the physical size of what the source can scan.
#pragma once

#include <cstdint>

#include "twainport/twain_connection.h"

namespace twainport {

// Sets the frame in the units the source takes (in pixels by its current
// resolutions); the behaviour of the export SetTwainLayout. On success the
// connection remembers the rectangle and the answer is 1; on failure the
// remembered rectangle is emptied and the answer is 0.
int SetTwainLayout(TwainConnection& connection, const LayoutRect& rect);

struct PhysicalSize {
    // 1 when the size is known in 0.1 mm; 0 otherwise (in pixels the raw
    // values come with it, without units none).
    int result = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The source's physical width and height (its default frame where that
// agrees with them); an area much taller than wide is taken from the
// current test state's maximum area when that has one.
PhysicalSize MeasurePhysicalSize(TwainConnection& connection);

}  // namespace twainport
