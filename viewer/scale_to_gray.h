// The grey reduction of a 1-bit page: every pixel of the smaller 8-bit
// result counts how much of its block of source pixels is inked (0 none, up
// to 254 or 255 for a full block). The image frame shows 1-bit pages below
// 100 % through it. Pure computation on picture records of the image library.
#pragma once

#include <cstdint>

#include "platform/kvtimgio/kvtimgio.h"

enum class ScaleToGrayResult : std::uint16_t {
    kDone = 1,
    // No source, no rows, an empty size, rows shorter than the width needs,
    // not 1 bit per pixel, a ratio not strictly between 0 and 1, or a result
    // that would have no pixels. The target is untouched.
    kRefused = 65404,
    // The target's rows could not be had; the target holds no rows.
    kNoMemory = 65425,
};

// Reduces `source` (1 bit, a set bit inked, the leftmost pixel in the most
// significant bit) by `ratio` into `target`, which is given rows of its own
// (width rounded up to 4 bytes per row, row 0 made from the first rows in
// memory) and the source's resolution. The ratios 0.5, 0.333, 0.25, 0.2,
// 0.125, 0.1 and 0.063 sum blocks of 2 to 16 pixels a side, 0.666 sums
// overlapping pairs out of every three pixels; any other ratio averages an
// N x N block at each sample position (N = 1 / ratio, rounded).
ScaleToGrayResult ScaleToGray(const CPictInfo* source, CPictInfo* target, double ratio);
