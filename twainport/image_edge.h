// The document rectangle of a prescan: where the page lies on the scanner's
// dark lid, found from the counts of black pixels per column and row. The
// behaviour of the export MakeImageEdge.
#pragma once

#include <cstdint>

#include "twainport/twain_connection.h"

namespace twainport {

// Margins of this many pixels at each side are not looked at.
inline constexpr int kEdgeMargin = 10;

// 1 with the rectangle in pixels (rows counted from the top of the image),
// widened by 9 pixels at each side; 0 when none is found or the DIB is not
// a 1-bit or 8-bit image.
int MakeImageEdge(void* dib, LayoutRect* out);

}  // namespace twainport
