// One folder's database "info.mdb" while it is open. Every operation returns a
// result code (store/result_codes.h) and records its failures in the
// database's last-error record. Owned by whoever opened the folder: the
// document for the current folder, or a caller for a second, local folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/folder_db_error.h"
#include "store/title_rule.h"

class CFolderDB {
public:
    CFolderDB() = default;
    CFolderDB(const CFolderDB&) = delete;
    CFolderDB& operator=(const CFolderDB&) = delete;

    // A copy of the last-error record.
    FolderDbError GetLastError() const { return lastError_; }

    // Applies the title rule to a title taken from a caller: 0, or 10 with
    // the rule's message naming `operation`.
    std::int32_t CheckTitle(std::string_view title, TitleKind kind, std::string_view operation);

private:
    // Records a failure that carries a message and returns its code.
    std::int32_t Fail(std::int32_t code, std::string message);

    FolderDbError lastError_;
};
