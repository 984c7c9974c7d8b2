// The picture record's storage and its conversion to and from the imaging
// control's images, for the library's exported functions.
#pragma once

#include <optional>

#include "platform/imaging/image.h"
#include "platform/kvtimgio/kvtimgio.h"

namespace kvtimgio {

// True when the record describes an image whose rows it can be read from.
bool ValidRecord(const CPictInfo* pict);

// The record's rows as an image in memory order (image row 0 = the first row
// in memory): with its colour table, or with the library's conventions (a
// set bit black, level 0 white) when it has none.
std::optional<imaging::Image> ImageOf(const CPictInfo& pict);

// Puts an image made by ImageOf(like) (same depth, palette and conventions)
// into `out`, which then owns its rows and a copy of like's colour table.
bool RecordLike(const imaging::Image& image, const CPictInfo& like, CPictInfo* out);

// Puts a file's image into `out` in the library's conventions, rows bottom-up.
bool RecordFromFileImage(const imaging::Image& image, CPictInfo* out);

// Puts a decoded DIB's image into `out` as it is: indexes with the DIB's
// `colourCount` colours, rows bottom-up.
bool RecordOfDib(const imaging::Image& image, int colourCount, int dpi, CPictInfo* out);

// The image of a record whose rows are bottom-up (from a file or a DIB).
std::optional<imaging::Image> FileImageOf(const CPictInfo& pict);

// Storage owned by a record.
bool AllocateRows(CPictInfo* pict, int width, int height, int bits);
bool CopyColourTable(const CPictInfo& from, CPictInfo* to);
void FreeOwned(CPictInfo* pict);

}  // namespace kvtimgio
