/*
 * Import entry points pair the document's work with a set of captures and run it under a guard
 * that turns an exception into a message and an early end. Single files use captures_, whose
 * printer capture makes a fresh run for each job. Batches, dropped lists, scans and refreshes take
 * one set from NewRun() that lives until the work returns. Thumbnails and BMP resolution go
 * straight to free functions.
 */
#include "import/files/file_import_service.h"

#include "app/core/settings_block.h"
#include "app/document/fb3_doc.h"
#include "import/files/dropped_files.h"
#include "import/files/file_import.h"
#include "import/files/folder_refresh.h"
#include "import/files/guarded_import.h"
#include "import/files/multi_file_import.h"
#include "import/files/scanned_pages.h"
#include "import/image_formats.h"
#include "import/thumbnail.h"
#include "platform/imaging/imaging_control.h"
#include "store/folder_db.h"

// newRun_ must stay declared before captures_: members initialise in declaration order, and the
// lambda copies newRun_. The run made inside the lambda lives until its capture returns.
FileImportService::FileImportService(PrinterCaptureRun newRun, HtmlCapture html)
    : newRun_(std::move(newRun)),
      captures_{[newRun = newRun_](const CaptureJob& job) { return newRun().capture(job); },
                std::move(html),
                {}} {}

FileImportService::FileImportService(PrinterCapture capture, HtmlCapture html)
    : FileImportService(PrinterCaptureRun([capture = std::move(capture)] {
                            // Each run gets a copy of the one capture and an empty ahead, so
                            // nothing is captured early.
                            return PrinterCaptures{capture, {}};
                        }),
                        std::move(html)) {}

ImportResult FileImportService::ImportFile(CFB3Doc& document, const FileImportRequest& request,
                                           ImportProgress* progress, ObjectKey* key) {
    const ImportResult result = Guarded(ImportResult::Stopped, [&] {
        return ImportOneFile(document, captures_, request, progress, key);
    });
    // A full folder is told here, with a count of 1 for the single file, and only if the request
    // wants messages; the caller gets FolderFull either way.
    if (result == ImportResult::FolderFull && request.showMessages)
        TellFolderFull(request.folder, document.Settings().RegistrationLimit, 1);
    return result;
}

RunOutcome FileImportService::ImportFiles(CFB3Doc& document, const ImportBatch& batch,
                                          ImportProgress& progress, ObjectKey* key,
                                          std::vector<ImportResult>* results) {
    return Guarded(RunOutcome::Stopped, [&] {
        // NewRun() is called inside the guard, so an exception while making the captures also ends
        // as Stopped.
        return ImportFileBatch(document, NewRun(), batch, progress, key, results);
    });
}

void FileImportService::ImportFileList(CFB3Doc& document, ImportProgress& progress,
                                       const std::vector<std::string>& paths,
                                       const std::string& folder,
                                       const std::optional<PanePoint>& dropPoint) {
    Guarded([&] { ImportDroppedFileList(document, NewRun(), progress, paths, folder, dropPoint); });
}

void FileImportService::RegisterScannedImages(CFB3Doc& document) {
    Guarded([&] { RegisterScanOutput(document, NewRun()); });
}

void FileImportService::CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                                        const ItemInfo& item) {
    ::CreateThumbnail({}, control, item,
                      [&folderDb](const ThumbInfo& thumb) { return folderDb.SetThumbInfo(thumb); });
}

int FileImportService::GetBmpDpi(const std::string& path) {
    // Without the leading :: the member would call itself.
    return ::GetBmpDpi(path);
}

RunOutcome FileImportService::RefreshFolderFromDisk(CFB3Doc& document, RefreshProgress& progress,
                                                    const std::string& folder,
                                                    bool printerThumbnails) {
    // FolderRefresh keeps only a reference to the captures, so they need a named local declared
    // before it; a temporary would dangle.
    const ImportCaptures captures = NewRun();
    FolderRefresh refresh(document, captures, document.Settings().RegistrationLimit);
    return Guarded(RunOutcome::Stopped, [&] {
        return refresh.RefreshFolderFromDisk(progress, folder, printerThumbnails);
    });
}

RunOutcome FileImportService::RegisterFilesInPlace(CFB3Doc& document, const std::string& folder,
                                                   const std::vector<std::string>& names) {
    const ImportCaptures captures = NewRun();
    FolderRefresh refresh(document, captures, document.Settings().RegistrationLimit);
    return Guarded(RunOutcome::Stopped,
                   [&] { return refresh.RegisterFilesInPlace(folder, names); });
}
