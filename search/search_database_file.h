// Opening a desktop's search database: the file "infos.mdb" in the desktop's
// root folder, encrypted with the folder-database key like every database of
// the system. `CSearchDB::Open` calls it.
//   - A missing file is copied from the template "db/infos.mdb" of the
//     program folder.
//   - A file that is not a readable search database (a database of the
//     Windows program, a damaged file, one made with another key or lacking
//     a table) is moved aside under a dated "~mb." name, with a notice
//     through the prompter, and a copy of the template takes its place; it
//     is never overwritten or deleted.
//   - A file another connection holds, one this user may not read or write,
//     or a root where no file can be made fails with the reason.
#pragma once

#include <string>

#include "store/sql_connection.h"

enum class SearchDatabaseOutcome {
    Opened,    // the desktop's own file
    Created,   // there was none: a copy of the template
    Replaced,  // the unreadable file moved aside, a copy of the template
    Failed,
};

struct SearchDatabaseOpening {
    SearchDatabaseOutcome outcome = SearchDatabaseOutcome::Failed;
    // Replaced: the name the unreadable file now has, in the root folder.
    std::string asideName;
    // Failed: why, in the user's words, naming the file.
    std::string reason;
};

// The file's path in the desktop root `rootFolder`.
std::string SearchDatabasePath(const std::string& rootFolder);

// Opens the search database of the desktop root `rootFolder` on the closed
// `connection`, for reading and writing; on failure the connection stays
// closed.
SearchDatabaseOpening OpenSearchDatabase(const std::string& rootFolder, SqlConnection& connection);
