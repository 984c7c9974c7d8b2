// Handing page images to the office suite: each image becomes a new
// untitled text document (or spreadsheet) holding it at its physical size.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "store/office_lookup.h"

namespace imaging {
class ImagingControl;
}

// An image whose bitmap is larger than this many bytes is offered at a lower
// resolution.
inline constexpr double kLargestOfficeImage = 11534336;

struct OfficeTransfer {
    int target = kOfficeWord;        // a text document; any other: a spreadsheet
    std::vector<std::string> paths;  // the image files, in order
    std::string folder;              // where the documents are written
    // How long the suite's starter may take; one still running then is the
    // user's office window and is left open.
    std::chrono::milliseconds timeout{30000};
};

// Gives the imaging control the images are loaded into; null when it cannot
// be made (the user was told then).
using ImagingControlSource = std::function<imaging::ImagingControl*()>;

// Loads each image into the control and opens it in a new document; a load
// or a document that cannot be written, or a refused lower resolution, ends
// the list with a message. Without the office suite nothing is opened and
// nothing shown. The control is asked for only when there are images.
void TransferImageToOffice(const OfficeTransfer& transfer, const ImagingControlSource& control);
