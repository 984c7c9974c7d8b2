#include "store/folder_db.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "store/database_use.h"
#include "store/folder_database_file.h"
#include "store/folder_db_internal.h"
#include "store/folder_db_key.h"
#include "store/folder_files.h"
#include "store/folder_recordsets.h"
#include "store/folder_schema.h"

namespace {

constexpr std::string_view kDatabaseFile = "info.mdb";
constexpr std::string_view kBackupFile = "info.bk";
// Where the backup and the compacted copy are written before they are
// renamed into place.
constexpr std::string_view kBackupTemporary = "~mb.info.bk.tmp";
constexpr std::string_view kCompactTemporary = "~mb.info.mdb.tmp";
constexpr std::string_view kExportAlias = "compacted";

constexpr std::string_view kCompactEngineMessage = "CDaoException : CompactFolder";
constexpr std::string_view kCompactFileMessage =
    "データベースファイルのコピーまたは削除に失敗しました。 : CompactFolder";
constexpr std::string_view kCompactDatabaseMessage =
    "CDaoError CompactDatabaseに失敗しました。 : CompactFolder";

// Each takes the new number, then the old one.
constexpr std::string_view kStackRenumbering[] = {
    "UPDATE StackMST SET StackNo = ? WHERE StackNo = ?",
    "UPDATE ItemMST SET StackNo = ? WHERE StackNo = ?",
};

// Gives an item a new number, in its own row and its dependent rows; takes
// the new number, then the old one.
std::vector<std::string> ItemRenumbering() {
    std::vector<std::string> statements{"UPDATE ItemMST SET ItemNo = ? WHERE ItemNo = ?"};
    for (const folder_db::DependantTable& dependant : folder_db::kDependantTables) {
        statements.push_back("UPDATE " + std::string(dependant.table) +
                             " SET ItemNo = ? WHERE ItemNo = ?");
    }
    return statements;
}

// The rows of a dependent table whose item no longer exists.
std::string OrphanRowsOf(const folder_db::DependantTable& dependant) {
    return "FROM " + std::string(dependant.table) +
           " WHERE ItemNo NOT IN (SELECT ItemNo FROM ItemMST)";
}

// Which rows of ItemMST are pages whose stack no longer exists.
constexpr std::string_view kOrphanPage =
    "StackNo IS NOT NULL AND StackNo NOT IN (SELECT StackNo FROM StackMST)";

// Removes the rows of the dependent tables whose item no longer exists, which
// the renumbering would otherwise attach to another item.
bool PurgeOrphans(SqlConnection& connection) {
    for (const folder_db::DependantTable& dependant : folder_db::kDependantTables) {
        if (!connection.Execute("DELETE " + OrphanRowsOf(dependant))) return false;
    }
    return true;
}

// Makes single items of the pages whose stack no longer exists: they would
// otherwise follow whichever stack is renumbered to their StackNo, or
// collide with its pages.
bool UnstackOrphanPages(SqlConnection& connection) {
    return connection.Execute("UPDATE ItemMST SET StackNo = NULL, PageNo = NULL WHERE " +
                              std::string(kOrphanPage));
}

// An SQL value, true when the numbers of `table` are 1, 2, ... already, so
// the renumbering changes none (the numbers are unique keys).
std::string DenseNumberingTest(std::string_view table, std::string_view number) {
    const std::string column(number);
    return "(SELECT count(*) = coalesce(max(" + column + "), 0) AND coalesce(min(" + column +
           "), 1) = 1 FROM " + std::string(table) + ")";
}

// One row, one value: 1 when the repairs and the renumbering would change no
// row, else 0.
std::string NothingToRenumberQuery() {
    std::string query = "SELECT " + DenseNumberingTest("ItemMST", "ItemNo") + " AND " +
                        DenseNumberingTest("StackMST", "StackNo") +
                        " AND NOT EXISTS (SELECT 1 FROM ItemMST WHERE " + std::string(kOrphanPage) +
                        ")";
    for (const folder_db::DependantTable& dependant : folder_db::kDependantTables) {
        query += " AND NOT EXISTS (SELECT 1 " + OrphanRowsOf(dependant) + ")";
    }
    return query;
}

std::string DatabaseFileOf(std::string_view folder, std::string_view name) {
    return platform::JoinPath(platform::WithoutTrailingSeparator(folder), name);
}

bool IsFolder(std::string_view path) {
    return platform::KindOf(path) == platform::EntryKind::Folder;
}

// Gives every row of `numbers` (ascending) the numbers 1, 2, ... through the
// statements of `renumbering`. A new number never exceeds the row's own, so
// it never meets a number still in use.
template <typename Statements>
bool Renumber(SqlConnection& connection, SqlRows& rows, const Statements& renumbering) {
    std::int32_t next = 1;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext(), ++next) {
        const std::int32_t number = rows.GetLong(0);
        if (number == next) continue;
        for (const auto& statement : renumbering) {
            if (!connection.Execute(statement, {next, number})) return false;
        }
    }
    return true;
}

}  // namespace

CFolderDB::~CFolderDB() {
    // A destructor has no caller to tell; the failure stays in the record.
    if (IsOpen()) static_cast<void>(CloseFolder());
}

std::int32_t CFolderDB::CheckTitle(std::string_view title, TitleKind kind,
                                   std::string_view operation) {
    if (IsValidTitle(title)) return fdb::kOk;
    return Fail(fdb::kBadArgument, TitleRuleMessage(title, kind, operation));
}

std::int32_t CFolderDB::DoesFolderExist(std::string_view folder, std::int32_t& found,
                                        std::int32_t& version) {
    const std::int32_t checked = OpenCheckedFolder(folder, found, version);
    // Open after a success only when this check opened it.
    if (checked == fdb::kOk && IsOpen()) CloseQuietly();
    return checked;
}

std::int32_t CFolderDB::OpenCheckedFolder(std::string_view folder, std::int32_t& found,
                                          std::int32_t& version) {
    found = 0;
    const bool wasOpen = IsOpen();
    const std::int32_t checked = Guarded("MemoryException :DoesFolderExist", [&] {
        if (wasOpen) {
            return Fail(fdb::kAlreadyOpen,
                        "すでにデータベースがオープンされています。:DoesFolderExist");
        }
        if (folder.empty())
            return Fail(fdb::kBadArgument, "文字列が、空文字列です。:DoesFolderExist");
        if (!IsFolder(folder)) {
            return Fail(fdb::kBadArgument, "指定されたディレクトリが在りません。:DoesFolderExist");
        }
        const std::string path = platform::WithoutTrailingSeparator(folder);
        const std::string file = platform::JoinPath(path, kDatabaseFile);
        const platform::EntryKind kind = platform::KindOf(file);
        // Nothing there holds records; an empty file is not opened, since the
        // engine would write into it.
        if (kind == platform::EntryKind::Missing || kind == platform::EntryKind::Folder ||
            IsEmptyFile(file)) {
            return fdb::kOk;
        }
        const std::int32_t opened = CheckExistingDatabase(file, found, version);
        if (opened == fdb::kOk && IsOpen()) folderPath_ = path;
        return opened;
    });
    // A database that failed its check is not kept.
    if (checked != fdb::kOk && !wasOpen && IsOpen()) CloseQuietly();
    return checked;
}

// Checks the database on the object's own connection, which it leaves open
// when the check passes; a database of the Windows program is not opened.
std::int32_t CFolderDB::CheckExistingDatabase(const std::string& file, std::int32_t& found,
                                              std::int32_t& version) {
    constexpr std::string_view kEngineMessage = "DAOのエラーです。:DoesFolderExist";
    // A file held open here must not be read past the engine: closing any
    // other descriptor of it would drop the holder's locks.
    if (IsDatabaseOpenInProcess(file))
        return FailEngine(DatabaseLockedError(), std::string(kEngineMessage));
    if (IsJetDatabaseFile(file)) {
        found = 1;
        version = 0;
        return fdb::kOk;
    }
    if (!connection_.Open(file, FolderDbKey(), SqlOpenMode::ReadWrite)) {
        return FailEngine(connection_.LastError(), std::string(kEngineMessage));
    }
    SqlRows rows;
    if (!connection_.Query("SELECT " + std::string(recordset::kVersion) + " FROM SysEnv", {},
                           rows)) {
        return FailEngine(connection_.LastError(), std::string(kEngineMessage));
    }
    if (!rows.MoveFirst()) {
        return Fail(fdb::kBadArgument, "FBDBのデータベースではありません。:DoesFolderExist");
    }
    version = rows.GetLong("DatabaseVersion");
    if (rows.GetText("ApplicationVersion") == kApplicationVersionBeforeUpgrade) {
        const bool upgraded = connection_.Execute(
                                  "UPDATE ItemMST SET FullTextLevel = 1 "
                                  "WHERE ItemExt IN ('html', 'htm', 'mht', 'mhtml', 'eml')") &&
                              connection_.Execute("UPDATE SysEnv SET ApplicationVersion = ?",
                                                  {kApplicationVersionCurrent});
        if (!upgraded) return FailEngine(connection_.LastError(), std::string(kEngineMessage));
    }
    found = 1;
    return fdb::kOk;
}

std::int32_t CFolderDB::InitFolder(std::string_view templateFolder, std::string_view newFolder) {
    return Guarded("MemoryException :InitFolder", [&] {
        if (templateFolder.empty() || newFolder.empty() || templateFolder == newFolder ||
            platform::SamePath(templateFolder, newFolder)) {
            return Fail(fdb::kBadArgument,
                        "指定されたFolderが空文字列か、または一致しています:InitFolder");
        }
        std::int32_t found = 0;
        std::int32_t version = 0;
        const std::int32_t checked = DoesFolderExist(templateFolder, found, version);
        if (checked != fdb::kOk) return PassUp(checked, ":InitFolder");
        if (found != 1) {
            return Fail(fdb::kBadArgument,
                        "コピー元 (" + std::string(templateFolder) + ") が在りません:InitFolder");
        }
        if (!IsFolder(newFolder)) {
            return Fail(fdb::kBadArgument,
                        "コピー先 (" + std::string(newFolder) + ") が在りません: InitFolder");
        }
        // A backup there holds the records of the database being replaced; the
        // new database's first compaction would write over it.
        return ReplaceDatabase(DatabaseFileOf(templateFolder, kDatabaseFile),
                               DatabaseFileOf(newFolder, kDatabaseFile), "InitFolder",
                               fdb::kTemplateCopyFailed, "コピーに失敗",
                               DatabaseFileOf(newFolder, kBackupFile));
    });
}

std::int32_t CFolderDB::RestoreFolderBackup(std::string_view folder) {
    return Guarded("MemoryException :RestoreFolderBackup", [&] {
        if (folder.empty()) {
            return Fail(fdb::kBadArgument, "文字列が、空文字列です。:RestoreFolderBackup");
        }
        const std::string backup = DatabaseFileOf(folder, kBackupFile);
        if (platform::KindOf(backup) != platform::EntryKind::File) return fdb::kOk;
        return ReplaceDatabase(
            backup, DatabaseFileOf(folder, kDatabaseFile), "RestoreFolderBackup", fdb::kDamaged,
            "データベースファイルのコピーまたは削除に失敗しました。 : RestoreFolderBackup");
    });
}

std::int32_t CFolderDB::ReplaceDatabase(const std::string& source, const std::string& target,
                                        std::string_view operation, std::int32_t copyFailure,
                                        std::string copyFailureMessage,
                                        const std::string& asideFirst) {
    if (IsDatabaseOpenInProcess(source) || IsDatabaseInUse(target)) {
        return FailEngine(DatabaseLockedError(), "DAOのエラーです。:" + std::string(operation));
    }
    int error = 0;
    std::string asideName;
    if (!asideFirst.empty() && platform::KindOf(asideFirst) != platform::EntryKind::Missing) {
        error = MoveFileAside(asideFirst, &asideName);
    }
    if (error == 0 && platform::KindOf(target) != platform::EntryKind::Missing &&
        !IsFolderDatabaseFile(target)) {
        error = MoveFileAside(target);
    }
    if (error == 0) error = ReplaceDatabaseFile(source, target);
    if (error == 0) return fdb::kOk;
    // Nothing was copied: the file moved aside first goes back.
    if (!asideName.empty()) {
        std::rename(platform::JoinPath(platform::FolderOf(asideFirst), asideName).c_str(),
                    asideFirst.c_str());
    }
    Fail(copyFailure, std::move(copyFailureMessage));
    if (copyFailure == fdb::kTemplateCopyFailed) {
        lastError_.SystemError = static_cast<std::uint32_t>(error);
    }
    return copyFailure;
}

std::int32_t CFolderDB::OpenFolder(std::string_view folder, std::int32_t readOnly) {
    return Guarded("MemoryException :OpenFolder", [&] {
        if (folder.empty()) return Fail(fdb::kBadArgument, "空文字列が指定されました :OpenFolder");
        if (IsOpen()) return Fail(fdb::kAlreadyOpen, "すでにDBがオープンされています。:OpenFolder");
        const std::string path = platform::WithoutTrailingSeparator(folder);
        if (!connection_.Open(platform::JoinPath(path, kDatabaseFile), FolderDbKey(),
                              readOnly != 0 ? SqlOpenMode::ReadOnly : SqlOpenMode::ReadWrite)) {
            return FailEngine(connection_.LastError(), "DAOのエラーです。:OpenFolder");
        }
        folderPath_ = path;
        return fdb::kOk;
    });
}

std::int32_t CFolderDB::CloseFolder() {
    if (!IsOpen()) return Fail(fdb::kNotOpen, "すでにDBがクローズされています: CloseFolder");
    CloseQuietly();
    return fdb::kOk;
}

void CFolderDB::CloseQuietly() {
    PostEnumerations();
    connection_.Close();
    folderPath_.clear();
}

// Snapshots hold no engine resources, so closing an enumeration cannot fail.
void CFolderDB::PostEnumerations() {
    itemList_.reset();
    stackList_.reset();
    sortList_.reset();
    annBoxList_.reset();
    stackExList_.reset();
    itemExList_.reset();
}

std::int32_t CFolderDB::CompactFolder(std::string_view folder) {
    const std::int32_t opened = OpenFolder(folder, 0);
    if (opened != fdb::kOk) return PassUp(opened, ":CompactFolder");
    bool rewritten = false;
    const std::int32_t result = CompactOpenDatabase(rewritten);
    if (result != fdb::kOk) {
        CloseQuietly();
        return result;
    }
    const std::int32_t closed = CloseFolder();
    return closed == fdb::kOk ? fdb::kOk : PassUp(closed, ":CompactFolder");
}

// The connection holds what became the backup once the files were
// rewritten: the folder's new database is opened in its place.
std::int32_t CFolderDB::CompactOpenFolder() {
    bool rewritten = false;
    const std::int32_t result = CompactOpenDatabase(rewritten);
    if (result != fdb::kOk || !rewritten) {
        if (result != fdb::kOk) CloseQuietly();
        return result;
    }
    const std::string folder = folderPath_;
    CloseQuietly();
    const std::int32_t opened = OpenFolder(folder, 0);
    return opened == fdb::kOk ? fdb::kOk : PassUp(opened, ":CompactFolder");
}

// A database that is numbered densely already and has no free pages would
// come out of the export as it went in: it only gets its backup refreshed.
std::int32_t CFolderDB::CompactOpenDatabase(bool& rewritten) {
    bool compact = false;
    std::int32_t result = Guarded("MemoryException : CompactFolder", [&] {
        if (!IsCompact(compact)) return FailStatement(kCompactEngineMessage);
        return compact ? fdb::kOk : RenumberRows();
    });
    if (result != fdb::kOk) return result;
    result = Guarded("MemoryException CDaoError CompactDatabaseに失敗しました。 : CompactFolder",
                     [&] { return compact ? RefreshBackup() : RewriteFiles(); });
    rewritten = result == fdb::kOk && !compact;
    return result;
}

std::int32_t CFolderDB::RenumberRows() {
    SqlTransaction transaction(connection_);
    bool done = transaction.Begin() && PurgeOrphans(connection_) && UnstackOrphanPages(connection_);
    SqlRows items;
    SqlRows stacks;
    done = done && connection_.Query("SELECT ItemNo FROM ItemMST ORDER BY ItemNo", {}, items) &&
           Renumber(connection_, items, ItemRenumbering()) &&
           connection_.Query("SELECT StackNo FROM StackMST ORDER BY StackNo", {}, stacks) &&
           Renumber(connection_, stacks, kStackRenumbering) && transaction.Commit();
    if (!done) return FailEngine(connection_.LastError(), std::string(kCompactEngineMessage));
    return fdb::kOk;
}

// Reads, without writing, whether the database is as compact as compaction
// would make it: nothing to repair or renumber and no free pages.
bool CFolderDB::IsCompact(bool& compact) {
    SqlRows nothingToRenumber;
    SqlRows freePages;
    if (!connection_.Query(NothingToRenumberQuery(), {}, nothingToRenumber) ||
        !connection_.Query("PRAGMA freelist_count", {}, freePages) ||
        !nothingToRenumber.MoveFirst() || !freePages.MoveFirst()) {
        return false;
    }
    compact = nothingToRenumber.GetLong(0) == 1 && freePages.GetLong(0) == 0;
    return true;
}

// The backup becomes a copy of the database as it is, written while this
// object holds the database, so that no other opener changes it meanwhile.
// A backup that already holds the same bytes (nothing was written since the
// last selection) is left as it is: rewriting it would only cost a copy and
// a flush to disk.
std::int32_t CFolderDB::RefreshBackup() {
    const std::string database = platform::JoinPath(folderPath_, kDatabaseFile);
    const std::string backup = platform::JoinPath(folderPath_, kBackupFile);
    if (platform::SameBytesInTwoFiles(database, backup) ||
        platform::CopyFileAtomically(database, backup)) {
        return fdb::kOk;
    }
    return Fail(fdb::kDamaged, std::string(kCompactFileMessage));
}

// The engine's locks are advisory, so the files are rewritten while this
// object still holds the database: no other opener can slip in between. The
// compact copy is written first; only then does the database as it is become
// the backup (a second name for the same file where the file system has
// them, else the file itself moved) and the copy take its name. Every step
// that fails puts back what was there, so the folder keeps an openable
// "info.mdb".
std::int32_t CFolderDB::RewriteFiles() {
    const std::string database = platform::JoinPath(folderPath_, kDatabaseFile);
    const std::string backup = platform::JoinPath(folderPath_, kBackupFile);
    const std::string backupTemporary = platform::JoinPath(folderPath_, kBackupTemporary);
    const std::string compactTemporary = platform::JoinPath(folderPath_, kCompactTemporary);
    if (!ExportTo(compactTemporary)) {
        const EngineError error = connection_.LastError();
        DeleteFileForce(compactTemporary);
        return FailEngine(error, std::string(kCompactDatabaseMessage));
    }
    const bool linked = DeleteFileForce(backupTemporary) == 0 &&
                        ::link(database.c_str(), backupTemporary.c_str()) == 0;
    const bool backedUp = linked ? std::rename(backupTemporary.c_str(), backup.c_str()) == 0
                                 : std::rename(database.c_str(), backup.c_str()) == 0;
    if (backedUp && std::rename(compactTemporary.c_str(), database.c_str()) == 0) {
        return fdb::kOk;
    }
    if (backedUp && linked) ::unlink(backup.c_str());
    if (backedUp && !linked) std::rename(backup.c_str(), database.c_str());
    DeleteFileForce(backupTemporary);
    DeleteFileForce(compactTemporary);
    return Fail(fdb::kDamaged, std::string(kCompactFileMessage));
}

// Writes a compact copy of the open database to a new file at `path`.
bool CFolderDB::ExportTo(const std::string& path) {
    if (DeleteFileForce(path) != 0 || DeleteFileForce(path + "-journal") != 0) return false;
    if (!connection_.Attach(path, kExportAlias, FolderDbKey())) return false;
    bool exported = false;
    {
        SqlTransaction transaction(connection_);
        exported =
            transaction.Begin() &&
            connection_.Execute("SELECT sqlcipher_export('" + std::string(kExportAlias) + "')") &&
            transaction.Commit();
    }
    const bool detached = connection_.Detach(kExportAlias);
    return exported && detached;
}

std::int32_t CFolderDB::Fail(std::int32_t code, std::string message) {
    lastError_ = FolderDbError{};
    lastError_.Code = code;
    lastError_.Message = std::move(message);
    return code;
}

std::int32_t CFolderDB::FailEngine(const EngineError& error, std::string message) {
    Fail(fdb::kEngineError, std::move(message));
    lastError_.EngineErrorCode = error.Code;
    lastError_.Source = error.Source;
    lastError_.Description = error.Description;
    lastError_.HelpFile = error.HelpFile;
    lastError_.HelpContext = error.HelpContext;
    return fdb::kEngineError;
}

std::int32_t CFolderDB::PassUp(std::int32_t code, std::string_view caller) {
    lastError_.Message += caller;
    return code;
}

std::int32_t CFolderDB::FailStatement(std::string_view message) {
    return FailEngine(connection_.LastError(), std::string(message));
}

std::int32_t CFolderDB::CheckWritable(std::string_view operation, std::string_view separator) {
    if (!IsOpen()) {
        return Fail(fdb::kNotOpen, "DBがオープンされていません。" + std::string(separator) +
                                       std::string(operation));
    }
    if (!CanUpdate()) {
        return Fail(fdb::kReadOnly,
                    "リードオンリーです。" + std::string(separator) + std::string(operation));
    }
    return fdb::kOk;
}

std::int32_t CFolderDB::CheckEditable(std::string_view operation, std::string_view separator) {
    const std::int32_t writable = CheckWritable(operation, separator);
    if (writable != fdb::kOk) return writable;
    if (IsEnumerating()) {
        return Fail(fdb::kWrongState,
                    "GetFirst..(),GetNext..()のループ中です。: " + std::string(operation));
    }
    return fdb::kOk;
}

namespace folder_db {

std::string Placeholders(std::size_t count) {
    std::string placeholders;
    for (std::size_t i = 0; i < count; ++i)
        placeholders += i == 0 ? "?" : ", ?";
    return placeholders;
}

std::string MissingItemMessage(std::int32_t itemNo, std::string_view operation) {
    return "指定されたItemNo(" + std::to_string(itemNo) +
           ")が存在しません。: " + std::string(operation);
}

std::string MissingStackMessage(std::int32_t stackNo, std::string_view operation) {
    return "指定されたStackNo(" + std::to_string(stackNo) +
           ")が存在しません。: " + std::string(operation);
}

}  // namespace folder_db
