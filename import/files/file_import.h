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
#include "import/files/import_captures.h"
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

// Makes the thumbnail of a document the imaging control cannot read from
// the picture its capture draws of `pageFile`, by the thumbnail source of
// `word`, and stores it in `db`. A printed document (a PDF or an office
// file) is captured by the virtual printer, and stays without a thumbnail
// when that fails; an HTML page is drawn by the renderer and taken as
// 97 dpi, and when that fails its row's image level becomes 0: it has no
// picture. Any other source makes nothing.
// `copiedFrom` is the file the page file was copied from just before (empty:
// none), whose capture may have been started ahead.
void MakeCapturedThumbnail(imaging::ImagingControl& control, const ImportCaptures& captures,
                           CFolderDB& db, ImportClass word, const ItemInfo& item,
                           const std::string& pageFile, const std::string& copiedFrom,
                           const imaging::ProgressFn& progress);

// Starts the printer capture of `source`, the file a run imports next,
// where the run's captures can start one ahead.
void StartCaptureAhead(const ImportCaptures& captures, const std::string& source);

// Imports the file as ImportService::ImportFile says; `captures` make the
// pictures of PDF, office and HTML files for their thumbnails. Refused: not
// importable, a page that does not load, a name too long, a page file that
// cannot be written; Stopped: cancelled, a full disk, an unusable folder
// database or a failed registration; FolderFull: the folder's registration
// limit, which the caller tells (TellFolderFull). The other reasons have
// been shown (refusals of the file itself only when the request asks).
// The file's rows are committed after its page files are on the disk; with
// `enclosing`, they are part of that registration and durable only when it
// commits.
ImportResult ImportOneFile(CFB3Doc& document, const ImportCaptures& captures,
                           const FileImportRequest& request, ImportProgress* progress,
                           ObjectKey* key, FileRegistration* enclosing = nullptr);

// Tells the user that `folder` (ending in "/") reached its registration
// limit of `limit` documents; `notImported` files, when more than one, were
// left where they were.
void TellFolderFull(const std::string& folder, std::int32_t limit, std::size_t notImported);
