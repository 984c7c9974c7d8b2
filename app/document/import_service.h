// What the document asks of the import: importing a file into a folder,
// importing several files as one document, registering the pages a scan
// left behind, making and storing the thumbnail of a loaded page, the
// resolution a BMP file's header states, the refresh of folders from disk
// and the registration of files in place. The program binds the file import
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

// Files of one folder to be imported as one document, each with an optional
// attached text file and title.
struct ImportBatch {
    std::string stackTitle;           // the title of the stack they make
    std::string sourceFolder;         // ending in "/"
    std::vector<std::string> files;   // names inside the source folder
    std::vector<std::string> texts;   // parallel to files: a text file to attach; "" none
    std::vector<std::string> titles;  // parallel to files: title "." extension; "" the file's name
};

// Results of ImportFile.
inline constexpr int kImportDone = 1;
inline constexpr int kImportRefused = 0;   // nothing registered; a batch goes on
inline constexpr int kImportStopped = -1;  // cancelled or failed; a batch stops
inline constexpr int kImportFolderFull = -2;

class ImportService {
public:
    virtual ~ImportService() = default;

    // Imports the file `source` into `folder` (ending in "/", made the
    // document's current folder) as a single item, or as a stack when the
    // file holds several pages, under `title` (title "." extension) or the
    // file's own name, and gives its pages thumbnails. `progress` (optional)
    // is moved on and asked for a cancel; `key` (optional) receives the new
    // document. With `scanPostProcessing` every page is turned, inverted and
    // deskewed as the scan settings say and always stored anew;
    // `showMessages` shows the reasons of a refusal. One of the results above.
    virtual int ImportFile(CFB3Doc& document, ImportProgress* progress, ObjectKey* key,
                           const std::string& source, const std::string& folder,
                           const std::optional<std::string>& title,
                           const std::optional<PanePoint>& position, bool scanPostProcessing,
                           bool showMessages) = 0;

    // Imports the batch's files one by one into `destination` (attaching
    // their texts) and makes one stack of the single items they became; a
    // refused file is left out, a stopped one ends the run, leaving the
    // documents made so far. `results`, when given, receives the result of
    // each file tried. 1, or -1 when the run stopped.
    virtual int ImportFiles(CFB3Doc& document, ImportProgress& progress, const ImportBatch& batch,
                            const std::string& destination, ObjectKey* key,
                            const std::optional<PanePoint>& position, bool scanPostProcessing,
                            bool showMessages, std::vector<int>* results) = 0;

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
    // True when the user cancelled or an import stopped.
    virtual bool RefreshFolderFromDisk(CFB3Doc& document, RefreshProgress& progress,
                                       const std::string& folder, bool printerThumbnails) = 0;
    // Registers the named files of `folder` (ending in "/") where they lie
    // and fills the panes again; false when the folder or its database
    // cannot be used.
    virtual bool RegisterFilesInPlace(CFB3Doc& document, const std::string& folder,
                                      const std::vector<std::string>& names) = 0;
};
