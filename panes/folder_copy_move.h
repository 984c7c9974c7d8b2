// FolderCopyMove: copies or moves selected documents of the current folder
// into another folder of the tree, files and records, the destination's
// database made from the template, repaired or checked for its version
// first. For each document the files are copied (never over a file), the
// records transferred, and only then a move removes the source files; a
// failure at any step removes the copies and leaves the source whole. Both
// browser panes run it, one run per drop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panes/document_transfer.h"
#include "panes/pane_host.h"
#include "store/records.h"

class CFolderDB;
class ThumbnailRecords;
struct ItemEntry;

class FolderCopyMove {
public:
    // `copy` false moves.
    FolderCopyMove(ThumbnailRecords& records, PaneHost& host, bool copy);

    // Copies or moves the documents at the holder entries `selected`, in
    // that order, into the folder of the tree item `folderItem`, after the
    // user agreed. The entries done (every step succeeded), ascending;
    // nothing for the current folder, a refusal or a cancel.
    std::vector<int> Run(const std::vector<int>& selected, std::uintptr_t folderItem);

private:
    // The checks made before the destination's database is opened; false
    // when the run ends (the user was told, or cancelled).
    bool MayStart(const PaneDropFolder& folder);
    // Opens `destination`'s database on `db`: made from the template when
    // there is none, restored from its backup or made anew when damaged and
    // the user agrees. False when the run ends.
    bool OpenDestination(CFolderDB& db);
    // A damaged database is replaced only as the user says, by its backup
    // or by the template, the damaged file kept aside. True with `found`
    // and `version` of what the folder holds now.
    bool RepairDestination(CFolderDB& db, std::int32_t failure, std::int32_t& found,
                           std::int32_t& version);
    // The element's transfer; true when it is done. `total` counts the
    // destination's items, `stop` is set when no further element may go.
    bool TransferOne(int index, CFolderDB& db, std::int32_t& total, bool& stop);
    // The records of `entry` into `db` under the new key, placed anew.
    bool TransferRecords(const ItemEntry& entry, CFolderDB& db, const TransferredFiles& files);
    // Takes a copy whose move failed half way out of `db` again.
    bool RemoveCopiedRecords(CFolderDB& db, const ObjectKey& key);
    void TellRefusal(std::int32_t reason, const std::string& name) const;
    std::int32_t PagesOf(const ItemEntry& entry);

    ThumbnailRecords& records_;
    PaneHost& host_;
    const bool copy_;
    const std::string verb_;
    const std::string caption_;
    std::string source_;
    std::string destination_;
    std::string label_;
};
