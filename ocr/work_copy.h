// The steps every copy of a page image made for OCR or another program
// shares: its name in the work folder, the black-and-white conversion and
// the BMP write.
#pragma once

#include <string>
#include <string_view>

namespace imaging {
class ImagingControl;
}

// The copy's path in `folder`: the file's name with `extension` (with its
// dot) unless it already ends so (ASCII case ignored), replaced by a free
// name when taken; empty when no free name is left.
std::string WorkCopyPath(const std::string& folder, const std::string& path,
                         std::string_view extension);

// The depth a BMP copy of an image stored with `bits` per pixel is written
// in: 1, 4, 8, 16, 24 and 32 as they are, any other depth as 8.
int BmpDepthFor(int bits);

// Black and white through the user palette: entry 0 black, entry 1 white.
bool ToBlackAndWhite(imaging::ImagingControl& control);

// Writes the image as a BMP of `bits` per pixel, reducing its colours first
// when it has more than a palette of that depth holds.
bool SaveAsBmp(imaging::ImagingControl& control, const std::string& path, int bits);
