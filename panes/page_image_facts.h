// What the property dialogs tell of a page's picture: its resolutions, size,
// format and colours, read by loading the page file into the document's
// hidden imaging control (released again afterwards). A page that is no
// image tells nothing; an image that cannot be loaded tells "不明".
#pragma once

#include <string>

#include "store/records.h"

class ThumbnailRecords;

struct PageImageFacts {
    std::string xResolution;  // dpi
    std::string yResolution;
    std::string size;  // "幅 %d ピクセル x 高さ %d ピクセル"
    std::string format;
    std::string colours;

    friend bool operator==(const PageImageFacts&, const PageImageFacts&) = default;
};

// The facts of `page`, whose file is at `path`. A BMP loaded at the 150 dpi
// given to files that state no resolution, whose header indeed states none,
// shows the settings' KankyoBmpRes instead.
PageImageFacts ReadPageImageFacts(ThumbnailRecords& records, const ItemInfo& page,
                                  const std::string& path);
