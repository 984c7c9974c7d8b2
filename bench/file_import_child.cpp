// The import of file_import_bench as a process of its own, timed against
// outside programs:
//
//   file_import_child --documents|--thumbnails FOLDER/ FILE...
//
// imports the files into the folder as a drop on the main window does (the
// import progress dialog over the window, the capture dialog for the
// thumbnails of PDF and office files) and exits with 0 when every file
// became a document, with its thumbnail for --thumbnails. It runs in the
// benchmark's private HOME, offscreen.
#include <QApplication>
#include <QMainWindow>
#include <string>
#include <vector>

#include "app/core/app_folders.h"
#include "app/core/profile_store.h"
#include "app/document/fb3_doc.h"
#include "app/import_progress_window.h"
#include "bench/imported_documents.h"
#include "import/capture_dialog_run.h"
#include "import/dlg_html_capture.h"
#include "import/files/file_import_service.h"
#include "platform/heap_tuning.h"
#include "platform/paths.h"
#include "store/folder_db_key.h"
#include "store/known_folders.h"
#include "tests/app/document_fakes.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    platform::KeepPageBuffersInTheHeap();  // as the program does at start
    QApplication application(argc, argv);
    InitAppFolders(std::string(MB_PROGRAM));
    SetProgramFolder(MB_BENCH_PROGRAM_FOLDER);
    // As the program does: the folder databases' key is derived while the
    // window is built.
    FolderDbKeyDerivation().Start();
    const bool withThumbnails = std::string(argv[1]) == "--thumbnails";
    const std::string folder = argv[2];
    const std::vector<std::string> files(argv + 3, argv + argc);

    ProfileStore profile(platform::JoinPath(DataFolder(), "MortenaB.conf"));
    testing_support::FakeWindows windows;
    FileImportService import(NewCaptureDialogRun, NewHtmlCaptureDialog());
    CFB3Doc document(profile, import);
    document.SetWindows(&windows);
    QMainWindow window;
    window.resize(1200, 800);
    window.show();
    {
        ImportProgressWindow progress(&window);
        document.ImportFileList(progress, files, folder);
    }
    const int documents = ImportedDocuments(document.FolderDb(), withThumbnails);
    return documents == static_cast<int>(files.size()) ? 0 : 1;
}
