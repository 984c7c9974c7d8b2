// DocumentTransfer: the steps of copying or moving a document of the
// current folder into another folder, as the document provides them; the
// panes' copy and move to a folder runs them per selected document. The
// records go with the destination database's DupTo or MoveTo between the
// file copy and the removal of the sources, so that a failure at any step
// leaves the source whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CFolderDB;

// The files of one document copied into another folder.
struct TransferredFiles {
    // Full paths of the document's files in the source folder, and of their
    // copies in the destination, pairwise.
    std::vector<std::string> sources;
    std::vector<std::string> copies;
};

class DocumentTransfer {
public:
    virtual ~DocumentTransfer() = default;

    // Makes `path` (no trailing "/") the current folder, compacted; false
    // when it was refused (the user was told).
    virtual bool SelectFolder(const std::string& path, bool compact) = 0;
    // The checks before the document at holder entry `index` is copied or
    // moved from `source` into `destination` (folders without a trailing
    // "/"; `destinationDb` open on the destination): 0 when it may go; -1
    // its record cannot be read (the user was told); 1 a stack of its title
    // is there; 2 an item named like it or like one of its pages is there;
    // 3 one of its files is missing; 4 a file of that name is in the
    // destination; 5 a name would grow too long there. `name` is what the
    // caller's message names. Nothing is copied.
    virtual std::int32_t CopyObjectToFolder(int index, CFolderDB& destinationDb, std::string& name,
                                            const std::string& source,
                                            const std::string& destination) = 0;
    // Copies the files of the document at holder entry `index` from
    // `source` into `destination`, never over an existing file. Nothing
    // when a copy failed: the copies made are removed again and the user
    // was told. The sources stay; a move removes them with
    // RemoveTransferredSources once the records moved.
    virtual std::optional<TransferredFiles> MoveObjectToFolder(int index, const std::string& source,
                                                               const std::string& destination) = 0;
    // Undoes a file copy whose records could not follow.
    virtual void RemoveTransferredCopies(const TransferredFiles& files) = 0;
    // Removes the sources of a move (read-only ones too); false when one
    // stays (the user was told).
    virtual bool RemoveTransferredSources(const TransferredFiles& files) = 0;
};
