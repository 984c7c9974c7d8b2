// The import as the program has it until the import is built: the thumbnail
// of a page shown without one is made and stored (the thumbnail maker is
// built), no BMP header is read, and a queued request tells the user that it
// could not be done.
#pragma once

#include "app/import_service.h"

class AbsentImportService final : public ImportService {
public:
    void CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                         const ItemInfo& item) override;
    int GetBmpDpi(const std::string&) override { return 0; }
    void RunFb2Migration(const std::string&) override;
    void RunQlpImport(const std::string&) override;
    void RunCommandLineImport(const std::string&) override;
};
