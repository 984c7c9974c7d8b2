/*
 * Imports the numbered page images of the scan output folder into the document's current folder as
 * one batch. RegisterScanOutput sets up a ScanOutputRescue before any step that can fail, collects
 * the pages and their titles, imports them, and deletes the files that were taken in. The rescue
 * runs last, on leaving the function, and so finds only what was not imported. That order matters:
 * a page deleted late or not at all would be moved and reported as left over.
 */
#include "import/scanned_pages.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

#include "app/fb3_doc.h"
#include "app/import_progress.h"
#include "app/work_folders.h"
#include "import/file_import.h"
#include "import/import_names.h"
#include "import/title_lookup.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/folder_files.h"

namespace {

constexpr std::string_view kRescueWorkFolder = "rescue";
constexpr std::string_view kScanPageExtension = ".bmp";

void Say(const std::string& text) {
    platform::CurrentPrompter().notify({text, "", platform::PromptIcon::None, true});
}

// The local date and time now as "yyyymmdd-hhmmss".
std::string DatedName() {
    const platform::DateTimeParts now =
        platform::OleDate::Now().parts().value_or(platform::DateTimeParts{});
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return text;
}

// A new rescue folder named after the time now; empty when none can be
// made.
std::string MakeRescueFolder() {
    const std::string root = WorkFolder(kRescueWorkFolder);
    if (root.empty()) return {};
    const std::string name = DatedName();
    std::string folder = platform::JoinPath(root, name);
    // A name already in use gets a number from 2 upwards; any other mkdir error gives up, so the
    // loop cannot go on forever over a root that does not accept folders.
    for (int n = 2; ::mkdir(folder.c_str(), 0700) != 0; ++n) {
        if (errno != EEXIST) return {};
        folder = platform::JoinPath(root, name + "-" + std::to_string(n));
    }
    return folder;
}

// Leaves the scan output folder empty when the registration ends, however
// it ends: what it still holds (pages not imported) is moved into a rescue
// folder first, and the user is told where.
class ScanOutputRescue {
public:
    explicit ScanOutputRescue(std::string scanOut) : scanOut_(std::move(scanOut)) {}
    ~ScanOutputRescue() {
        // A folder that cannot be listed is treated as empty, so the destructor then ends without
        // a message.
        const std::vector<platform::FolderEntry> left =
            platform::ListFolder(scanOut_).value_or(std::vector<platform::FolderEntry>{});
        if (left.empty()) return;
        const std::string rescue = MakeRescueFolder();
        if (rescue.empty()) return;
        for (const platform::FolderEntry& entry : left) {
            std::rename(platform::JoinPath(scanOut_, entry.name).c_str(),
                        platform::JoinPath(rescue, entry.name).c_str());
        }
        Say("取り込めなかったスキャン画像を次のフォルダに移しました。\n" + rescue);
    }
    // A copy would run the rescue a second time on the same folder when it is destroyed.
    ScanOutputRescue(const ScanOutputRescue&) = delete;
    ScanOutputRescue& operator=(const ScanOutputRescue&) = delete;

private:
    std::string scanOut_;
};

// The numbered pages from 1 up to the first number missing, by their names
// in the folder: the scan pipeline's "1.bmp" and "1.BMP" alike.
std::vector<std::string> ScannedPages(const std::string& scanOut) {
    // emplace keeps the first entry for a key. If "1.bmp" and "1.BMP" both exist, the one listed
    // first becomes page 1 and the other is left in the folder.
    std::map<std::string, std::string> files;  // lower-case name -> name
    for (const platform::FolderEntry& entry :
         platform::ListFolder(scanOut).value_or(std::vector<platform::FolderEntry>{})) {
        if (entry.kind == platform::EntryKind::File)
            files.emplace(platform::ToLowerAscii(entry.name), entry.name);
    }
    std::vector<std::string> pages;
    // With 1.bmp, 2.bmp and 4.bmp present the result is pages 1 and 2; 4.bmp is not imported and
    // is left for the rescue.
    for (int page = 1;; ++page) {
        const auto found = files.find(ScanPageFileName(page));
        if (found == files.end()) return pages;
        pages.push_back(found->second);
    }
}

}  // namespace

// The name must stay in lower case, because ScannedPages looks it up among lower-cased keys.
std::string ScanPageFileName(int page) {
    return std::to_string(page) + std::string(kScanPageExtension);
}

void RegisterScanOutput(CFB3Doc& document) {
    const std::string scanOut = WorkFolder(kScanOutWorkFolder);
    if (scanOut.empty()) return;
    // Declared ahead of the returns below, so that each of them still triggers the rescue.
    const ScanOutputRescue rescue(scanOut);
    const std::string folder = document.Holder().GetPath();
    if (!PrepareFolderDatabase(document, folder)) return;
    if (!document.SelectFolder(folder, true)) {
        Say("パスが不正です。(DISI:01)");
        return;
    }
    ImportBatch batch;
    batch.sourceFolder = scanOut;
    batch.files = ScannedPages(scanOut);
    if (batch.files.empty()) return;
    const std::size_t count = batch.files.size();
    batch.stackTitle = document.MakeScanTitle();
    // Only a stack of several pages gets a title made unique in the folder's database; a single
    // page keeps the scan title and has no page suffix.
    if (count > 1) {
        FolderTitleLookup lookup(document.FolderDb());
        batch.stackTitle = MakeUniqueStackTitle(lookup, batch.stackTitle);
    }
    for (std::size_t page = 1; page <= count; ++page) {
        // Titles are added in page order, so titles[i] belongs to files[i]. Each is the stack
        // title, the page suffix if there are several pages, and ".bmp".
        batch.titles.push_back(batch.stackTitle +
                               (count > 1 ? PageSuffix(static_cast<int>(page)) : std::string()) +
                               std::string(kScanPageExtension));
    }
    const std::string destination = platform::WithTrailingSeparator(folder);
    ObjectKey key;
    std::vector<int> results;
    {
        // The inner scope destroys the progress display before the thumbnail list is rebuilt.
        const std::unique_ptr<ImportProgress> progress = document.ShowImportProgress();
        progress->CheckCancel();
        progress->SetFileCount(static_cast<int>(count));
        document.ImportFiles(*progress, batch, destination, &key, std::nullopt, true, true,
                             &results);
    }
    document.MakeListForThumbView(destination, false);
    // A key number still at 0 means there is no entry to select.
    if (key.Number != 0) document.SelectEntryByKey(key);
    for (std::size_t i = 0; i < results.size(); ++i) {
        // results[i] is matched with files[i]. If page 2 of 3 fails, files 1 and 3 are deleted and
        // file 2 stays for the rescue, as does a file for which no result was given.
        if (results[i] == kImportDone) DeleteFileForce(platform::JoinPath(scanOut, batch.files[i]));
    }
}
