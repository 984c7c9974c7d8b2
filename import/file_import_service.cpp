#include "import/file_import_service.h"

#include <exception>
#include <new>

#include "app/command_line.h"
#include "import/file_import.h"
#include "import/image_formats.h"
#include "import/multi_file_import.h"
#include "import/scanned_pages.h"
#include "import/thumbnail.h"
#include "platform/prompter.h"
#include "store/folder_db.h"

namespace {

// Runs one piece of import work; an exception ends it as stopped, with the
// reason told.
template <typename Work>
int Guarded(Work&& work) {
    const auto tell = [](const char* text, platform::PromptIcon icon) {
        platform::CurrentPrompter().notify({text, "", icon, true});
        return kImportStopped;
    };
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return tell("メモリが不足しています。\n処理を中断します。", platform::PromptIcon::Warning);
    } catch (const std::exception&) {
        return tell("インポート中にエラーが発生しました。\n処理を中断します。",
                    platform::PromptIcon::None);
    }
}

void TellRequestFailed(RequestKind kind) {
    platform::CurrentPrompter().notify({HandOverFailureMessage(kind)});
}

}  // namespace

FileImportService::FileImportService(PrinterCapture capture) : capture_(std::move(capture)) {}

int FileImportService::ImportFile(CFB3Doc& document, ImportProgress* progress, ObjectKey* key,
                                  const std::string& source, const std::string& folder,
                                  const std::optional<std::string>& title,
                                  const std::optional<PanePoint>& position, bool scanPostProcessing,
                                  bool showMessages) {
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
    Guarded([&] {
        RegisterScanOutput(document);
        return kImportDone;
    });
}

void FileImportService::CreateThumbnail(CFolderDB& folderDb, imaging::ImagingControl& control,
                                        const ItemInfo& item) {
    ::CreateThumbnail({}, control, item,
                      [&folderDb](const ThumbInfo& thumb) { return folderDb.SetThumbInfo(thumb); });
}

int FileImportService::GetBmpDpi(const std::string& path) {
    return ::GetBmpDpi(path);
}

void FileImportService::RunFb2Migration(const std::string&) {
    TellRequestFailed(RequestKind::Migration);
}

void FileImportService::RunQlpImport(const std::string&) {
    TellRequestFailed(RequestKind::ImportDescription);
}

void FileImportService::RunCommandLineImport(const std::string&) {
    TellRequestFailed(RequestKind::CommandLineImport);
}
