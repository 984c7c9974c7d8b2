#include "app/absent_import_service.h"

#include "app/command_line.h"
#include "platform/prompter.h"

namespace {

void Fail(RequestKind kind) {
    platform::CurrentPrompter().notify({HandOverFailureMessage(kind)});
}

}  // namespace

void AbsentImportService::RunFb2Migration(const std::string&) {
    Fail(RequestKind::Migration);
}

void AbsentImportService::RunQlpImport(const std::string&) {
    Fail(RequestKind::ImportDescription);
}

void AbsentImportService::RunCommandLineImport(const std::string&) {
    Fail(RequestKind::CommandLineImport);
}
