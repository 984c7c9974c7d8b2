// The files of a document folder that its database does not list: after the
// database was replaced by an older one, the documents added since still lie
// in the folder as files.
#pragma once

#include <cstdint>

class CFolderDB;

// Counts the plain files of the open database's folder that no item names,
// neither as its page file nor as its attached text; hidden files, folders
// and the store's own files do not count. 0, or the code of the failed read
// (the database's last error tells it).
[[nodiscard]] std::int32_t CountUnlistedFiles(CFolderDB& db, std::int32_t& count);
