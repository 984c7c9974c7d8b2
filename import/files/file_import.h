// Importing one file into a folder as one document: the work behind the
// document's ImportFile. The file is checked, classified and converted where
// needed; each page is loaded, stored in its storage format (or copied byte
// for byte) under a unique title, registered with its creator and given a
// thumbnail; the pages of a multi-page file become one stack. An import that
// does not complete leaves the folder as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/document/import_service.h"
#include "import/document_capture.h"
#include "import/import_class.h"
#include "platform/imaging/progress.h"
#include "store/records.h"

class CFB3Doc;
class CFolderDB;
class FileRegistration;

namespace imaging {
class ImagingControl;
}
class ImportProgress;

// The row of a new page of a file of class `word` stored with `extension`,
// dated `today` (yyyymmdd): its levels from the class word, placed at
// `position` when the file has at most one page.
ItemInfo FillImportItemInfo(ImportClass word, const std::string& extension,
                            const std::optional<PanePoint>& position, int pageCount,
                            std::int32_t today);

// Makes the thumbnail of a printed document's page file (a PDF or an office
// document) from the first page `capture` renders, and stores it in `db`;
// nothing when the capture fails.
void MakeCapturedThumbnail(imaging::ImagingControl& control, const PrinterCapture& capture,
                           CFolderDB& db, const ItemInfo& item, const std::string& pageFile,
                           const imaging::ProgressFn& progress);

// Imports the file as ImportService::ImportFile says; `capture` makes the
// pictures of PDF and office files for their thumbnails. Refused: not
// importable, a page that does not load, a name too long, a page file that
// cannot be written; Stopped: cancelled, a full disk, an unusable folder
// database or a failed registration; FolderFull: the folder's registration
// limit, which the caller tells (TellFolderFull). The other reasons have
// been shown (refusals of the file itself only when the request asks).
// The file's rows are committed after its page files are on the disk; with
// `enclosing`, they are part of that registration and durable only when it
// commits.
ImportResult ImportOneFile(CFB3Doc& document, const PrinterCapture& capture,
                           const FileImportRequest& request, ImportProgress* progress,
                           ObjectKey* key, FileRegistration* enclosing = nullptr);

// Tells the user that `folder` (ending in "/") reached its registration
// limit of `limit` documents; `notImported` files, when more than one, were
// left where they were.
void TellFolderFull(const std::string& folder, std::int32_t limit, std::size_t notImported);
