// What the document tells the user about a folder's database while making the
// folder current: that another program holds it, that it may not be read, the
// question whether to use its backup, what a restore from the backup left
// behind, and a compaction that failed. Shown through the prompter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/folder_database_file.h"
#include "store/folder_db_error.h"

// The folder's database is held by another program.
void TellDatabaseHeld(const std::string& folder);

// The database file `file` may not be read by this user.
void TellDatabaseNotReadable(const std::string& file);

// Says what is wrong with the folder's database: the engine's failure
// `error` for a file that is there, else what stands in its place; then asks
// whether to use the backup. True for Yes.
bool AskToUseBackup(DatabaseFileState state, const FolderDbError& error);

// The backup became the folder's database: how many files of the folder it
// does not list (when they could be counted) and the name the replaced
// database file was moved aside to (none when there was no file).
void TellBackupRestored(std::optional<std::int32_t> unlistedFiles, const std::string& asideName);

// The compaction of the folder's database failed with `code` and `error`;
// its backup stays as it was.
void TellCompactionFailed(const std::string& folder, std::int32_t code, const FolderDbError& error);
