// Writing one imported page's file into its folder: the source copied byte
// for byte, or the page loaded in the imaging control saved in its storage
// format. The file appears under its name only when it is complete, flushed
// to the disk with its folder, and carries the source's modification time;
// it never replaces a file that exists meanwhile. The rows that refer to it
// are committed after that.
#pragma once

#include <string>

#include "import/image_formats.h"

class ImportProgress;

namespace imaging {
class ImagingControl;
}

enum class PagePlacement {
    Placed,
    DiskFull,  // told "空き容量が不足しています。"
    Failed,    // told "エラーが発生しました。\n処理を中断します。"
};

// Writes `pageFile` (folder + title + "." + extension): a copy of `source`
// when `copy` is set, else the control's image saved as `save`. Then it gets
// the modification time of `source` and is writable by its owner. The
// progress moves from 44 to 84 as a copy goes on, and is 84 once the file
// is written. On failure the user has been told why
// and nothing is left behind.
PagePlacement PlacePageFile(imaging::ImagingControl& control, ImportProgress* progress,
                            const std::string& pageFile, const SaveFormat& save,
                            const std::string& source, bool copy);
