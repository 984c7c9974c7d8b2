// The capture that gives an HTML page its thumbnail: the page at `page` (an
// absolute path) is drawn into a new 800 x 800 24-bit image of `control`.
// Answers 1 when it was drawn, 2 when no renderer could draw it (none
// installed, or it failed). The import and the folder refresh call it; the
// program gives them the capture dialog.
#pragma once

#include <functional>
#include <string>

namespace imaging {
class ImagingControl;
}  // namespace imaging

using HtmlCapture = std::function<int(imaging::ImagingControl& control, const std::string& page)>;
