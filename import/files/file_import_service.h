// The import as the program binds it for the document: importing files, one
// or several as one document or each as its own, and scanned pages,
// thumbnails of loaded pages and the resolution of BMP files, with the
// document capture given for the thumbnails of PDF and office files (one
// capture made for each run of files, serving all of its files) and the
// HTML capture for those of HTML pages; and the
// refresh of folders from disk. A failure that escapes the work (an
// exception) is told to the user and ends that import as stopped.
#pragma once

#include "app/document/import_service.h"
#include "import/files/import_captures.h"

class FileImportService final : public ImportService {
public:
    // `newRun` makes the document capture of each run of files; `html`
    // serves every run.
    FileImportService(PrinterCaptureRun newRun, HtmlCapture html);
    // The same document capture serves every run.
    FileImportService(PrinterCapture capture, HtmlCapture html);

    // A document capture of its own for each file, for the imports of one
    // file at a time.
    const ImportCaptures& Captures() const { return captures_; }

    ImportResult ImportFile(CFB3Doc& document, const FileImportRequest& request,
                            ImportProgress* progress, ObjectKey* key) override;
    RunOutcome ImportFiles(CFB3Doc& document, const ImportBatch& batch, ImportProgress& progress,
                           ObjectKey* key, std::vector<ImportResult>* results) override;
    void ImportFileList(CFB3Doc& document, ImportProgress& progress,
                        const std::vector<std::string>& paths, const std::string& folder,
                        const std::optional<PanePoint>& dropPoint) override;
    void RegisterScannedImages(CFB3Doc& document) override;
    void CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                         const ItemInfo& item) override;
    int GetBmpDpi(const std::string& path) override;
    RunOutcome RefreshFolderFromDisk(CFB3Doc& document, RefreshProgress& progress,
                                     const std::string& folder, bool printerThumbnails) override;
    RunOutcome RegisterFilesInPlace(CFB3Doc& document, const std::string& folder,
                                    const std::vector<std::string>& names) override;

private:
    // The captures of one run of files.
    ImportCaptures NewRun() const {
        PrinterCaptures run = newRun_();
        return {std::move(run.capture), captures_.html, std::move(run.ahead)};
    }

    PrinterCaptureRun newRun_;
    ImportCaptures captures_;
};
