// CFB3Doc: the program's one document, the browser's current folder. It owns
// the item holder of the documents the pane shows, the open database of the
// current folder and the pane mode; it makes a folder current (verified,
// compacted, opened), stops it being current (a folder left without
// documents loses its database files), fills the holder and the active pane
// from the folder's database, and keeps its paths right when a folder is
// renamed or moved. Made once by the program; its windows (panes, tree,
// hidden imaging control) are reached through DocumentWindows.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/document/import_service.h"
#include "app/document/pane_mode.h"
#include "import/document_capture.h"
#include "panes/document_transfer.h"
#include "store/folder_db.h"
#include "store/item_holder.h"
#include "store/records.h"

class DocumentWindows;
class FillNotice;
class ImportProgress;
class RefreshProgress;
class ProfileStore;
struct SettingsBlock;

namespace imaging {
class ImagingControl;
}

class CopyProgress;

// Where a duplicate is placed in the pane: at no position (placed as a new
// cell), one pixel right of its source (so that an arrangement by position
// puts it right after the source), or 20 pixels right of and below it.
enum class CopyPlacement { NoPosition = 0, RightOfSource = 1, BelowRightOfSource = 2 };

class CFB3Doc : public QObject, public DocumentTransfer {
    Q_OBJECT

public:
    // Accelerator tables: the browser's, the browser's while a label or title
    // is edited in place, and the viewer's.
    static constexpr int kBrowserAccelerators = 100;
    static constexpr int kEditAccelerators = 101;
    static constexpr int kViewerAccelerators = 102;

    CFB3Doc(ProfileStore& profile, ImportService& import);
    ~CFB3Doc() override;
    CFB3Doc(const CFB3Doc&) = delete;
    CFB3Doc& operator=(const CFB3Doc&) = delete;

    void SetWindows(DocumentWindows* windows) { windows_ = windows; }
    // The clock that times a selection (for the notice of a long fill);
    // tests set their own.
    void SetClock(std::function<std::chrono::steady_clock::time_point()> clock) {
        clock_ = std::move(clock);
    }
    // Today's date (yyyymmdd) for the dates of new copies; tests set their
    // own.
    void SetToday(std::function<std::int32_t()> today) { today_ = std::move(today); }

    ItemHolder& Holder() { return holder_; }
    CFolderDB& FolderDb() { return folderDb_; }

    // Set by the view.
    ::PaneMode PaneMode() const { return paneMode_; }
    void SetPaneMode(::PaneMode mode) { paneMode_ = mode; }

    // Set while a folder label, a list row title or a cell title is edited
    // in place.
    bool LabelEditing() const { return labelEditing_; }
    void SetLabelEditing(bool editing);
    // The accelerator table that applies now.
    int GetDefaultAccelerator(bool viewerMode) const;

    // The path given to the last SelectFolder (without a trailing "/");
    // empty until a folder is first selected.
    const std::string& CurrentFolderPath() const { return currentFolderPath_; }
    void SetCurrentFolderPath(std::string path) { currentFolderPath_ = std::move(path); }

    // The hidden imaging control, made anew when `recreate` is set; null when
    // it cannot be made (the user was told and the calling work ends).
    imaging::ImagingControl* PrepareLeadControl(bool recreate);
    void DestroyLeadControl();

    // Checks the folder's database before it is used; `found` tells whether
    // the folder has one. 0 usable (or none, found 0); 10 no such folder;
    // -30 wrong version; another folder-store code for a damaged database
    // the user did not have repaired. A damaged database is replaced only on
    // the user's answer, and the file replaced is moved aside.
    std::int32_t VerifyFolderDatabase(const std::string& path, std::int32_t& found);
    // Makes the folder (no trailing "/") current: compacted first when
    // `compact` is set, then opened for writing, and rid of the temporary
    // files a killed run of the program left in it. Nothing happens when it
    // is current already. False when it does not open (the user was told).
    bool SelectFolder(const std::string& path, bool compact) override;
    // True when `path` (no trailing "/") is the current folder and its
    // database is open, so that SelectFolder has nothing to do.
    bool IsFolderCurrent(const std::string& path) const;
    // Closes the current folder's database; a folder whose counts show no
    // documents loses its database files.
    void CloseCurrentFolder();

    // The settings block of the main frame.
    const SettingsBlock& Settings() const;

    // Empties the holder and the active pane and fills both from the folder
    // (ending in "/"): every stack, then every single item, with their
    // thumbnail sizes. An empty path leaves the pane empty and no folder
    // selected in the tree. `resetScroll` shows the pane from its origin.
    void MakeListForThumbView(const std::string& folder, bool resetScroll);
    // The size of an item's thumbnail: its stored size, or for an image
    // without one the size of the thumbnail made now. False when the
    // imaging control could not be made (the user was told).
    bool GetItemThumbSize(const std::string& folder, const ItemInfo& item, std::int32_t& width,
                          std::int32_t& height);
    // What loading a page file into the hidden control came to.
    enum class PageLoad { Loaded, NoFile, NotLoaded, NoControl };
    // Loads the first page of the page file `file` into the hidden control
    // made anew, as stored; a BMP that states no resolution takes
    // "KankyoBmpRes". After Loaded, `control` holds the image until the
    // caller releases it. NoControl: the control could not be made (the
    // user was told).
    PageLoad LoadPageFile(const std::string& file, imaging::ImagingControl*& control);
    // What making an image item's thumbnail from its page file came to.
    enum class ThumbnailMaking { Made, NoFile, NotLoaded, NoControl };
    // Loads the page file of an image item in `folder` (LoadPageFile), then
    // makes its thumbnail and stores it in the current folder's database.
    // After Made, `control` holds the thumbnail-size image until the caller
    // releases it. NoControl: the control could not be made (the user was
    // told).
    ThumbnailMaking MakeItemThumbnail(const std::string& folder, const ItemInfo& item,
                                      imaging::ImagingControl*& control);
    // The largest thumbnail size over a stack's pages.
    bool GetStackThumbSize(const std::string& folder, const StackInfo& stack, std::int32_t& width,
                           std::int32_t& height);
    // The records behind a key: an item's, or a stack's with the page it
    // shows. False (the failure shown) when either cannot be read.
    bool GetObjectInfo(const ObjectKey& key, StackInfo& stack, ItemInfo& item);
    // The same without telling the user: the folder store's result.
    std::int32_t ReadObjectInfo(const ObjectKey& key, StackInfo& stack, ItemInfo& item);
    // Scrolls the active pane to the document and selects it alone.
    void SelectEntryByKey(const ObjectKey& key);
    // Lets the user put the pages of the stack at holder entry `index` in a
    // new order; after OK the pages are numbered in that order and the
    // stack's last-modified and last-referenced dates become today. The
    // stack's cell shows it anew either way, selected.
    void ReorderStackPages(int index);
    // Lets the user change the titles of the stack at holder entry `index`
    // and of its pages; after OK its cell or list row shows them, selected.
    void RenameTitle(int index);

    // Duplicates the item at holder entry `index` (for a stack, the page it
    // shows, as a single item) in the current folder under the first free
    // copy name ("のコピー", "のコピーその2" to 999), placed as `placement`
    // says; with `addToPane` the copy gets its cell, with `rearrange` the
    // pane re-flows. The files are copied before the record is made, never
    // over an existing file. True when it stopped: refused, failed (the
    // user was told; nothing of the copy remains) or cancelled.
    bool DuplicateItem(CopyProgress* progress, int index, CopyPlacement placement, bool addToPane,
                       bool rearrange);
    // Duplicates the stack at holder entry `index`, page by page, as a new
    // stack of the copy name. A failure part-way removes the pages copied
    // (rows and files); a cancel keeps them as single items. True when it
    // stopped.
    bool DuplicateStack(CopyProgress* progress, int index, CopyPlacement placement, bool addToPane,
                        bool rearrange);

    // Copying and moving to another folder (DocumentTransfer tells what
    // each does); the source folder must be current.
    std::int32_t CopyObjectToFolder(int index, CFolderDB& destinationDb, std::string& name,
                                    const std::string& source,
                                    const std::string& destination) override;
    std::optional<TransferredFiles> MoveObjectToFolder(int index, const std::string& source,
                                                       const std::string& destination) override;
    void RemoveTransferredCopies(const TransferredFiles& files) override;
    bool RemoveTransferredSources(const TransferredFiles& files) override;

    // The import (ImportService tells what each does).
    ImportResult ImportFile(const FileImportRequest& request, ImportProgress* progress,
                            ObjectKey* key = nullptr);
    RunOutcome ImportFiles(const ImportBatch& batch, ImportProgress& progress, ObjectKey* key,
                           std::vector<ImportResult>* results = nullptr);
    void ImportFileList(ImportProgress& progress, const std::vector<std::string>& paths,
                        const std::string& folder,
                        const std::optional<PanePoint>& dropPoint = std::nullopt);
    void RegisterScannedImages();
    // How many documents a scan may add to the current folder (the item
    // holder's): nothing, the user told, when its drive has too little free
    // space, its database does not pass the check, or it holds as many
    // items as the registration limit allows.
    std::optional<std::int32_t> ScanCapacity();
    RunOutcome RefreshFolderFromDisk(RefreshProgress& progress, const std::string& folder,
                                     bool printerThumbnails);
    RunOutcome RegisterFilesInPlace(const std::string& folder,
                                    const std::vector<std::string>& names);
    // Stores the user's login name (empty when it cannot be found) as the
    // item's creator word; a failure is shown.
    void SetCreatorToUserName(std::int32_t itemNo);
    // The thumbnail of a printed document (a PDF or an office file) of the
    // current folder: the first page `capture` renders of its file `path`,
    // loaded into the hidden control, made and stored by the import. False
    // when the capture or the load failed: the item keeps what it had.
    bool MakePrintedThumbnail(const ItemInfo& item, const std::string& path,
                              const PrinterCapture& capture);
    // Registers the file `name` (title "." extension) that the PDF conversion
    // wrote into the holder's folder as a new single item dated today, the
    // user its creator, with the thumbnail `capture` gives it, and adds its
    // cell or row to the active pane, which is tidied. A file that is not
    // there, or whose registration fails, is told and gets nothing: no row,
    // no thumbnail, no entry; false then.
    bool RegisterMadePdf(const std::string& name, const PrinterCapture& capture);
    // The default title of a scanned document now.
    std::string MakeScanTitle() const;
    // The import progress dialog over the main window, which stays disabled
    // while it shows.
    std::unique_ptr<ImportProgress> ShowImportProgress();

    // A folder was renamed or moved: the current folder, the holder's path
    // and the stored "CurrentFolderPath" that lie in it follow it, and
    // folderRenamedOrMoved is emitted once.
    void FolderRenamedOrMoved(const std::string& oldPath, const std::string& newPath);

signals:
    void labelEditingChanged();
    // Paths without a trailing "/".
    void folderRenamedOrMoved(const QString& oldPath, const QString& newPath);

private:
    // VerifyFolderDatabase; with `keptOpen`, a database found usable stays
    // open for writing when the check opened it (`keptOpen` true).
    std::int32_t CheckFolderDatabase(const std::string& path, std::int32_t& found, bool* keptOpen);
    // One check of the folder's database, left open when `keepOpen` is set.
    std::int32_t CheckDatabaseOnce(const std::string& path, bool keepOpen, std::int32_t& found,
                                   std::int32_t& version);
    std::int32_t RepairFolderDatabase(const std::string& path, std::int32_t failure, bool keepOpen,
                                      std::int32_t& found, std::int32_t& version);
    // Makes the folder whose database the check left open current, compacted
    // on that connection. False when it does not open (the user was told).
    bool CompactCheckedFolder(const std::string& path);
    // How many files of the folder the database just restored from the
    // backup does not list; nothing when they cannot be counted.
    std::optional<std::int32_t> CountUnlistedAfterRestore(const std::string& path);
    static bool HasBackup(const std::string& path);
    void AfterFailedCompaction(const std::string& path, std::int32_t failure);
    void SweepHeldFolder(const std::string& path);
    std::int32_t ReplaceByTemplate(const std::string& path, std::int32_t failure,
                                   std::int32_t& found);
    void FillStacks(FillNotice& notice);
    void FillSingleItems(const std::string& folder, FillNotice& notice);
    void AddToPane(int index, const StackInfo* stack, const ItemInfo& item);
    void FinishPane(bool resetScroll);
    // The stack's pages in page order; false when they cannot be read (the
    // failure shown).
    bool ReadStackPages(std::int32_t stackNo, std::vector<ItemInfo>& pages);
    // Numbers the stack's pages in `order` (former positions in their new
    // order) and stamps today on `stack` and in its record; false when that
    // failed (the failure shown).
    bool StorePageOrder(StackInfo& stack, const std::vector<int>& order);
    void ShowEmptyPane();
    // The pages of a document in page order (an item: itself); false when
    // they cannot be read (the failure shown).
    bool ReadDocumentPages(const ObjectKey& key, std::vector<ItemInfo>& pages);
    // Makes the copied pages (in page order) a stack under the copy title of
    // `source`, placed and dated; nothing when that failed (the user was
    // told).
    std::optional<StackInfo> MergeStackCopy(const StackInfo& source,
                                            const std::vector<ObjectKey>& pages,
                                            CopyPlacement placement);
    // Appends the entry of a new document to the holder and its cell or row
    // to the active pane; with `rearrange` the pane re-flows.
    void AddEntryToPane(ItemEntry entry, const StackInfo* stack, const ItemInfo& item,
                        bool rearrange);

    ProfileStore& profile_;
    ImportService& import_;
    DocumentWindows* windows_ = nullptr;
    ItemHolder holder_;
    CFolderDB folderDb_;
    ::PaneMode paneMode_ = ::PaneMode::Thumbnails;
    bool labelEditing_ = false;
    std::string currentFolderPath_;
    // The folders whose failed compaction the user was told of in this run.
    std::set<std::string> compactionFailuresTold_;
    // Set when the imaging control failed during a fill, so that the rest
    // of the fill makes no more thumbnails.
    bool leadFailed_ = false;
    std::function<std::chrono::steady_clock::time_point()> clock_ = std::chrono::steady_clock::now;
    std::function<std::int32_t()> today_ = [] { return platform::OleDate::Now().ToYmd(); };
};
