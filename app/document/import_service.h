// What the document asks of the import: importing a file into a folder,
// importing several files as one document or each as its own, registering
// the pages a scan left behind, making and storing the thumbnail of a loaded
// page, the resolution a BMP file's header states, the refresh of folders
// from disk and the registration of files in place. The program binds the file import
// (import/files/file_import_service.h); tests bind fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/records.h"

class CFB3Doc;
class CFolderDB;
class ImportProgress;
class RefreshProgress;

namespace imaging {
class ImagingControl;
}

// A position in the thumbnail pane.
struct PanePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// What importing one file came to.
enum class [[nodiscard]] ImportResult{
    Done = 1,
    Refused = 0,      // nothing registered; a list goes on
    Stopped = -1,     // cancelled or failed; a list stops
    FolderFull = -2,  // the folder's registration limit; nothing registered
};

// How a run over several files, or over folders, ended: Stopped when the
// user cancelled, an import stopped, or the folder could not be used.
enum class [[nodiscard]] RunOutcome{Done, Stopped};

// One file to import into a folder.
struct FileImportRequest {
    std::string source;
    std::string folder;                // ending in "/"; made the document's current folder
    std::optional<std::string> title;  // title "." extension; none: the file's own name
    std::optional<PanePoint> position;
    // Every page turned, inverted and deskewed as the scan settings say, and
    // always stored anew.
    bool scanPostProcessing = false;
    bool showMessages = false;  // the reasons of a refusal are shown
};

// Files of one folder to be imported as one document, each with an optional
// attached text file and title, and where the document goes.
struct ImportBatch {
    std::string stackTitle;           // the title of the stack they make
    std::string sourceFolder;         // ending in "/"
    std::vector<std::string> files;   // names inside the source folder
    std::vector<std::string> texts;   // parallel to files: a text file to attach; "" none
    std::vector<std::string> titles;  // parallel to files: title "." extension; "" the file's name
    std::string destination;          // ending in "/"
    std::optional<PanePoint> position;
    bool scanPostProcessing = false;  // as FileImportRequest says
    bool showMessages = false;
};

class ImportService {
public:
    virtual ~ImportService() = default;

    // Imports the file as a single item, or as a stack when it holds several
    // pages, and gives its pages thumbnails. `progress` (optional) is moved
    // on and asked for a cancel; `key` (optional) receives the new document.
    // A full folder is told when the request shows messages.
    virtual ImportResult ImportFile(CFB3Doc& document, const FileImportRequest& request,
                                    ImportProgress* progress, ObjectKey* key) = 0;

    // Imports the batch's files one by one (attaching their texts) and makes
    // one stack of the single items they became; a refused file is left out,
    // a stopped one or a full folder ends the run, leaving the documents made
    // so far. `results`, when given, receives the result of each file tried.
    virtual RunOutcome ImportFiles(CFB3Doc& document, const ImportBatch& batch,
                                   ImportProgress& progress, ObjectKey* key,
                                   std::vector<ImportResult>* results) = 0;

    // Imports each of `paths` into `folder` (ending in "/") as a document of
    // its own, as files dropped on a folder are: missing paths and folders
    // are told and skipped, a stop or a full folder ends the list. Files
    // dropped on the pane at `dropPoint` are placed from there.
    virtual void ImportFileList(CFB3Doc& document, ImportProgress& progress,
                                const std::vector<std::string>& paths, const std::string& folder,
                                const std::optional<PanePoint>& dropPoint) = 0;

    // Imports the pages the last scan left in the scan output folder into
    // the current folder as one new document, shows and selects it, and
    // leaves the scan output folder empty: pages that could not be imported
    // are moved to a rescue folder first, and the user is told where.
    virtual void RegisterScannedImages(CFB3Doc& document) = 0;

    // Makes the thumbnail of the page image loaded in `control` and stores it
    // as the item's thumbnail in `folderDb` (failures shown). Afterwards the
    // control holds the thumbnail-size image.
    virtual void CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                                 const ItemInfo& item) = 0;

    // The resolution stated in a BMP file's header, in dots per inch; 0 when
    // it states none, or the file is no BMP or cannot be read.
    virtual int GetBmpDpi(const std::string& path) = 0;

    // Brings the databases of `folder` (ending in "/") and of the folders
    // below it in line with the disk: rows of vanished page files removed,
    // files registered where they lie, spool files imported (with the
    // thumbnails of printed documents when `printerThumbnails` is set).
    virtual RunOutcome RefreshFolderFromDisk(CFB3Doc& document, RefreshProgress& progress,
                                             const std::string& folder, bool printerThumbnails) = 0;
    // Registers the named files of `folder` (ending in "/") where they lie
    // and fills the panes again.
    virtual RunOutcome RegisterFilesInPlace(CFB3Doc& document, const std::string& folder,
                                            const std::vector<std::string>& names) = 0;
};
