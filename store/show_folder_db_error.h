// Shows a folder database's last failure to the user: the one place where the
// folder store's failures reach a message box.
#pragma once

#include <cstdint>

class CFolderDB;

// Shows the last message of `db` (or, when none is given, of the document's
// folder database) and returns `code`. Shows nothing for 0, nor for a
// negative code when `skipNegative` is set.
std::int32_t ShowFolderDbError(std::int32_t code, bool skipNegative = false,
                               const CFolderDB* db = nullptr);

// Shows the document's folder database's last message when `code` is not 0;
// true when it was not, so that a caller can show a failure and stop at once.
bool ShowFolderDbErrorIfAny(std::int32_t code);

// Names the folder database of the application's document, which
// `ShowFolderDbError` uses when it is given none; null clears it.
void SetDocumentFolderDb(const CFolderDB* db);
