// Prepares the page files a registered application is started on: the form
// each page reaches it in (as it is, its attached text, a BMP copy or a
// black-and-white BMP copy) and the copies in the temporary folder.
#pragma once

#include <string>
#include <vector>

#include "store/records.h"

namespace imaging {
class ImagingControl;
}

// How a page is handed to the application.
enum class HandOffKind {
    AsIs = 0,          // the page's file unchanged
    AttachedText = 1,  // the page's attached text in place of the image
    NeedsOcr = 2,      // the text is to be made by OCR first
    Bmp = 3,           // a BMP copy
    MonoBmp = 4,       // a black-and-white BMP copy
};

// The kind for the page at `path` with its record, by the launch code: code
// % 1000 of 0 hands every file unchanged; otherwise code % 10 names the form
// (1 BMP, 2 text, 3 black and white, others unchanged). A file the imaging
// control does not read goes unchanged too.
HandOffKind GetHandOffKind(imaging::ImagingControl& control, const std::string& path, int code,
                           const ItemInfo& info);

// BMP copies of the images in `tmpDir`, appended to `out` in order; a BMP is
// copied byte for byte, any other image written at its stored depth (8 bits
// for a depth a BMP does not hold). A file that cannot be read or copied is
// reported and left out. Without a temporary folder the user is told and
// nothing is copied (false).
bool ConvertImagesToBmp(imaging::ImagingControl& control, const std::vector<std::string>& paths,
                        const std::string& tmpDir, std::vector<std::string>& out);

// The same as black-and-white (1-bit) BMP copies.
bool ConvertImagesToMonoBmp(imaging::ImagingControl& control, const std::vector<std::string>& paths,
                            const std::string& tmpDir, std::vector<std::string>& out);
