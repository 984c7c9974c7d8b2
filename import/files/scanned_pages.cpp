#include "import/files/scanned_pages.h"

#include <map>
#include <vector>

#include "app/core/work_folders.h"
#include "app/document/fb3_doc.h"
#include "app/document/import_progress.h"
#include "import/files/multi_file_import.h"
#include "import/files/prepare_folder_database.h"
#include "import/import_names.h"
#include "import/title_lookup.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/folder_files.h"

namespace {

constexpr std::string_view kScanPageExtension = ".bmp";

// Leaves the scan output folder empty when the registration ends, however
// it ends: what it still holds (pages not imported) is moved into a rescue
// folder first, and the user is told where.
class ScanOutputRescue {
public:
    explicit ScanOutputRescue(std::string scanOut) : scanOut_(std::move(scanOut)) {}
    ~ScanOutputRescue() {
        const std::string rescue = MoveIntoRescueFolder(scanOut_);
        if (!rescue.empty())
            platform::Inform("取り込めなかったスキャン画像を次のフォルダに移しました。\n" + rescue,
                             {}, platform::Raise::MainWindow);
    }
    ScanOutputRescue(const ScanOutputRescue&) = delete;
    ScanOutputRescue& operator=(const ScanOutputRescue&) = delete;

private:
    std::string scanOut_;
};

// The numbered pages from 1 up to the first number missing, by their names
// in the folder: the scan pipeline's "1.bmp" and "1.BMP" alike.
std::vector<std::string> ScannedPages(const std::string& scanOut) {
    std::map<std::string, std::string> files;  // lower-case name -> name
    for (const platform::FolderEntry& entry :
         platform::ListFolder(scanOut).value_or(std::vector<platform::FolderEntry>{})) {
        if (entry.kind == platform::EntryKind::File)
            files.emplace(platform::ToLowerAscii(entry.name), entry.name);
    }
    std::vector<std::string> pages;
    for (int page = 1;; ++page) {
        const auto found = files.find(ScanPageFileName(page));
        if (found == files.end()) return pages;
        pages.push_back(found->second);
    }
}

}  // namespace

void RegisterScanOutput(CFB3Doc& document, const ImportCaptures& captures) {
    const std::string scanOut = WorkFolder(kScanOutWorkFolder);
    if (scanOut.empty()) return;
    const ScanOutputRescue rescue(scanOut);
    const std::string folder = document.Holder().GetPath();
    if (!PrepareFolderDatabase(document, folder)) return;
    if (!document.SelectFolder(folder, true)) {
        platform::Inform("パスが不正です。(DISI:01)", {}, platform::Raise::MainWindow);
        return;
    }
    ImportBatch batch{.sourceFolder = scanOut,
                      .files = ScannedPages(scanOut),
                      .destination = platform::WithTrailingSeparator(folder),
                      .scanPostProcessing = true,
                      .showMessages = true};
    if (batch.files.empty()) return;
    const std::size_t count = batch.files.size();
    batch.stackTitle = document.MakeScanTitle();
    if (count > 1) {
        FolderTitleLookup lookup(document.FolderDb());
        batch.stackTitle = MakeUniqueStackTitle(lookup, batch.stackTitle);
    }
    for (std::size_t page = 1; page <= count; ++page) {
        batch.titles.push_back(batch.stackTitle +
                               (count > 1 ? PageSuffix(static_cast<int>(page)) : std::string()) +
                               std::string(kScanPageExtension));
    }
    ObjectKey key;
    std::vector<ImportResult> results;
    {
        const std::unique_ptr<ImportProgress> progress = document.ShowImportProgress();
        progress->CheckCancel();
        progress->SetFileCount(static_cast<int>(count));
        // A stop leaves its pages in the scan output folder, which the rescue
        // takes care of.
        static_cast<void>(ImportFileBatch(document, captures, batch, *progress, &key, &results));
    }
    document.MakeListForThumbView(batch.destination, false);
    if (key.Number != 0) document.SelectEntryByKey(key);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i] == ImportResult::Done)
            DeleteFileForce(platform::JoinPath(scanOut, batch.files[i]));
    }
}
