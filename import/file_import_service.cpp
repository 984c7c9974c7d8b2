/*
 * Passes the application's import calls on to the functions that do the work, most of them inside
 * a guard that turns an exception into a message and a stopped result. The capture given at
 * construction is kept and lent to single-file imports and folder refreshes. A refresh calls back
 * through a small adapter when it meets a spool file or needs a printed document's thumbnail.
 * Outside requests run only while a request handler is set.
 */
#include "import/file_import_service.h"

#include <exception>
#include <new>

#include "app/fb3_doc.h"
#include "app/settings_block.h"
#include "import/file_import.h"
#include "import/folder_refresh.h"
#include "import/image_formats.h"
#include "import/multi_file_import.h"
#include "import/outside_requests.h"
#include "import/scanned_pages.h"
#include "import/thumbnail.h"
#include "platform/imaging/imaging_control.h"
#include "platform/prompter.h"
#include "store/folder_db.h"

namespace {

// Runs one piece of import work; an exception ends it as stopped, with the
// reason told.
template <typename Work>
int Guarded(Work&& work) {
    // Shows the message and yields kImportStopped, so each handler below is a single return.
    const auto tell = [](const char* text, platform::PromptIcon icon) {
        platform::CurrentPrompter().notify({text, "", icon, true});
        return kImportStopped;
    };
    // The bad_alloc handler has to come first: that type derives from std::exception, and the
    // general handler would otherwise take it and show the wrong message.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return tell("メモリが不足しています。\n処理を中断します。", platform::PromptIcon::Warning);
    } catch (const std::exception&) {
        return tell("インポート中にエラーが発生しました。\n処理を中断します。",
                    platform::PromptIcon::None);
    }
}

// What the refresh needs of the import: spool files imported without
// progress or messages, and thumbnails of printed documents captured.
class RefreshImportsOf final : public RefreshImports {
public:
    // Keeps references only, so the document and the capture must outlive this object; the methods
    // below make it on the stack for one call.
    RefreshImportsOf(CFB3Doc& document, const PrinterCapture& capture)
        : document_(document), capture_(capture) {}

    int ImportSpoolFile(const std::string& path, const std::string& folder) override {
        // In order: no progress and no key wanted back, then the source, the folder, no title, no
        // position, no scan post-processing and no messages.
        return ImportOneFile(document_, capture_, nullptr, nullptr,
                             {path, folder, std::nullopt, std::nullopt, false, false});
    }
    void MakePrinterThumbnail(const ItemInfo& item, const std::string& path) override {
        // Without a control the thumbnail is skipped silently and the refresh goes on.
        if (imaging::ImagingControl* control = document_.PrepareLeadControl(false)) {
            MakeCapturedThumbnail(*control, capture_, document_.FolderDb(), item, path, {});
        }
    }

private:
    CFB3Doc& document_;
    const PrinterCapture& capture_;
};

// Runs a request; an exception ends it, with the reason told.
template <typename Work>
void GuardedRun(Work&& work) {
    // Guarded needs an int from its work, so a fixed kImportDone is supplied and the result is
    // dropped.
    Guarded([&] {
        work();
        return kImportDone;
    });
}

}  // namespace

FileImportService::FileImportService(PrinterCapture capture) : capture_(std::move(capture)) {}

int FileImportService::ImportFile(CFB3Doc& document, ImportProgress* progress, ObjectKey* key,
                                  const std::string& source, const std::string& folder,
                                  const std::optional<std::string>& title,
                                  const std::optional<PanePoint>& position, bool scanPostProcessing,
                                  bool showMessages) {
    // Capturing by reference is enough because Guarded runs the work before it returns.
    return Guarded([&] {
        return ImportOneFile(document, capture_, progress, key,
                             {source, folder, title, position, scanPostProcessing, showMessages});
    });
}

int FileImportService::ImportFiles(CFB3Doc& document, ImportProgress& progress,
                                   const ImportBatch& batch, const std::string& destination,
                                   ObjectKey* key, const std::optional<PanePoint>& position,
                                   bool scanPostProcessing, bool showMessages,
                                   std::vector<int>* results) {
    return Guarded([&] {
        return ImportFileBatch(document, progress, batch, destination, key, position,
                               scanPostProcessing, showMessages, results);
    });
}

void FileImportService::RegisterScannedImages(CFB3Doc& document) {
    // The caller gets no result; a failure by exception shows only as the guard's message.
    Guarded([&] {
        RegisterScanOutput(document);
        return kImportDone;
    });
}

// Runs without the guard, so an exception reaches the caller. The folder database is handed over
// only as a callback that stores the finished thumbnail.
void FileImportService::CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                                        const ItemInfo& item) {
    ::CreateThumbnail({}, control, item,
                      [&folderDb](const ThumbInfo& thumb) { return folderDb.SetThumbInfo(thumb); });
}

int FileImportService::GetBmpDpi(const std::string& path) {
    // The leading :: picks the free function; without it the name would find this method, which
    // would call itself without end.
    return ::GetBmpDpi(path);
}

bool FileImportService::RefreshFolderFromDisk(CFB3Doc& document, RefreshProgress& progress,
                                              const std::string& folder, bool printerThumbnails) {
    // Declared before the refresh that is given it, so it is destroyed after it.
    RefreshImportsOf imports(document, capture_);
    FolderRefresh refresh(document, imports, document.Settings().RegistrationLimit);
    // True means stopped: both a true answer from the refresh and an exception become
    // kImportStopped, and the comparison turns that into true.
    return Guarded([&] {
               return refresh.RefreshFolderFromDisk(progress, folder, printerThumbnails)
                          ? kImportStopped
                          : kImportDone;
           }) == kImportStopped;
}

bool FileImportService::RegisterFilesInPlace(CFB3Doc& document, const std::string& folder,
                                             const std::vector<std::string>& names) {
    RefreshImportsOf imports(document, capture_);
    FolderRefresh refresh(document, imports, document.Settings().RegistrationLimit);
    // Here true means done, the reverse of RefreshFolderFromDisk; an exception gives
    // kImportStopped and therefore false.
    return Guarded([&] {
               return refresh.RegisterFilesInPlace(folder, names) ? kImportDone : kImportStopped;
           }) == kImportDone;
}

void FileImportService::RunFb2Migration(const std::string& request) {
    // With no request handler set, the request is dropped without a message.
    if (requests_ != nullptr) GuardedRun([&] { ::RunFb2Migration(*requests_, request); });
}

void FileImportService::RunQlpImport(const std::string& request) {
    if (requests_ != nullptr) GuardedRun([&] { ::RunQlpImport(*requests_, request); });
}

// Nothing is returned, so the caller cannot tell a dropped request from one that ran or was ended
// by an exception.
void FileImportService::RunCommandLineImport(const std::string& request) {
    if (requests_ != nullptr) GuardedRun([&] { ::RunCommandLineImport(*requests_, request); });
}
