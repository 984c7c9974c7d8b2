/*
 * While committed_ is false the destructor deletes the listed files; a successful Commit() instead
 * passes the list to the enclosing registration, if there is one, which then decides their fate.
 */
#include "import/files/file_registration.h"

#include "store/folder_files.h"
#include "store/show_folder_db_error.h"

FileRegistration::FileRegistration(CFolderDB& db, FileRegistration* enclosing)
    : transaction_(db), enclosing_(enclosing) {}

FileRegistration::~FileRegistration() {
    if (committed_) return;
    for (const std::string& file : files_)
        DeleteFileForce(file);
}

bool FileRegistration::Begin() {
    if (begun_) return true;
    // The enclosing transaction must begin first, so that this one nests inside it.
    if (enclosing_ != nullptr && !enclosing_->Begin()) return false;
    begun_ = !ShowFolderDbErrorIfAny(transaction_.Begin());
    return begun_;
}

void FileRegistration::AddFile(std::string file) {
    files_.push_back(std::move(file));
}

bool FileRegistration::Commit() {
    // With nothing begun, this succeeds without touching the database.
    committed_ = !begun_ || !ShowFolderDbErrorIfAny(transaction_.Commit());
    if (committed_ && enclosing_ != nullptr) {
        for (std::string& file : files_)
            enclosing_->AddFile(std::move(file));
    }
    return committed_;
}
