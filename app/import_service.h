// What the document uses of the import: making and storing the thumbnail of
// a loaded page, and the resolution a BMP file's header states. Bound by the
// program (to the absent import until it is built) and by tests (to fakes).
#pragma once

#include <string>

#include "store/records.h"

class CFolderDB;

namespace imaging {
class ImagingControl;
}

class ImportService {
public:
    virtual ~ImportService() = default;

    // Makes the thumbnail of the page image loaded in `control` and stores it
    // as the item's thumbnail in `folderDb` (failures shown). Afterwards the
    // control holds the thumbnail-size image.
    virtual void CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                                 const ItemInfo& item) = 0;

    // The resolution stated in a BMP file's header, in dots per inch; 0 when
    // it states none, or the file is no BMP or cannot be read.
    virtual int GetBmpDpi(const std::string& path) = 0;
};
