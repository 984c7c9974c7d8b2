// The import as the program binds it for the document: importing files,
// several files as one document and scanned pages, thumbnails of loaded
// pages and the resolution of BMP files, with the document capture given
// for the thumbnails of PDF and office files; and the refresh of folders
// from disk. A failure that escapes the work (an exception) is told to the
// user and ends that import as stopped.
#pragma once

#include "app/document/import_service.h"
#include "import/document_capture.h"

class FileImportService final : public ImportService {
public:
    explicit FileImportService(PrinterCapture capture);

    int ImportFile(CFB3Doc& document, ImportProgress* progress, ObjectKey* key,
                   const std::string& source, const std::string& folder,
                   const std::optional<std::string>& title,
                   const std::optional<PanePoint>& position, bool scanPostProcessing,
                   bool showMessages) override;
    int ImportFiles(CFB3Doc& document, ImportProgress& progress, const ImportBatch& batch,
                    const std::string& destination, ObjectKey* key,
                    const std::optional<PanePoint>& position, bool scanPostProcessing,
                    bool showMessages, std::vector<int>* results) override;
    void RegisterScannedImages(CFB3Doc& document) override;
    void CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                         const ItemInfo& item) override;
    int GetBmpDpi(const std::string& path) override;
    bool RefreshFolderFromDisk(CFB3Doc& document, RefreshProgress& progress,
                               const std::string& folder, bool printerThumbnails) override;
    bool RegisterFilesInPlace(CFB3Doc& document, const std::string& folder,
                              const std::vector<std::string>& names) override;

private:
    PrinterCapture capture_;
};
