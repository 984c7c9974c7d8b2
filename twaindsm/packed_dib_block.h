// A page read whole as a packed DIB in a movable block (platform/
// global_block.h) that the receiver frees: rows bottom-up, padded to 4
// bytes; black and white with a white, black table; grey with an ascending
// one; colour as B, G, R.
#pragma once

#include "twaindsm/page_reader.h"

namespace twaindsm {

// The block; null when memory is short or the page is too large for a DIB.
void* PackedDibBlock(const PageReader& page, double dpi);

}  // namespace twaindsm
