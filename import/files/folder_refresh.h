// Bringing folders' databases in line with what lies on disk, in place:
// rows whose page file vanished are removed, files the database lacks are
// registered where they lie (nothing is copied, no name changes), a text
// file beside a registered page becomes its attached text, and spool files
// of the virtual printer are imported as pages and then deleted. The walk
// over sub-folders never follows a symbolic link, never enters the program
// folder or the system's folders, and visits no folder twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/document/import_service.h"
#include "app/document/refresh_progress.h"
#include "import/files/import_captures.h"
#include "import/import_class.h"
#include "store/records.h"

class CFB3Doc;

class FolderRefresh {
public:
    // `captures` render the first page of a printed document (a PDF or an
    // office file) and an HTML page for their thumbnails; `limit`: the most
    // documents a folder may hold.
    FolderRefresh(CFB3Doc& document, const ImportCaptures& captures, std::int32_t limit);

    // Refreshes `folder` (ending in "/") and every folder below it; Stopped
    // when the user cancelled or a spool import stopped.
    RunOutcome RefreshFolderFromDisk(RefreshProgress& progress, const std::string& folder,
                                     bool printerThumbnails);
    // Refreshes `folder` (ending in "/") alone; Stopped when cancelled.
    RunOutcome RefreshOneFolder(RefreshProgress& progress, const std::string& folder,
                                bool printerThumbnails);
    // Registers the named files of `folder` (ending in "/") where they lie,
    // then fills the panes again from the current folder. Stopped only when
    // the folder or its database cannot be used.
    RunOutcome RegisterFilesInPlace(const std::string& folder,
                                    const std::vector<std::string>& names);

private:
    // True when the walk stops.
    bool Walk(RefreshProgress& progress, const std::string& folder, bool printerThumbnails,
              std::vector<std::pair<std::uint64_t, std::uint64_t>>& visited);
    bool RemoveVanishedPages(RefreshProgress& progress, const std::string& folder, bool& cancelled);
    bool OpenOrMakeDatabase(const std::string& folder, const char* failure);
    bool OneFolderStops(RefreshProgress& progress, const std::string& folder,
                        bool printerThumbnails);
    RunOutcome RegisterFiles(const std::string& folder, const std::vector<std::string>& names,
                             bool printerThumbnails, RefreshProgress* progress, bool& cancelled);
    void MakeDocumentThumbnail(ImportClass word, const ItemInfo& item, const std::string& path);
    RunOutcome ImportSpoolFiles(const std::vector<std::string>& spoolFiles,
                                const std::string& folder);
    bool JoinsItsPage(const std::string& title, std::int32_t today);
    bool AdoptsItsText(const std::string& title, const std::string& ext, std::int32_t today);

    CFB3Doc& document_;
    const ImportCaptures& captures_;
    std::int32_t limit_;
};
