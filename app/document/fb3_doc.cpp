#include "app/document/fb3_doc.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/core/profile_store.h"
#include "app/core/settings_block.h"
#include "app/document/document_windows.h"
#include "app/document/fill_notice.h"
#include "app/document/folder_db_notices.h"
#include "app/document/import_progress.h"
#include "app/document/import_service.h"
#include "app/document/list_pane_api.h"
#include "app/document/scan_title.h"
#include "app/document/thumbnail_pane_api.h"
#include "app/document/view_layout.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/program_start.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/database_use.h"
#include "store/folder_database_file.h"
#include "store/folder_files.h"
#include "store/known_folders.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"
#include "store/stale_temporary_files.h"
#include "store/unlisted_files.h"

namespace {

constexpr std::int32_t kFolderDatabaseVersion = 10000;
constexpr std::int32_t kIconSide = 32;
constexpr short kBmpFormat = 6;
constexpr short kUnstatedBmpDpi = 150;
constexpr std::string_view kDatabaseFile = "info.mdb";
constexpr std::string_view kBackupFile = "info.bk";
constexpr std::string_view kCurrentFolderKey = "CurrentFolderPath";

bool Ask(const std::string& text, platform::PromptButtons buttons, platform::PromptAnswer yes) {
    return platform::CurrentPrompter().ask({text, "", platform::PromptIcon::Question}, buttons,
                                           yes) == yes;
}

std::int32_t AtLeastThumbSide(std::int32_t side) {
    return std::max(side, ItemEntry::kMinThumbSide);
}

// Keeps the thumbnail pane from drawing while it lives, then lets it draw
// again and repaints it at once; without a pane (the list pane is shown) it
// does nothing.
class PaneDrawingOff {
public:
    explicit PaneDrawingOff(ThumbnailPaneApi* pane) : pane_(pane) {
        if (pane_ != nullptr) pane_->SetRedraw(false);
    }
    ~PaneDrawingOff() { End(); }
    PaneDrawingOff(const PaneDrawingOff&) = delete;
    PaneDrawingOff& operator=(const PaneDrawingOff&) = delete;

    // Lets the pane draw again now rather than when the guard goes.
    void End() {
        if (pane_ == nullptr) return;
        pane_->SetRedraw(true);
        pane_->RepaintNow();
        pane_ = nullptr;
    }

private:
    ThumbnailPaneApi* pane_;
};

// The login name of the user the program runs as; empty when it cannot be
// found. Looked up once: every imported page records it, and the user a
// process runs as does not change.
const std::string& UserName() {
    static const std::string name = [] {
        const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
            found == nullptr) {
            return std::string();
        }
        return std::string(found->pw_name);
    }();
    return name;
}

}  // namespace

CFB3Doc::CFB3Doc(ProfileStore& profile, ImportService& import)
    : profile_(profile), import_(import) {
    SetDocumentFolderDb(&folderDb_);
}

CFB3Doc::~CFB3Doc() {
    DestroyLeadControl();
    SetDocumentFolderDb(nullptr);
}

void CFB3Doc::SetLabelEditing(bool editing) {
    if (labelEditing_ == editing) return;
    labelEditing_ = editing;
    emit labelEditingChanged();
}

int CFB3Doc::GetDefaultAccelerator(bool viewerMode) const {
    if (viewerMode) return kViewerAccelerators;
    return labelEditing_ ? kEditAccelerators : kBrowserAccelerators;
}

imaging::ImagingControl* CFB3Doc::PrepareLeadControl(bool recreate) {
    return windows_ != nullptr ? windows_->PrepareLeadControl(recreate) : nullptr;
}

void CFB3Doc::DestroyLeadControl() {
    if (windows_ != nullptr) windows_->DestroyLeadControl();
}

std::int32_t CFB3Doc::VerifyFolderDatabase(const std::string& path, std::int32_t& found) {
    return CheckFolderDatabase(path, found, nullptr);
}

// With `keptOpen`, the check runs on the connection that the folder keeps
// afterwards, and `keptOpen` tells whether it was left open by this check.
std::int32_t CFB3Doc::CheckFolderDatabase(const std::string& path, std::int32_t& found,
                                          bool* keptOpen) {
    if (folderDb_.IsOpen()) {
        if (platform::SamePath(path, currentFolderPath_)) {
            found = 1;
            return fdb::kOk;
        }
        CloseCurrentFolder();
    }
    if (platform::KindOf(path) != platform::EntryKind::Folder) {
        found = 0;
        return fdb::kBadArgument;
    }
    const bool keepOpen = keptOpen != nullptr;
    std::int32_t version = 0;
    const std::int32_t checked = CheckDatabaseOnce(path, keepOpen, found, version);
    // A backup without its database is offered as a damaged database is.
    if (checked != fdb::kOk || (found == 0 && HasBackup(path))) {
        const std::int32_t repaired = RepairFolderDatabase(path, checked, keepOpen, found, version);
        if (repaired != fdb::kOk) return repaired;
    }
    if (found != 0 && version != kFolderDatabaseVersion) {
        if (folderDb_.IsOpen()) static_cast<void>(folderDb_.CloseFolder());
        platform::Warn("データベースのバージョンが違います。\n処理を中断します。", {},
                       platform::Raise::MainWindow);
        found = 0;
        return fdb::kWrongVersion;
    }
    if (keepOpen) *keptOpen = folderDb_.IsOpen();
    return fdb::kOk;
}

std::int32_t CFB3Doc::CheckDatabaseOnce(const std::string& path, bool keepOpen, std::int32_t& found,
                                        std::int32_t& version) {
    return keepOpen ? folderDb_.OpenCheckedFolder(path, found, version)
                    : folderDb_.DoesFolderExist(path, found, version);
}

// The database failed its check, or is gone while its backup is there. It is
// replaced only when the user says so: by the backup, or (when there is no
// usable backup) by the empty template. Whatever file is replaced is moved
// aside first, so its records are never lost; a file that another connection
// holds, or that this user may not read, is never touched. 0 with `found` and
// `version` of the usable database, 0 with `found` 0 when the user keeps a
// database that is gone, or `failure`.
std::int32_t CFB3Doc::RepairFolderDatabase(const std::string& path, std::int32_t failure,
                                           bool keepOpen, std::int32_t& found,
                                           std::int32_t& version) {
    const std::string database = platform::JoinPath(path, kDatabaseFile);
    if (IsDatabaseInUse(database)) {
        TellDatabaseHeld(path);
        return failure;
    }
    const DatabaseFileState state = DatabaseFileStateOf(database);
    if (state == DatabaseFileState::NoPermission) {
        TellDatabaseNotReadable(database);
        return failure;
    }
    // Declined: a database that is gone leaves the folder without documents.
    if (!AskToUseBackup(state, folderDb_.GetLastError())) {
        return state == DatabaseFileState::Present ? failure : fdb::kOk;
    }
    std::string aside;
    if (HasBackup(path) &&
        (state == DatabaseFileState::Missing || MoveFileAside(database, &aside) == 0) &&
        folderDb_.RestoreFolderBackup(path) == fdb::kOk &&
        CheckDatabaseOnce(path, keepOpen, found, version) == fdb::kOk && found == 1) {
        TellBackupRestored(CountUnlistedAfterRestore(path), aside);
        return fdb::kOk;
    }
    const std::int32_t replaced = ReplaceByTemplate(path, failure, found);
    // The template is not checked for its version.
    version = kFolderDatabaseVersion;
    return replaced;
}

// Counted on the database the check left open, else on the restored file
// opened read-only for the count.
std::optional<std::int32_t> CFB3Doc::CountUnlistedAfterRestore(const std::string& path) {
    std::int32_t count = 0;
    if (folderDb_.IsOpen()) {
        if (CountUnlistedFiles(folderDb_, count) != fdb::kOk) return std::nullopt;
        return count;
    }
    CFolderDB restored;
    if (restored.OpenFolder(path, 1) != fdb::kOk ||
        CountUnlistedFiles(restored, count) != fdb::kOk) {
        return std::nullopt;
    }
    return count;
}

bool CFB3Doc::HasBackup(const std::string& path) {
    return platform::KindOf(platform::JoinPath(path, kBackupFile)) == platform::EntryKind::File;
}

std::int32_t CFB3Doc::ReplaceByTemplate(const std::string& path, std::int32_t failure,
                                        std::int32_t& found) {
    found = 0;
    if (!Ask("バックアップが使用できません\n初期化します。", platform::PromptButtons::OkCancel,
             platform::PromptAnswer::Ok)) {
        return failure;
    }
    const std::string database = platform::JoinPath(path, kDatabaseFile);
    if (platform::KindOf(database) != platform::EntryKind::Missing &&
        MoveFileAside(database) != 0) {
        platform::Warn("壊れたデータベースを退避できませんでした。\n処理を中断します。");
        return failure;
    }
    // The damaged file is aside: without a new database the folder has none.
    const std::int32_t made = folderDb_.InitFolder(platform::JoinPath(ProgramFolder(), "db"), path);
    if (ShowFolderDbErrorIfAny(made)) return made;
    found = 1;
    return fdb::kOk;
}

bool CFB3Doc::SelectFolder(const std::string& path, bool compact) {
    if (IsFolderCurrent(path)) return true;
    CloseCurrentFolder();
    currentFolderPath_ = path;
    if (compact) {
        const std::int32_t compacted = folderDb_.CompactFolder(path);
        if (compacted != fdb::kOk) AfterFailedCompaction(path, compacted);
    }
    if (ShowFolderDbErrorIfAny(folderDb_.OpenFolder(path, 0))) return false;
    SweepHeldFolder(path);
    return true;
}

bool CFB3Doc::CompactCheckedFolder(const std::string& path) {
    currentFolderPath_ = path;
    const std::int32_t compacted = folderDb_.CompactOpenFolder();
    if (compacted != fdb::kOk) {
        AfterFailedCompaction(path, compacted);
        if (ShowFolderDbErrorIfAny(folderDb_.OpenFolder(path, 0))) return false;
    }
    SweepHeldFolder(path);
    return true;
}

// Held open, the folder is in no other process's use: the temporary files
// that a run of the program killed before this one started left in it go.
void CFB3Doc::SweepHeldFolder(const std::string& path) {
    SweepStaleTemporaryFiles(path, platform::ProgramStart());
}

// A backup left without its database becomes the database, so that the folder
// still opens. Any other failure left the backup as it was, which stops
// following the database: the user is told, with the cause, once per folder
// in a run, since every selection of the folder fails the same way.
void CFB3Doc::AfterFailedCompaction(const std::string& path, std::int32_t failure) {
    const std::string database = platform::JoinPath(path, kDatabaseFile);
    const std::string backup = platform::JoinPath(path, kBackupFile);
    if (platform::KindOf(database) == platform::EntryKind::Missing) {
        if (HasBackup(path)) std::rename(backup.c_str(), database.c_str());
        return;
    }
    if (compactionFailuresTold_.insert(platform::CanonicalPath(path)).second) {
        TellCompactionFailed(path, failure, folderDb_.GetLastError());
    }
}

bool CFB3Doc::IsFolderCurrent(const std::string& path) const {
    return folderDb_.IsOpen() && path == currentFolderPath_;
}

const SettingsBlock& CFB3Doc::Settings() const {
    return windows_->Settings();
}

void CFB3Doc::CloseCurrentFolder() {
    if (!folderDb_.IsOpen()) return;
    const std::string folder = folderDb_.GetFolderPath();
    // Only counts that were read can tell that the folder is empty.
    std::int32_t stacks = 0;
    bool empty = !ShowFolderDbErrorIfAny(folderDb_.GetStackCount(stacks)) && stacks == 0;
    if (empty) {
        std::int32_t singles = 0;
        empty = !ShowFolderDbErrorIfAny(folderDb_.GetSingleItemCount(singles)) && singles == 0;
    }
    ShowFolderDbErrorIfAny(folderDb_.CloseFolder());
    if (!empty) return;
    DeleteFileForce(platform::JoinPath(folder, kBackupFile));
    DeleteFileForce(platform::JoinPath(folder, kDatabaseFile));
}

// The thumbnail pane is emptied and stays undrawn until it is filled, or
// found to stay empty, whichever way this returns; it is drawn once, at the
// end.
void CFB3Doc::MakeListForThumbView(const std::string& folder, bool resetScroll) {
    const auto start = clock_();
    holder_.RemoveAll();
    ThumbnailPaneApi* const thumbnails =
        paneMode_ == PaneMode::List ? nullptr : &windows_->ThumbnailPane();
    PaneDrawingOff drawingOff(thumbnails);
    if (thumbnails == nullptr) {
        windows_->ListPane().DeleteAllRows();
    } else {
        thumbnails->ClearCells();
    }
    if (folder.empty()) {
        ShowEmptyPane();
        // Drawn before the tree loses its selection.
        drawingOff.End();
        windows_->ClearTreeSelection();
        return;
    }
    const std::string path = platform::WithoutTrailingSeparator(folder);
    holder_.SetPath(path);
    std::int32_t found = 0;
    bool checkedOpen = false;
    if (CheckFolderDatabase(path, found, &checkedOpen) != fdb::kOk) {
        ShowEmptyPane();
        platform::Warn("指定されたフォルダにアクセスできませんでした。", {},
                       platform::Raise::MainWindow);
        return;
    }
    if (found == 0) return ShowEmptyPane();
    // A database this check opened is compacted on the same connection.
    const bool selected = checkedOpen ? CompactCheckedFolder(path) : SelectFolder(path, true);
    if (!selected) return platform::Warn("パスが不正です。(DMLFTV:01)");
    std::int32_t stacks = 0;
    std::int32_t singles = 0;
    ShowFolderDbErrorIfAny(folderDb_.GetStackCount(stacks));
    ShowFolderDbErrorIfAny(folderDb_.GetSingleItemCount(singles));
    FillNotice notice(*windows_, stacks + singles, clock_, start);
    leadFailed_ = false;
    if (stacks != 0) FillStacks(notice);
    if (singles != 0) FillSingleItems(folder, notice);
    FinishPane(resetScroll);
    // Drawn while the notice still shows.
    drawingOff.End();
}

void CFB3Doc::ShowEmptyPane() {
    if (paneMode_ != PaneMode::List) windows_->ThumbnailPane().RecalcScrollExtent(true, true);
}

// Stacks that have no pages are not listed, so the enumeration is read to
// its end rather than `count` times. A stack whose shown page is damaged
// still comes (with its first page) and is reported after it was added.
void CFB3Doc::FillStacks(FillNotice& notice) {
    if (ShowFolderDbErrorIfAny(folderDb_.GetStackFirstInfoEx())) return;
    for (;;) {
        StackInfo stack;
        ItemInfo page;
        std::int32_t sizeX = 0;
        std::int32_t sizeY = 0;
        std::int32_t end = 0;
        const std::int32_t read = folderDb_.GetStackNextInfoEx(stack, page, sizeX, sizeY, end);
        if (read != fdb::kOk && read != fdb::kDamaged) {
            ShowFolderDbError(read);
            break;
        }
        if (end != 0) break;
        notice.Count();
        ItemEntry entry = ItemEntry::ForStack(stack);
        entry.ThumbSizeX = AtLeastThumbSide(sizeX);
        entry.ThumbSizeY = AtLeastThumbSide(sizeY);
        const int index = holder_.GetSize();
        holder_.Add(std::move(entry));
        AddToPane(index, &stack, page);
        ShowFolderDbErrorIfAny(read);
    }
    ShowFolderDbErrorIfAny(folderDb_.GetStackPostInfoEx());
}

void CFB3Doc::FillSingleItems(const std::string& folder, FillNotice& notice) {
    if (ShowFolderDbErrorIfAny(folderDb_.GetSingleItemFirstInfoEx())) return;
    for (;;) {
        ItemInfo item;
        std::int32_t sizeX = 0;
        std::int32_t sizeY = 0;
        platform::OleDate thumbDate;
        std::int32_t end = 0;
        const std::int32_t read =
            folderDb_.GetSingleItemNextInfoEx(item, sizeX, sizeY, thumbDate, end);
        if (ShowFolderDbErrorIfAny(read) || end != 0) break;
        notice.Count();
        if (item.ImageLevel == 1 && sizeX == 0 && !leadFailed_) {
            leadFailed_ = !GetItemThumbSize(folder, item, sizeX, sizeY);
        }
        ItemEntry entry = ItemEntry::ForItem(item);
        entry.ThumbSizeX = AtLeastThumbSide(sizeX);
        entry.ThumbSizeY = AtLeastThumbSide(sizeY);
        const int index = holder_.GetSize();
        holder_.Add(std::move(entry));
        AddToPane(index, nullptr, item);
    }
    ShowFolderDbErrorIfAny(folderDb_.GetSingleItemPostInfoEx());
}

void CFB3Doc::AddToPane(int index, const StackInfo* stack, const ItemInfo& item) {
    if (paneMode_ == PaneMode::List) return windows_->ListPane().AddRow(index, stack, item);
    windows_->ThumbnailPane().AddCell(index, stack, &item, nullptr, {}, false);
}

void CFB3Doc::FinishPane(bool resetScroll) {
    if (paneMode_ == PaneMode::List) return windows_->ListPane().SortRows(-1, true);
    ThumbnailPaneApi& pane = windows_->ThumbnailPane();
    pane.PositionNewItems();
    if (pane.AutoSort()) {
        pane.ArrangeThumbnails(13, resetScroll, true);
    } else {
        pane.RecalcScrollExtent(resetScroll, true);
    }
}

bool CFB3Doc::GetItemThumbSize(const std::string& folder, const ItemInfo& item, std::int32_t& width,
                               std::int32_t& height) {
    width = 0;
    height = 0;
    const auto storedSize = [&] {
        std::int32_t sizeX = 0;
        std::int32_t sizeY = 0;
        std::int32_t found = 0;
        platform::OleDate date;
        ShowFolderDbErrorIfAny(folderDb_.GetThumbSizeDate(item.ItemNo, sizeX, sizeY, date, found));
        if (found == 0) return false;
        width = std::max(sizeX, 0);
        height = std::max(sizeY, 0);
        return true;
    };
    if (item.ImageLevel == 2) {
        if (!storedSize()) width = height = ItemEntry::kMinThumbSide;
        return true;
    }
    if (item.ImageLevel != 1) {
        width = height = kIconSide;
        return true;
    }
    if (storedSize()) return true;
    imaging::ImagingControl* control = nullptr;
    switch (MakeItemThumbnail(folder, item, control)) {
        case ThumbnailMaking::NoControl:
            return false;
        case ThumbnailMaking::NoFile:
            return true;
        case ThumbnailMaking::NotLoaded:
            width = height = ItemEntry::kMinThumbSide;
            return true;
        case ThumbnailMaking::Made:
            break;
    }
    width = std::max(static_cast<std::int32_t>(control->GetBitmapWidth()), 0);
    height = std::max(static_cast<std::int32_t>(control->GetBitmapHeight()), 0);
    control->SetBitmap({});
    return true;
}

CFB3Doc::ThumbnailMaking CFB3Doc::MakeItemThumbnail(const std::string& folder, const ItemInfo& item,
                                                    imaging::ImagingControl*& control) {
    switch (LoadPageFile(platform::JoinPath(folder, ItemFileName(item)), control)) {
        case PageLoad::NoFile:
            return ThumbnailMaking::NoFile;
        case PageLoad::NotLoaded:
            return ThumbnailMaking::NotLoaded;
        case PageLoad::NoControl:
            return ThumbnailMaking::NoControl;
        case PageLoad::Loaded:
            break;
    }
    import_.CreateThumbnail(folderDb_, *control, item);
    return ThumbnailMaking::Made;
}

CFB3Doc::PageLoad CFB3Doc::LoadPageFile(const std::string& file,
                                        imaging::ImagingControl*& control) {
    if (platform::KindOf(file) == platform::EntryKind::Missing) return PageLoad::NoFile;
    control = PrepareLeadControl(true);
    if (control == nullptr) return PageLoad::NoControl;
    if (control->Load(file, 0, 1, 1) != imaging::kStatusOk) return PageLoad::NotLoaded;
    if (control->GetInfoFormat() == kBmpFormat && control->GetBitmapXRes() == kUnstatedBmpDpi &&
        import_.GetBmpDpi(file) == 0) {
        const auto dpi = static_cast<short>(Settings().KankyoBmpRes);
        control->SetBitmapXRes(dpi);
        control->SetBitmapYRes(dpi);
    }
    return PageLoad::Loaded;
}

bool CFB3Doc::GetStackThumbSize(const std::string& folder, const StackInfo& stack,
                                std::int32_t& width, std::int32_t& height) {
    width = 0;
    height = 0;
    const std::string path = platform::WithTrailingSeparator(folder);
    if (ShowFolderDbErrorIfAny(folderDb_.GetFirstPage(stack.StackNo))) return true;
    bool made = true;
    for (;;) {
        ItemInfo page;
        std::int32_t end = 0;
        if (ShowFolderDbErrorIfAny(folderDb_.GetSingleItemNextInfo(page, end)) || end != 0) break;
        std::int32_t pageWidth = 0;
        std::int32_t pageHeight = 0;
        made = GetItemThumbSize(path, page, pageWidth, pageHeight);
        if (!made) break;
        width = std::max(width, pageWidth);
        height = std::max(height, pageHeight);
    }
    ShowFolderDbErrorIfAny(folderDb_.PostSingleItem());
    return made;
}

bool CFB3Doc::GetObjectInfo(const ObjectKey& key, StackInfo& stack, ItemInfo& item) {
    return !ShowFolderDbErrorIfAny(ReadObjectInfo(key, stack, item));
}

std::int32_t CFB3Doc::ReadObjectInfo(const ObjectKey& key, StackInfo& stack, ItemInfo& item) {
    stack = StackInfo{};
    item = ItemInfo{};
    if (key.Kind == ObjectKey::kItem) return folderDb_.GetItemInfo(key.Number, item);
    const std::int32_t read = folderDb_.GetStackInfo(key.Number, stack);
    if (read != fdb::kOk) return read;
    return folderDb_.Stack2Item(key.Number, stack.CurPageNo, item);
}

void CFB3Doc::SelectEntryByKey(const ObjectKey& key) {
    const WaitCursor wait;
    int index = 0;
    while (index < holder_.GetSize() && holder_.GetAt(index).Key() != key)
        ++index;
    if (index == holder_.GetSize()) return;
    if (paneMode_ == PaneMode::List) return windows_->ListPane().SelectOnlyEntry(index);
    ThumbnailPaneApi& pane = windows_->ThumbnailPane();
    const QPoint origin = pane.ScrollOrigin();
    const QPoint shown =
        ScrollToShowCell(pane.ClientRect(), pane.CellAnchor(index), pane.CellExtent(index), origin);
    if (shown != origin) pane.ScrollOriginTo(shown);
    pane.SelectOnly(index);
}

ImportResult CFB3Doc::ImportFile(const FileImportRequest& request, ImportProgress* progress,
                                 ObjectKey* key) {
    return import_.ImportFile(*this, request, progress, key);
}

RunOutcome CFB3Doc::ImportFiles(const ImportBatch& batch, ImportProgress& progress, ObjectKey* key,
                                std::vector<ImportResult>* results) {
    return import_.ImportFiles(*this, batch, progress, key, results);
}

void CFB3Doc::ImportFileList(ImportProgress& progress, const std::vector<std::string>& paths,
                             const std::string& folder, const std::optional<PanePoint>& dropPoint) {
    import_.ImportFileList(*this, progress, paths, folder, dropPoint);
}

void CFB3Doc::RegisterScannedImages() {
    import_.RegisterScannedImages(*this);
}

RunOutcome CFB3Doc::RefreshFolderFromDisk(RefreshProgress& progress, const std::string& folder,
                                          bool printerThumbnails) {
    return import_.RefreshFolderFromDisk(*this, progress, folder, printerThumbnails);
}

RunOutcome CFB3Doc::RegisterFilesInPlace(const std::string& folder,
                                         const std::vector<std::string>& names) {
    return import_.RegisterFilesInPlace(*this, folder, names);
}

void CFB3Doc::SetCreatorToUserName(std::int32_t itemNo) {
    ShowFolderDbErrorIfAny(folderDb_.SetCreator(itemNo, UserName()));
}

std::string CFB3Doc::MakeScanTitle() const {
    return ::MakeScanTitle(Settings(),
                           platform::OleDate::Now().parts().value_or(platform::DateTimeParts{}));
}

std::unique_ptr<ImportProgress> CFB3Doc::ShowImportProgress() {
    return windows_->ShowImportProgress();
}

void CFB3Doc::FolderRenamedOrMoved(const std::string& oldPath, const std::string& newPath) {
    if (auto path = platform::RebasedPath(currentFolderPath_, oldPath, newPath)) {
        currentFolderPath_ = std::move(*path);
    }
    if (auto path = platform::RebasedPath(holder_.GetPath(), oldPath, newPath))
        holder_.SetPath(*path);
    if (auto path =
            platform::RebasedPath(profile_.GetString(kCurrentFolderKey, ""), oldPath, newPath)) {
        profile_.WriteString(kCurrentFolderKey, *path);
        profile_.Sync();
    }
    emit folderRenamedOrMoved(QString::fromStdString(oldPath), QString::fromStdString(newPath));
}
