// The program's side of the crash tests: a process that imports into a
// folder as the program does, killed at the crash point its environment
// names, or that selects the folder again as the next run of the program
// would. Usage:
//   import_crash_child import jpeg|tiff|batch <source folder> <folder>
//   import_crash_child open <folder>
// Exits 0 when the import or the selection went through without a message.
#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "import/files/file_import_service.h"
#include "platform/paths.h"
#include "tests/app/document_fakes.h"
#include "tests/app/document_fixture.h"
#include "tests/support/recording_prompter.h"

namespace {

bool Import(CFB3Doc& document, FileImportService& import, const std::string& kind,
            const std::string& sources, const std::string& folder) {
    const std::string destination = platform::WithTrailingSeparator(folder);
    if (kind == "batch") {
        testing_support::PaneLog log;
        testing_support::FakeProgress progress(log, 0);
        std::vector<ImportResult> results;
        const ImportBatch batch{.stackTitle = "set",
                                .sourceFolder = platform::WithTrailingSeparator(sources),
                                .files = {"p1.jpg", "p2.jpg", "p3.jpg"},
                                .destination = destination};
        return import.ImportFiles(document, batch, progress, nullptr, &results) == RunOutcome::Done;
    }
    const std::string source = platform::JoinPath(sources, kind == "jpeg" ? "a.jpg" : "t.tif");
    return document.ImportFile({.source = source, .folder = destination, .showMessages = true},
                               nullptr, nullptr) == ImportResult::Done;
}

bool Open(CFB3Doc& document, const std::string& folder) {
    std::int32_t found = 0;
    return document.VerifyFolderDatabase(folder, found) == 0 && found == 1 &&
           document.SelectFolder(folder, true);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    QGuiApplication application(argc, argv);
    const std::string home = std::getenv("HOME");
    if (!InitAppFolders(platform::JoinPath(home, "bin/mortenab"))) return 2;
    testing_support::UseOwnProgramFolder();
    testing_support::RecordingPrompterScope prompts;
    ProfileStore profile(platform::JoinPath(home, "MortenaB.conf"));
    testing_support::FakeWindows windows;
    FileImportService import{PrinterCaptureRun([] { return PrinterCaptures(); }),
                             [](imaging::ImagingControl&, const std::string&) { return 2; }};
    CFB3Doc document(profile, import);
    document.SetWindows(&windows);
    bool done = false;
    if (args.size() == 4 && args[0] == "import") {
        done = Import(document, import, args[1], args[2], args[3]);
    } else if (args.size() == 2 && args[0] == "open") {
        done = Open(document, args[1]);
    } else {
        return 2;
    }
    for (const std::string& text : prompts.prompter.texts())
        std::fprintf(stderr, "told: %s\n", text.c_str());
    return done && prompts.prompter.texts().empty() ? 0 : 1;
}
