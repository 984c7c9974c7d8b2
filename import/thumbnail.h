// Thumbnails of image pages: the size that shows a page's physical size (one
// thumbnail pixel per 0.08 inch, the longer side kept between 77 and 210
// pixels, each side at least 3), and the thumbnail record made from the page
// loaded in an imaging control, its picture an 8-bit PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/imaging/imaging_status.h"
#include "platform/imaging/progress.h"
#include "store/records.h"

namespace imaging {
class ImagingControl;
}

// The thumbnail size of a width x height pixel page at the given
// resolutions (dpi; either outside 50 to 1000 makes both count as 400); 0 x 0
// for a page without pixels.
void CalcThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight, int xRes,
                       int yRes);

// Loads page `page` of the image file at `path` into the control only as
// large as its thumbnail needs (see ImagingControl::LoadReduced): for a page
// that is kept as a copy of its file and needed for nothing else.
imaging::Status LoadPageForThumbnail(imaging::ImagingControl& control, const std::string& path,
                                     int page);

// Stores a thumbnail record for its item; a folder-store result code.
using ThumbnailStore = std::function<std::int32_t(const ThumbInfo&)>;

// Makes the thumbnail of the image in the control for `item` and hands it to
// `store`, whose failure is shown to the user (ShowFolderDbError); the size
// is that of the page's own size, also when it was loaded reduced. The
// control is left holding the thumbnail-sized image. A 1-bit page is first
// enlarged to four times the thumbnail size and turned grey, so that each
// thumbnail pixel averages the ink of a 4 x 4 cell. `progress`, when given,
// is set to 99 before the picture is encoded. True when the thumbnail was
// stored; false, with nothing stored, when the control holds no image or it
// cannot be scaled or encoded.
bool CreateThumbnail(const imaging::ProgressFn& progress, imaging::ImagingControl& control,
                     const ItemInfo& item, const ThumbnailStore& store);
