/*
 * Passes a failure's stored message to the warning box, falling back on a registered document
 * database, and hands the code back so that callers can test it.
 */
#include "store/show_folder_db_error.h"

#include "platform/prompter.h"
#include "store/folder_db.h"
#include "store/result_codes.h"

namespace {
// Not owned; clear it before the database goes away.
const CFolderDB* documentFolderDb = nullptr;
}

void SetDocumentFolderDb(const CFolderDB* db) {
    documentFolderDb = db;
}

std::int32_t ShowFolderDbError(std::int32_t code, bool skipNegative, const CFolderDB* db) {
    if (code == 0 || (skipNegative && code < 0)) return code;
    if (db == nullptr) db = documentFolderDb;
    if (db != nullptr) platform::Warn(db->GetLastError().Message);
    return code;
}

bool ShowFolderDbErrorIfAny(std::int32_t code) {
    return ShowFolderDbError(code) != fdb::kOk;
}
