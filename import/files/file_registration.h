// The rows and files of one import into a folder: its rows go into one
// transaction of the folder database, committed only after every page file
// they name is on the disk, so that a crash at any point leaves no row
// without its file. Without the commit the rows are rolled back and the
// files written are removed. A registration inside another (each file of
// several files imported as one document) is part of it: its rows become
// durable, and its files stay, only when the enclosing one commits. Owned
// by the import for its span.
#pragma once

#include <string>
#include <vector>

#include "store/folder_transaction.h"

class CFolderDB;

class FileRegistration {
public:
    explicit FileRegistration(CFolderDB& db, FileRegistration* enclosing = nullptr);
    ~FileRegistration();
    FileRegistration(const FileRegistration&) = delete;
    FileRegistration& operator=(const FileRegistration&) = delete;

    // Begins the transaction (and the enclosing one, when it has not begun)
    // on the folder database as it is open now; true when begun already.
    // False when it cannot begin (shown).
    bool Begin();
    // A file written, never one of that name written by someone else.
    void AddFile(std::string file);
    // False when the rows could not be committed (shown); they are then
    // rolled back with the files. True also when nothing was begun.
    bool Commit();

private:
    FolderTransaction transaction_;
    FileRegistration* enclosing_;
    std::vector<std::string> files_;
    bool begun_ = false;
    bool committed_ = false;
};
