// The decisions the import takes on the imaging control's file-format
// numbers when it stores a page: the colour-depth names, the format and
// depth a page can be written back in (and whether its file may be kept
// byte for byte), the storage format the settings choose for it, and the
// resolution a BMP file states. The numbers, display names and extensions
// themselves are the imaging control's table (platform/imaging/file_formats.h).
#pragma once

#include <string>

#include "app/core/settings_block.h"

namespace imaging {
class ImagingControl;
}

// The name of a colour depth: "グレースケール", "白黒", "256色", ...; 8 bits of
// a format whose 8-bit images are grey count as grey. Empty for other depths.
std::string GetColorDepthName(int format, int bits);

// The horizontal resolution stated in a BMP file's header (of any version),
// when it lies between 50 and 1200 dpi; 0 otherwise, and for a file that is
// no BMP or cannot be read.
int GetBmpDpi(const std::string& path);

// A format, depth and quality in which a page can be written.
struct SaveFormat {
    int format = 0;
    int bits = 0;
    int quality = 0;
};

// What NormaliseSaveFormat decides for a file reported as `format` with
// `bits`: the format, depth and quality to write; `keep` cleared when the
// file may not be kept as it is; `extension` (when given) set for formats
// written as TIFF. `bmpResolution` tells that the image takes the BMP
// resolution setting when its file states none.
struct NormalisedFormat {
    SaveFormat save;
    bool bmpResolution = false;
};
NormalisedFormat NormaliseReportedFormat(int format, int bits, std::string* extension, bool& keep);

// The format, depth and quality in which the page the control examined last
// (at `path`) can be written back, by the format's rule. A BMP whose file
// states no resolution gets the setting KankyoBmpRes in the control.
SaveFormat NormaliseSaveFormat(imaging::ImagingControl& control, const std::string& path,
                               std::string* extension, bool& keep, const SettingsBlock& settings);

// The display names of the format and depth a page at `path` (examined last
// by the control) would be stored in.
void GetImageFormatText(imaging::ImagingControl& control, const std::string& path,
                        std::string& formatName, std::string& depthName,
                        const SettingsBlock& settings);

// The storage format of an imported page by its colour class and the
// settings KankyoAutoCmp1 to 4: `bits` 1 black and white, 0 (or 8 of a
// format whose 8-bit images are grey) grey, 2 to 8 up to 256 colours, other
// depths full colour. A setting value the class does not know leaves
// everything as it was.
void ChooseSaveFormat(const SettingsBlock& settings, int& format, int& bits, int& quality,
                      std::string& extension);
