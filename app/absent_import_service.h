// The import as the program has it until the import is built: no thumbnail
// is made (the page keeps its own size in the control), and no BMP header is
// read.
#pragma once

#include "app/import_service.h"

class AbsentImportService final : public ImportService {
public:
    void CreateThumbnail(CFolderDB&, imaging::ImagingControl&, const ItemInfo&) override {}
    int GetBmpDpi(const std::string&) override { return 0; }
};
