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

#include "app/document/refresh_progress.h"
#include "store/records.h"

class CFB3Doc;

// What the refresh needs of the file import.
class RefreshImports {
public:
    virtual ~RefreshImports() = default;
    // Imports a spool file found in `folder` (ending in "/") as a new
    // document, without progress or messages: 1 done, 0 refused, -1 stopped,
    // -2 the folder is full.
    virtual int ImportSpoolFile(const std::string& path, const std::string& folder) = 0;
    // Makes and stores the thumbnail of a registered row whose picture comes
    // from the virtual printer, without a progress dialog.
    virtual void MakePrinterThumbnail(const ItemInfo& item, const std::string& path) = 0;
};

class FolderRefresh {
public:
    // `limit`: the most documents a folder may hold.
    FolderRefresh(CFB3Doc& document, RefreshImports& imports, std::int32_t limit);

    // Refreshes `folder` (ending in "/") and every folder below it. True when
    // the user cancelled or a spool import stopped.
    bool RefreshFolderFromDisk(RefreshProgress& progress, const std::string& folder,
                               bool printerThumbnails);
    // Refreshes `folder` (ending in "/") alone. True when cancelled.
    bool RefreshOneFolder(RefreshProgress& progress, const std::string& folder,
                          bool printerThumbnails);
    // Registers the named files of `folder` (ending in "/") where they lie,
    // then fills the panes again from the current folder. False only when
    // the folder or its database cannot be used.
    bool RegisterFilesInPlace(const std::string& folder, const std::vector<std::string>& names);

private:
    enum class Outcome { Done, Stopped };

    bool Walk(RefreshProgress& progress, const std::string& folder, bool printerThumbnails,
              std::vector<std::pair<std::uint64_t, std::uint64_t>>& visited);
    bool RemoveVanishedPages(RefreshProgress& progress, const std::string& folder, bool& cancelled);
    bool OpenOrMakeDatabase(const std::string& folder, const char* failure);
    Outcome RegisterFiles(const std::string& folder, const std::vector<std::string>& names,
                          bool printerThumbnails, RefreshProgress* progress, bool& cancelled);
    bool JoinsItsPage(const std::string& title, std::int32_t today);
    bool AdoptsItsText(const std::string& title, const std::string& ext, std::int32_t today);

    CFB3Doc& document_;
    RefreshImports& imports_;
    std::int32_t limit_;
};
