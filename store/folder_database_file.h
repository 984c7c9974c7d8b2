// The database files of a document folder as files: what stands under a
// database file's name, telling a folder database of this system from any
// other file found there, moving such a file aside instead of destroying it,
// and putting a copy in a database file's place. Callers make sure first that no connection holds
// the files (store/database_use.h).
#pragma once

#include <string>

// What the file system shows under a database file's name, before any
// engine reads it: nothing, a folder, an empty file, a file this user may not
// read, or a file to hand to the engine.
enum class DatabaseFileState { Missing, Folder, Empty, NoPermission, Present };
DatabaseFileState DatabaseFileStateOf(const std::string& path);

// True for a plain file of zero bytes: no database, whatever its name. The
// engine would write its header into it on opening.
bool IsEmptyFile(const std::string& path);

// True when the file starts like a database of the Windows program's engine.
bool IsJetDatabaseFile(const std::string& path);

// True when the file opens with the folder-database key and has the SysEnv
// table: a folder database of this system, damaged or not in its rows.
bool IsFolderDatabaseFile(const std::string& path);

// Renames the file (or folder) to a dated name with the reserved prefix
// beside it ("~mb.info-20240131-235959.mdb" for "info.mdb"), never over
// another file, and gives that name in `asideName` when asked. 0, or the
// system error number.
[[nodiscard]] int MoveFileAside(const std::string& path, std::string* asideName = nullptr);

// Copies `source` over `target` through a temporary file that is renamed into
// place, so that `target` is never half written; a stale rollback journal of
// `target` is removed first, since the engine would replay it into the copy.
// 0, or the system error number.
[[nodiscard]] int ReplaceDatabaseFile(const std::string& source, const std::string& target);
