// What a file tells about one of its pages without its pixels being decoded:
// the control's file information.
#pragma once

#include <string>

namespace imaging {

struct ImageFacts {
    int format = 0;  // the file-format number
    int width = 0;
    int height = 0;
    int bits = 0;  // bits per pixel as stored
    int page = 1;  // the page described (the last one when a later page was asked for)
    int pageCount = 1;
    int xDpi = 0;  // 0: the file stores no resolution
    int yDpi = 0;
    std::string text;  // the file's own description or comment, UTF-8 where it is valid
};

}  // namespace imaging
