// The import as the program has it until the import is built: no thumbnail
// is made (the page keeps its own size in the control), no BMP header is
// read, and a queued request tells the user that it could not be done.
#pragma once

#include "app/import_service.h"

class AbsentImportService final : public ImportService {
public:
    void CreateThumbnail(CFolderDB&, imaging::ImagingControl&, const ItemInfo&) override {}
    int GetBmpDpi(const std::string&) override { return 0; }
    void RunFb2Migration(const std::string&) override;
    void RunQlpImport(const std::string&) override;
    void RunCommandLineImport(const std::string&) override;
};
