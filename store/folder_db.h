// One folder's database "info.mdb" while it is open, and the operations that
// create, check, open, close, back up, restore and compact it. Every
// operation returns a result code (store/result_codes.h) and records its
// failures in the database's last-error record. Owned by whoever opened the
// folder: the document for the current folder, or a caller for a second,
// local folder. A folder database is held exclusively while it is open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/engine_error.h"
#include "store/folder_db_error.h"
#include "store/sql_connection.h"
#include "store/title_rule.h"

class CFolderDB {
public:
    CFolderDB() = default;
    // Closes the database when it is open.
    ~CFolderDB();
    CFolderDB(const CFolderDB&) = delete;
    CFolderDB& operator=(const CFolderDB&) = delete;

    // A copy of the last-error record.
    FolderDbError GetLastError() const { return lastError_; }

    // Applies the title rule to a title taken from a caller: 0, or 10 with
    // the rule's message naming `operation`.
    std::int32_t CheckTitle(std::string_view title, TitleKind kind, std::string_view operation);

    // Tells whether the folder holds a readable folder database (`found` 1
    // and its `version`), upgrading one of the first format; the object stays
    // closed. A database of the Windows program is reported as found with
    // version 0 and left untouched. 0, 10, 30, 100, 120.
    std::int32_t DoesFolderExist(std::string_view folder, std::int32_t& found,
                                 std::int32_t& version);

    // Puts a copy of the template folder's database into the new folder. A
    // file there that is not a folder database is moved aside first; one
    // that is held open is left alone (120). 0, 10, 120, 140, or a code of
    // `DoesFolderExist`.
    std::int32_t InitFolder(std::string_view templateFolder, std::string_view newFolder);

    // Opens the folder's database exclusively, read-only when `readOnly` is
    // not 0. 0, 10, 30, 100, 120.
    std::int32_t OpenFolder(std::string_view folder, std::int32_t readOnly);

    // 0, 40, 120.
    std::int32_t CloseFolder();

    // Copies the folder's backup "info.bk" over its database (nothing to do
    // without a backup); a file that is not a folder database is moved aside
    // first. 0, 10, 60 when the copy failed, 120 when the database is held
    // open.
    std::int32_t RestoreFolderBackup(std::string_view folder);

    // Renumbers the folder's items and stacks densely, keeps the result as
    // the backup "info.bk" and rewrites "info.mdb" compactly. Called on a
    // closed object, which it leaves closed. 0, 60, 100, 120, or a code of
    // `OpenFolder` or `CloseFolder`.
    std::int32_t CompactFolder(std::string_view folder);

    bool IsOpen() const { return connection_.IsOpen(); }
    // The open folder without a trailing "/"; empty while closed.
    const std::string& GetFolderPath() const { return folderPath_; }
    // False while closed or when the database was opened read-only.
    bool CanUpdate() const { return IsOpen() && !connection_.IsReadOnly(); }

private:
    // Records a failure that carries a message and returns its code.
    std::int32_t Fail(std::int32_t code, std::string message);
    // Records an engine failure (120) with the engine's error.
    std::int32_t FailEngine(const EngineError& error, std::string message);
    // Passes on the failure of a called operation, naming the caller.
    std::int32_t PassUp(std::int32_t code, std::string_view caller);
    // Runs `body`, turning an exhausted memory into 100 with `memoryMessage`.
    template <typename Body>
    std::int32_t Guarded(std::string_view memoryMessage, Body&& body);

    std::int32_t CheckExistingDatabase(const std::string& file, std::int32_t& found,
                                       std::int32_t& version);
    // Puts a copy of `source` in place of `target`; a failed copy gives
    // `copyFailure` with its message.
    std::int32_t ReplaceDatabase(const std::string& source, const std::string& target,
                                 std::string_view operation, std::int32_t copyFailure,
                                 std::string copyFailureMessage);
    std::int32_t RenumberRows();
    std::int32_t RewriteFiles();
    bool ExportTo(const std::string& path);
    void CloseQuietly();

    SqlConnection connection_;
    std::string folderPath_;
    FolderDbError lastError_;
};
