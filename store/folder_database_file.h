// The database files of a document folder as files: telling a folder database
// of this system from any other file found under its name, moving such a file
// aside instead of destroying it, and putting a copy in a database file's
// place. Callers make sure first that no connection holds the files
// (store/database_use.h).
#pragma once

#include <string>

// True when the file starts like a database of the Windows program's engine.
bool IsJetDatabaseFile(const std::string& path);

// True when the file opens with the folder-database key and has the SysEnv
// table: a folder database of this system, damaged or not in its rows.
bool IsFolderDatabaseFile(const std::string& path);

// Renames the file to a dated name with the reserved prefix beside it
// ("~mb.info-20240131-235959.mdb" for "info.mdb"), never over another file.
// 0, or the system error number.
[[nodiscard]] int MoveFileAside(const std::string& path);

// Copies `source` over `target` through a temporary file that is renamed into
// place, so that `target` is never half written; a stale rollback journal of
// `target` is removed first, since the engine would replay it into the copy.
// 0, or the system error number.
[[nodiscard]] int ReplaceDatabaseFile(const std::string& source, const std::string& target);
