// What the document and the main frame use of the import: making and storing
// the thumbnail of a loaded page, the resolution a BMP file's header states,
// and the runs of the requests that the main frame queues. Bound by the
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

    // The runs of queued requests, each given the request's command line as
    // it was queued (already taken out of its queue) and run to its end,
    // failures told to the user. A migration of the earlier product's data:
    // "/FB2.Import" and the quoted path of its list file.
    virtual void RunFb2Migration(const std::string& request) = 0;
    // An import description: "/Import" and the quoted name of a description
    // file in the import work folder.
    virtual void RunQlpImport(const std::string& request) = 0;
    // Files to import: absolute paths, each in double quotes.
    virtual void RunCommandLineImport(const std::string& request) = 0;
};
