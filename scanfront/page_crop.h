// The cut of a part out of a scanned page (a packed DIB in a global block):
// the rectangle of a requested area within the whole scan area, and a new
// page holding only that part. The page given is never changed.
#pragma once

#include "platform/kvtimgio/kvtimgio.h"
#include "twainport/twain_port.h"

namespace scanfront {

// The pixels of `requested` (0.1 mm) on a page of width x height pixels that
// shows `whole`. With `bottomUpRows` (the transfer flag that asks for them)
// the rows are the requested area's top and bottom scaled; else they are
// counted back from the page's last row.
KvtRect CropRectangle(const TwainPortRect& requested, const TwainPortRect& whole, int width,
                      int height, bool bottomUpRows);

// A new page block of the part of `page` inside `rect`; null when the page
// cannot be read or nothing of it is left.
void* CroppedPage(const void* page, const KvtRect& rect);

// The width and height of a page block's image; false when it has no
// readable header.
bool PageSize(const void* page, int& width, int& height);

}  // namespace scanfront
