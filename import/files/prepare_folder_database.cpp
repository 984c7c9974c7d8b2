/*
 * Checks the folder's database through the document, then has InitFolder make one from the
 * program's "db" folder only when the check succeeds and finds none.
 */
#include "import/files/prepare_folder_database.h"

#include <string_view>

#include "app/document/fb3_doc.h"
#include "platform/paths.h"
#include "store/known_folders.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr std::string_view kTemplateFolder = "db";

}  // namespace

bool PrepareFolderDatabase(CFB3Doc& document, const std::string& folderPath) {
    std::int32_t found = 0;
    if (document.VerifyFolderDatabase(folderPath, found) != fdb::kOk) return false;
    // An existing database returns here, so InitFolder never runs over it.
    if (found != 0) return true;
    return !ShowFolderDbErrorIfAny(document.FolderDb().InitFolder(
        platform::JoinPath(ProgramFolder(), kTemplateFolder), folderPath));
}
