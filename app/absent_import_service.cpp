/*
 * Makes a missing thumbnail through the thumbnail maker and stores it in the given folder
 * database. The three queued requests do no work and only notify the user, with a message chosen
 * by the request's kind.
 */
#include "app/absent_import_service.h"

#include "app/command_line.h"
#include "import/thumbnail.h"
#include "platform/prompter.h"
#include "store/folder_db.h"

namespace {

void Fail(RequestKind kind) {
    platform::CurrentPrompter().notify({HandOverFailureMessage(kind)});
}

}  // namespace

// The leading `::` selects the free function, since the plain name would find this method; the
// callback hands the result of storing back to it.
void AbsentImportService::CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                                          const ItemInfo& item) {
    ::CreateThumbnail({}, control, item,
                      [&folderDb](const ThumbInfo& thumb) { return folderDb.SetThumbInfo(thumb); });
}

void AbsentImportService::RunFb2Migration(const std::string&) {
    Fail(RequestKind::Migration);
}

void AbsentImportService::RunQlpImport(const std::string&) {
    Fail(RequestKind::ImportDescription);
}

void AbsentImportService::RunCommandLineImport(const std::string&) {
    Fail(RequestKind::CommandLineImport);
}
