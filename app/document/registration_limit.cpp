/*
 * Compares the folder's stored item count plus the addition with the limit, and warns the user
 * when the sum is greater.
 */
#include "app/document/registration_limit.h"

#include <string>

#include "platform/prompter.h"
#include "store/folder_db.h"
#include "store/show_folder_db_error.h"

bool RegistrationLimitReached(CFolderDB& db, std::int32_t adding, int limit,
                              const std::string& caption) {
    std::int32_t count = 0;
    if (ShowFolderDbErrorIfAny(db.GetTotalItemCount(count))) return true;
    // Landing exactly on the limit is allowed: with 1000, 998 + 2 passes and 999 + 2 is refused.
    if (count + adding <= limit) return false;
    platform::Warn("データの登録は、各フォルダ " + std::to_string(limit) + " 件までです。", caption,
                   platform::Raise::MainWindow);
    return true;
}
