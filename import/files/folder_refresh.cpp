#include "import/files/folder_refresh.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "app/document/fb3_doc.h"
#include "import/file_classifier.h"
#include "import/files/file_import.h"
#include "import/files/prepare_folder_database.h"
#include "import/import_class.h"
#include "import/import_names.h"
#include "platform/imaging/imaging_control.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/utf8.h"
#include "store/folder_files.h"
#include "store/known_folders.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"

namespace {

using namespace import_class;

// The longest path the walk takes (Linux's PATH_MAX).
constexpr std::size_t kPathLimit = 4096;
constexpr std::string_view kDatabaseName = "info.mdb";
constexpr std::string_view kTextExt = "TXT";
constexpr std::string_view kSkippedEndings[] = {".DLL", ".SYS", ".VXD", ".386", ".DRV", ".PNF"};
constexpr std::int32_t kJoinTextMask = 0x320;
constexpr std::int32_t kAdoptTextMask = 0x33D;
constexpr std::int32_t kFullTextOnly = 3;

bool IsHidden(std::string_view name) {
    return name.starts_with('.');
}

bool HasSkippedEnding(std::string_view name) {
    const std::string upper = platform::ToUpperAscii(name);
    return std::any_of(std::begin(kSkippedEndings), std::end(kSkippedEndings),
                       [&](std::string_view ending) { return upper.ends_with(ending); });
}

// The program folder, the system folders, everything inside them, and paths
// that cannot be placed.
bool IsSkippedFolder(const std::string& canonicalFolder) {
    switch (GetCanonicalPathRelation(canonicalFolder)) {
        case kPathUnknown:
        case kPathIsProgramFolder:
        case kPathInsideProgramFolder:
        case kPathIsSystemFolder:
        case kPathInsideSystemFolder:
            return true;
        default:
            return false;
    }
}

// A folder the refresh may register in: a real folder, not hidden, whose
// database path fits.
bool IsUsableFolder(const std::string& folder) {
    const std::string path = platform::WithoutTrailingSeparator(folder);
    return folder.size() + kDatabaseName.size() <= kPathLimit &&
           platform::KindOf(path) == platform::EntryKind::Folder &&
           (path == "/" || !IsHidden(platform::FileNameOf(path)));
}

std::int32_t Today() {
    return platform::OleDate::Now().ToYmd();
}

struct NameParts {
    std::string title;
    std::string ext;
};

// Title and extension split at the last dot; nothing when either is empty.
std::optional<NameParts> SplitName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
    return NameParts{std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

// The names of the folder's entries that are no folders, upper-cased, so
// that a page file counts as present whatever the case of its name.
std::set<std::string> PresentNames(const std::string& folder) {
    std::set<std::string> names;
    for (const platform::FolderEntry& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{})) {
        if (entry.kind != platform::EntryKind::Folder)
            names.insert(platform::ToUpperAscii(entry.name));
    }
    return names;
}

}  // namespace

FolderRefresh::FolderRefresh(CFB3Doc& document, const ImportCaptures& captures, std::int32_t limit)
    : document_(document), captures_(captures), limit_(limit) {}

RunOutcome FolderRefresh::RefreshFolderFromDisk(RefreshProgress& progress,
                                                const std::string& folder, bool printerThumbnails) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> visited;
    return Walk(progress, platform::WithTrailingSeparator(platform::CanonicalPath(folder)),
                printerThumbnails, visited)
               ? RunOutcome::Stopped
               : RunOutcome::Done;
}

bool FolderRefresh::Walk(RefreshProgress& progress, const std::string& folder,
                         bool printerThumbnails,
                         std::vector<std::pair<std::uint64_t, std::uint64_t>>& visited) {
    if (progress.CheckCancel()) return true;
    const std::string path = platform::WithoutTrailingSeparator(folder);
    if (IsSkippedFolder(path)) return false;
    // A folder met again (through a bind mount or a moved tree) ends that
    // branch: the walk never loops.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return false;
    const std::pair<std::uint64_t, std::uint64_t> id{status.st_dev, status.st_ino};
    if (std::find(visited.begin(), visited.end(), id) != visited.end()) return false;
    visited.push_back(id);

    if (OneFolderStops(progress, folder, printerThumbnails)) return true;
    for (const platform::FolderEntry& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{})) {
        if (entry.kind != platform::EntryKind::Folder || IsHidden(entry.name)) continue;
        const std::string sub = platform::JoinPath(folder, entry.name);
        if (IsSkippedFolder(sub)) continue;
        if (Walk(progress, platform::WithTrailingSeparator(sub), printerThumbnails, visited))
            return true;
    }
    return false;
}

RunOutcome FolderRefresh::RefreshOneFolder(RefreshProgress& progress, const std::string& folder,
                                           bool printerThumbnails) {
    return OneFolderStops(progress, folder, printerThumbnails) ? RunOutcome::Stopped
                                                               : RunOutcome::Done;
}

// Refreshes one folder; true when the user cancelled or an import stopped.
bool FolderRefresh::OneFolderStops(RefreshProgress& progress, const std::string& folder,
                                   bool printerThumbnails) {
    if (progress.CheckCancel()) return true;
    progress.SetStatusText("検索中...\n" + folder);
    if (!IsUsableFolder(folder)) return false;
    // Without the imaging control no file can be classified: the walk ends
    // (the user was told) instead of telling it again for every folder.
    if (document_.PrepareLeadControl(true) == nullptr) return true;

    bool cancelled = false;
    if (!RemoveVanishedPages(progress, folder, cancelled)) return cancelled;
    if (progress.CheckCancel()) return true;
    if (!OpenOrMakeDatabase(folder, "パスが不正です。(DUFS:02)")) return false;

    std::vector<std::string> names;
    for (const platform::FolderEntry& entry :
         platform::ListFolder(folder).value_or(std::vector<platform::FolderEntry>{})) {
        if (progress.CheckCancel()) return true;
        if (entry.kind == platform::EntryKind::File && !IsHidden(entry.name) &&
            !HasSkippedEnding(entry.name)) {
            names.push_back(entry.name);
        }
    }
    if (progress.CheckCancel()) return true;
    return RegisterFiles(folder, names, printerThumbnails, &progress, cancelled) ==
               RunOutcome::Stopped ||
           cancelled;
}

RunOutcome FolderRefresh::RegisterFilesInPlace(const std::string& folder,
                                               const std::vector<std::string>& names) {
    if (!IsUsableFolder(folder) || document_.PrepareLeadControl(true) == nullptr)
        return RunOutcome::Stopped;
    if (!OpenOrMakeDatabase(folder, "パスが不正です。(DUF:01)")) return RunOutcome::Stopped;
    std::vector<std::string> taken;
    for (const std::string& name : names) {
        if (name.find('/') == std::string::npos &&
            platform::KindOf(platform::JoinPath(folder, name)) == platform::EntryKind::File &&
            !HasSkippedEnding(name)) {
            taken.push_back(name);
        }
    }
    bool cancelled = false;
    // An import that stopped was told; the registration itself was done.
    if (RegisterFiles(folder, taken, true, nullptr, cancelled) == RunOutcome::Stopped)
        return RunOutcome::Done;
    document_.MakeListForThumbView(platform::WithTrailingSeparator(document_.Holder().GetPath()),
                                   true);
    return RunOutcome::Done;
}

// Removes the rows of the folder's database whose page file is gone. False
// when the folder cannot be used or the user cancelled (`cancelled` set).
bool FolderRefresh::RemoveVanishedPages(RefreshProgress& progress, const std::string& folder,
                                        bool& cancelled) {
    const std::string path = platform::WithoutTrailingSeparator(folder);
    std::int32_t found = 0;
    if (document_.VerifyFolderDatabase(path, found) != 0) return false;
    if (found == 0) return true;
    if (!document_.SelectFolder(path, false)) {
        platform::Warn("パスが不正です。(DUFS:01)", {}, platform::Raise::MainWindow);
        return false;
    }
    CFolderDB& db = document_.FolderDb();
    std::int32_t count = 0;
    if (ShowFolderDbErrorIfAny(db.GetTotalItemCount(count))) return false;
    std::vector<std::pair<std::int32_t, std::string>> rows;
    if (count > 0 && db.GetFirstItem() == fdb::kOk) {
        for (std::int32_t i = 0; i < count && !cancelled; ++i) {
            ItemInfo item;
            std::int32_t end = 0;
            if (db.GetSingleItemNextInfo(item, end) != fdb::kOk || end != 0) break;
            rows.emplace_back(item.ItemNo, item.Title + "." + item.ItemExt);
            cancelled = progress.CheckCancel();
        }
        // Closing the enumeration opened above cannot fail.
        static_cast<void>(db.PostSingleItem());
        if (cancelled) return false;
    }
    const std::set<std::string> present = PresentNames(folder);
    for (const auto& [itemNo, name] : rows) {
        if (present.contains(platform::ToUpperAscii(name))) continue;
        UnstackResult result;
        ShowFolderDbErrorIfAny(db.UnregisterItem(itemNo, result));
    }
    return true;
}

// Checks the folder's database, makes it from the template when it has none,
// and makes the folder current; `failure` is shown when that fails.
bool FolderRefresh::OpenOrMakeDatabase(const std::string& folder, const char* failure) {
    const std::string path = platform::WithoutTrailingSeparator(folder);
    if (!PrepareFolderDatabase(document_, path)) return false;
    if (!document_.SelectFolder(path, false)) {
        platform::Warn(failure, {}, platform::Raise::MainWindow);
        return false;
    }
    return true;
}

// A text file named after a registered page (title "." extension) becomes
// its attached text. True when that page exists, whether or not it took the
// text.
bool FolderRefresh::JoinsItsPage(const std::string& title, std::int32_t today) {
    const auto page = SplitName(title);
    if (!page || ValidateTitleAndExt(page->title, page->ext) != 0) return false;
    CFolderDB& db = document_.FolderDb();
    std::int32_t found = 0;
    std::int32_t itemNo = 0;
    if (db.FindItem(page->title, page->ext, found, itemNo) != fdb::kOk || found == 0) return false;
    ItemInfo item;
    if (db.GetItemInfo(itemNo, item) == fdb::kOk && item.TextExt.empty()) {
        item.TextExt = kTextExt;
        item.LastModifiedDate = item.LastAccessedDate = today;
        ShowFolderDbErrorIfAny(db.SetItemInfo(item, kJoinTextMask));
    }
    return true;
}

// An image whose attached text was registered before as a text item of its
// own takes that row over. True when such a row exists.
bool FolderRefresh::AdoptsItsText(const std::string& title, const std::string& ext,
                                  std::int32_t today) {
    CFolderDB& db = document_.FolderDb();
    std::int32_t found = 0;
    std::int32_t itemNo = 0;
    if (db.FindItem(title + "." + ext, kTextExt, found, itemNo) != fdb::kOk || found == 0)
        return false;
    ItemInfo item;
    if (db.GetItemInfo(itemNo, item) == fdb::kOk && item.FullTextLevel == kFullTextOnly) {
        item.Title = title;
        item.ItemExt = ext;
        item.ImageLevel = 1;
        item.OLELevel = 0;
        item.FullTextLevel = 0;
        item.TextExt = kTextExt;
        item.LastModifiedDate = item.LastAccessedDate = today;
        ShowFolderDbErrorIfAny(db.SetItemInfo(item, kAdoptTextMask));
    }
    return true;
}

RunOutcome FolderRefresh::RegisterFiles(const std::string& folder,
                                        const std::vector<std::string>& names,
                                        bool printerThumbnails, RefreshProgress* progress,
                                        bool& cancelled) {
    imaging::ImagingControl* control = document_.PrepareLeadControl(false);
    if (control == nullptr) return RunOutcome::Stopped;
    CFolderDB& db = document_.FolderDb();
    const std::int32_t today = Today();
    const std::size_t nameLimit = FileNameLimit(folder);
    std::int32_t total = 0;
    if (ShowFolderDbErrorIfAny(db.GetTotalItemCount(total))) return RunOutcome::Done;
    bool limitReached = false;
    std::vector<std::string> spoolFiles;

    for (const std::string& name : names) {
        if (progress != nullptr && progress->CheckCancel()) {
            cancelled = true;
            return RunOutcome::Done;
        }
        const std::string path = platform::JoinPath(folder, name);
        const auto parts = SplitName(name);
        if (IsReservedFileName(name) || !parts || path.size() > kPathLimit ||
            ValidateTitleAndExt(parts->title, parts->ext, nameLimit) != 0) {
            continue;
        }
        std::int32_t found = 0;
        std::int32_t itemNo = 0;
        if (db.FindItem(parts->title, parts->ext, found, itemNo) != fdb::kOk || found != 0)
            continue;
        const std::optional<ImportClass> classified = ClassifyFile(*control, path, false);
        if (!classified) continue;
        ImportClass word = *classified;

        switch (word & kKindMask) {
            case kKindRaster:
                if (control->GetFileInfo(path, 2, 0) == imaging::kStatusOk &&
                    control->GetInfoPage() == 2) {
                    word = kOther;
                } else if (AdoptsItsText(parts->title, parts->ext, today)) {
                    continue;
                }
                break;
            case kKindSpool:
                spoolFiles.push_back(path);
                continue;
            case kKindDrawing:
                word = kOther;
                break;
            case kKindText:
                if (JoinsItsPage(parts->title, today)) continue;
                break;
            default:
                break;
        }

        if (limitReached) continue;
        if (total + 1 > limit_) {
            platform::Warn(platform::WithoutTrailingSeparator(folder) +
                               "\nこのフォルダは登録上限を超えました。\n追加登録できません。",
                           {}, platform::Raise::MainWindow);
            limitReached = true;
            continue;
        }
        ++total;
        ItemInfo item = NewItemOfClass(word, parts->ext, today);
        item.Title = parts->title;
        if (ShowFolderDbErrorIfAny(db.RegisterItem(item))) continue;
        if ((word & kThumbMask) != kThumbPrinter || printerThumbnails)
            MakeDocumentThumbnail(word, item, path);
    }
    if (limitReached) return RunOutcome::Done;
    return ImportSpoolFiles(spoolFiles, folder);
}

// The thumbnail of a registered row whose picture comes from a capture,
// made without a progress dialog.
void FolderRefresh::MakeDocumentThumbnail(ImportClass word, const ItemInfo& item,
                                          const std::string& path) {
    if (imaging::ImagingControl* control = document_.PrepareLeadControl(false))
        MakeCapturedThumbnail(*control, captures_, document_.FolderDb(), word, item, path, {}, {});
}

// Imports the spool files found in `folder` as new documents, without
// progress or messages, and deletes each one imported; a full folder leaves
// the rest where they are.
RunOutcome FolderRefresh::ImportSpoolFiles(const std::vector<std::string>& spoolFiles,
                                           const std::string& folder) {
    for (const std::string& spool : spoolFiles) {
        switch (ImportOneFile(document_, captures_, {.source = spool, .folder = folder}, nullptr,
                              nullptr)) {
            case ImportResult::Stopped:
                return RunOutcome::Stopped;
            case ImportResult::FolderFull:
                return RunOutcome::Done;
            case ImportResult::Done:
                DeleteFileForce(spool);
                break;
            case ImportResult::Refused:
                break;
        }
    }
    return RunOutcome::Done;
}
