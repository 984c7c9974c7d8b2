#include "import/files/file_import_service.h"

#include "app/core/settings_block.h"
#include "app/document/fb3_doc.h"
#include "import/files/file_import.h"
#include "import/files/folder_refresh.h"
#include "import/files/guarded_import.h"
#include "import/files/multi_file_import.h"
#include "import/files/scanned_pages.h"
#include "import/image_formats.h"
#include "import/thumbnail.h"
#include "platform/imaging/imaging_control.h"
#include "store/folder_db.h"

namespace {

// What the refresh needs of the import: spool files imported without
// progress or messages, and thumbnails of printed documents captured.
class RefreshImportsOf final : public RefreshImports {
public:
    RefreshImportsOf(CFB3Doc& document, const PrinterCapture& capture)
        : document_(document), capture_(capture) {}

    int ImportSpoolFile(const std::string& path, const std::string& folder) override {
        return ImportOneFile(document_, capture_, nullptr, nullptr,
                             {path, folder, std::nullopt, std::nullopt, false, false});
    }
    void MakePrinterThumbnail(const ItemInfo& item, const std::string& path) override {
        if (imaging::ImagingControl* control = document_.PrepareLeadControl(false)) {
            MakeCapturedThumbnail(*control, capture_, document_.FolderDb(), item, path, {});
        }
    }

private:
    CFB3Doc& document_;
    const PrinterCapture& capture_;
};

}  // namespace

FileImportService::FileImportService(PrinterCapture capture) : capture_(std::move(capture)) {}

int FileImportService::ImportFile(CFB3Doc& document, ImportProgress* progress, ObjectKey* key,
                                  const std::string& source, const std::string& folder,
                                  const std::optional<std::string>& title,
                                  const std::optional<PanePoint>& position, bool scanPostProcessing,
                                  bool showMessages) {
    return Guarded([&] {
        return ImportOneFile(document, capture_, progress, key,
                             {source, folder, title, position, scanPostProcessing, showMessages});
    });
}

int FileImportService::ImportFiles(CFB3Doc& document, ImportProgress& progress,
                                   const ImportBatch& batch, const std::string& destination,
                                   ObjectKey* key, const std::optional<PanePoint>& position,
                                   bool scanPostProcessing, bool showMessages,
                                   std::vector<int>* results) {
    return Guarded([&] {
        return ImportFileBatch(document, progress, batch, destination, key, position,
                               scanPostProcessing, showMessages, results);
    });
}

void FileImportService::RegisterScannedImages(CFB3Doc& document) {
    Guarded([&] {
        RegisterScanOutput(document);
        return kImportDone;
    });
}

void FileImportService::CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                                        const ItemInfo& item) {
    ::CreateThumbnail({}, control, item,
                      [&folderDb](const ThumbInfo& thumb) { return folderDb.SetThumbInfo(thumb); });
}

int FileImportService::GetBmpDpi(const std::string& path) {
    return ::GetBmpDpi(path);
}

bool FileImportService::RefreshFolderFromDisk(CFB3Doc& document, RefreshProgress& progress,
                                              const std::string& folder, bool printerThumbnails) {
    RefreshImportsOf imports(document, capture_);
    FolderRefresh refresh(document, imports, document.Settings().RegistrationLimit);
    return Guarded([&] {
               return refresh.RefreshFolderFromDisk(progress, folder, printerThumbnails)
                          ? kImportStopped
                          : kImportDone;
           }) == kImportStopped;
}

bool FileImportService::RegisterFilesInPlace(CFB3Doc& document, const std::string& folder,
                                             const std::vector<std::string>& names) {
    RefreshImportsOf imports(document, capture_);
    FolderRefresh refresh(document, imports, document.Settings().RegistrationLimit);
    return Guarded([&] {
               return refresh.RegisterFilesInPlace(folder, names) ? kImportDone : kImportStopped;
           }) == kImportDone;
}
