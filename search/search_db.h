// The search database of one desktop, "infos.mdb" in its root folder: the
// conditions of the search being prepared, the new and the narrowing search
// over the folders below a root, the folders and hits of the last search
// (kept for the next narrowing and for showing them again), the enumeration
// of those hits, and the operations on a hit's own folder through one
// embedded folder database. The search sheet owns the only instance.
//
// Folder databases are attached read-only, one at a time, for the run and for
// the enumeration; nothing of a folder is ever written by a run. Operations
// answer false on failure with the reason in `LastError`; no exception
// leaves the class.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "search/full_text_search.h"
#include "store/folder_db.h"
#include "store/records.h"
#include "store/sql_connection.h"
#include "store/sql_rows.h"
#include "store/sql_value.h"

namespace search {

class SearchProgress;

// Bits of the word targets of `SetStringCondition`.
namespace target {
inline constexpr int kTitle = 0x1;
inline constexpr int kCreator = 0x2;
inline constexpr int kKeyword = 0x4;
inline constexpr int kComment = 0x8;
inline constexpr int kText = 0x10;  // the document's text, through the full-text driver
}  // namespace target

// Which of a document's dates `SetDateCondition` compares.
enum DateKind : int {
    kDateNone = 0,
    kDateOfficial = 10,
    kDateModified = 20,
    kDateAccessed = 40,
};

// Which files `SetFileKindCondition` keeps.
enum FileKind : int {
    kFileAll = 0,
    kFileImages = 10,
    kFileNotImages = 20,
    kFileListed = 30,  // the listed extensions
};

// The most extensions `SetFileKindCondition` takes.
inline constexpr std::size_t kMaxFileKindExtensions = 16;

// A piece of a WHERE clause with the values its placeholders are bound to,
// in order.
struct SqlCondition {
    std::string Sql;
    SqlParams Params;
};

// One hit handed out by `GetNextHit`.
struct HitRecord {
    std::int32_t FolderNo = 0;
    std::string FolderPath;
    std::int32_t Kind = ObjectKey::kItem;  // ObjectKey::kStack or kItem
    StackInfo Stack;                       // a stack's row with its page count
    ItemInfo Item;                         // the item, or the page a stack shows
    std::int32_t ThumbSizeX = 0;           // a stack: its widest and tallest thumbnail
    std::int32_t ThumbSizeY = 0;
    ThumbInfo Thumb;  // of the item or the shown page
    std::int32_t HasThumb = 0;
    std::int32_t HasAnnBox = 0;  // the item or shown page has annotations
};

// The condition on `column` for the terms: one piece per term joined by
// " OR ". Kind 0 compares for equality, 10 for "begins with", 20 "ends
// with", 30 "contains"; ASCII case is ignored and every character of a term
// matches only itself. Pieces of another kind are left out; without a piece
// the condition matches nothing.
SqlCondition BuildTermCondition(std::string_view column, std::span<const std::string> terms,
                                int matchKind);

class CSearchDB {
public:
    // `extractor` sets up the full-text driver's office conversions; its
    // cancel check is replaced by the run's own.
    explicit CSearchDB(TextExtractorSetup extractor);
    CSearchDB();
    ~CSearchDB();
    CSearchDB(const CSearchDB&) = delete;
    CSearchDB& operator=(const CSearchDB&) = delete;

    // Opens (or first makes) "infos.mdb" in the desktop's root folder and
    // starts the full-text driver in the work folder "tmp". False with the
    // reason when either fails.
    bool Open(const std::string& desktopRoot);
    // Ends any enumeration, closes the hit folder and the database.
    bool Close();
    bool IsOpen() const { return connection_.IsOpen(); }

    // Where a run reports its progress and learns of a cancel; may be null.
    void SetProgress(SearchProgress* progress) { progress_ = progress; }
    // The folder colour the runs keep (0 to 15), or -1 for every folder.
    void SetColourFilter(int colour) { colour_ = colour; }

    // The conditions. The word conditions of the targets set are rebuilt; the
    // others keep theirs. With the text target the terms go to the
    // full-text driver: false when it refuses them, the conditions then left
    // as they were (the sheet refuses the search).
    bool SetStringCondition(int targets, std::span<const std::string> terms, int matchKind,
                            bool exclude);
    // Dates as yyyymmdd, bounds included. An unknown kind keeps the
    // previous condition.
    bool SetDateCondition(int kind, std::int32_t from, std::int32_t to);
    // Extensions without the dot, compared ignoring ASCII case. More than
    // `kMaxFileKindExtensions` gives false and changes nothing.
    bool SetFileKindCondition(int kind, std::span<const std::string> extensions);
    bool SetSearchParameter(int foldWidth, int foldCase, int similarity);

    // Empties the folder, hit and work tables; false with the engine's text.
    bool ClearWorkTables();

    // The runs over the folders below `root` (with its sub-folders when
    // asked). True also when the user cancelled (`Cancelled` tells); false
    // when the database failed, with the reason in `LastError`: the hits
    // written so far stay and are then incomplete.
    bool NewSearch(const std::string& root, bool includeSubFolders);
    bool NarrowSearch(const std::string& root, bool includeSubFolders);
    bool Cancelled() const { return cancelled_; }
    // Folders left out of the last run because another connection held their
    // database.
    const std::vector<std::string>& GetSkippedFolders() const { return skipped_; }
    // Hit stacks plus hit single items of the last run.
    int GetHitCount() const { return stackHits_ + itemHits_; }

    // The enumeration of the stored hits: each folder's stacks, then its
    // single items. `GetNextHit` gives `end` 0 with a hit or 1 at the end;
    // false (with `end` 1) on a failure. A folder whose database cannot be
    // read gives no hits. While an enumeration is open, the hit-folder
    // operations answer false.
    bool GetFirstHit();
    bool GetNextHit(HitRecord& hit, std::int32_t& end);
    bool PostHit();
    // True from `GetFirstHit` to `PostHit`.
    bool Enumerating() const { return enumeration_ != nullptr; }

    // The path of a folder of the last search; false when it has none.
    bool GetFolderPath(std::int32_t folderNo, std::string& path);
    // Makes the folder the one the hit-folder operations work on (the same
    // number is not opened again). A folder whose database is missing
    // becomes current with nothing open. False for an unknown number (no
    // folder is then open) or a database that does not open.
    bool SwitchFolder(std::int32_t folderNo);

    // The hit-folder operations: each switches to the folder and answers
    // whether the folder store's operation succeeded.
    bool HasAnnBoxInFolder(std::int32_t folderNo, std::int32_t itemNo, std::int32_t& has);
    bool GetThumbInfoInFolder(std::int32_t folderNo, std::int32_t itemNo, ThumbInfo& info,
                              std::int32_t& found);
    bool GetItemInfoInFolder(std::int32_t folderNo, std::int32_t itemNo, ItemInfo& info);
    bool SetItemInfoInFolder(std::int32_t folderNo, const ItemInfo& info, std::int32_t mask);
    // The masked columns of several items in one transaction.
    bool SetItemInfoArrayInFolder(std::int32_t folderNo, std::span<const ItemInfo> infos,
                                  std::int32_t mask);
    // The page a stack shows, or the item, with its thumbnail (`found` 1) or
    // without one (`found` 0).
    bool GetShownPageInFolder(std::int32_t folderNo, const ObjectKey& key, ItemInfo& page,
                              ThumbInfo& thumb, std::int32_t& found);
    // A renamed page or item with its dates and, for a page, its stack's
    // dates (`stack` not null), in one transaction.
    bool StorePageTitleInFolder(std::int32_t folderNo, const StackInfo* stack,
                                const ItemInfo& item);
    bool GetStackInfoInFolder(std::int32_t folderNo, std::int32_t stackNo, StackInfo& info);
    bool SetStackInfoInFolder(std::int32_t folderNo, const StackInfo& info, std::int32_t mask);
    bool SetCreatorInFolder(std::int32_t folderNo, std::int32_t itemNo, const std::string& text);
    bool SetKeywordInFolder(std::int32_t folderNo, std::int32_t itemNo, const std::string& text);
    bool SetCommentInFolder(std::int32_t folderNo, std::int32_t itemNo, const std::string& text);
    bool GetCreatorInFolder(std::int32_t folderNo, std::int32_t itemNo, std::string& text);
    bool GetKeywordInFolder(std::int32_t folderNo, std::int32_t itemNo, std::string& text);
    bool GetCommentInFolder(std::int32_t folderNo, std::int32_t itemNo, std::string& text);
    bool FindStackInFolder(std::int32_t folderNo, const std::string& title, std::int32_t& found,
                           std::int32_t& stackNo);
    bool FindItemInFolder(std::int32_t folderNo, const std::string& title,
                          const std::string& extension, std::int32_t& found, std::int32_t& itemNo);
    bool Stack2ItemInFolder(std::int32_t folderNo, std::int32_t stackNo, std::int32_t pageNo,
                            ItemInfo& info);
    // Writes the masked columns of `info` to page `pageNo` of the stack;
    // `info.ItemNo` becomes that page's number.
    bool SetPageInfoInFolder(std::int32_t folderNo, std::int32_t stackNo, std::int32_t pageNo,
                             ItemInfo& info, std::int32_t mask);
    bool UnregisterStackInFolder(std::int32_t folderNo, std::int32_t stackNo);
    bool UnregisterItemInFolder(std::int32_t folderNo, std::int32_t itemNo, UnstackResult& result);
    bool GetFirstPageInFolder(std::int32_t folderNo, std::int32_t stackNo);
    // The pages of the stack `GetFirstPageInFolder` opened, on the current
    // folder.
    bool GetNextInfoInFolder(ItemInfo& info, std::int32_t& end);
    bool PostInfoInFolder();

    // The reason of the last failure.
    const std::string& LastError() const { return error_; }

private:
    // The open enumeration: the folders of the last search and the stack
    // and item hits of the folder being handed out.
    struct Enumeration {
        SqlRows folders;
        int phase = 0;  // 0 between folders, 1 the folder's stacks, 2 its single items
        SqlRows stacks;
        SqlRows items;
    };

    // Conditions.
    bool HasDateCondition() const { return dateKind_ != kDateNone; }
    bool HasFileKindCondition() const { return fileKind_ != kFileAll; }
    // The date and file-kind conditions joined by AND; empty Sql when none.
    SqlCondition ItemFilter() const;

    // False, with the reason, while the database is closed.
    bool RequireOpen();
    // Runs `body`, an exhausted memory answering false with
    // "MemoryException".
    template <typename Body>
    bool Guarded(Body&& body) {
        try {
            return body();
        } catch (const std::bad_alloc&) {
            return FailRun("MemoryException");
        }
    }

    // Runs.
    bool RunNewSearch(const std::string& root, bool includeSubFolders);
    bool RunNarrowSearch(const std::string& root, bool includeSubFolders);
    // Ends an enumeration and closes the hit folder.
    void ReleaseFolder();
    bool BeginRun();
    // Tidies the tables after a run, whether it succeeded or not, and
    // counts the hits; the run's own failure, when `searched` is false, is
    // the one reported.
    bool FinishRun(bool searched, bool narrowing);
    bool FailRun(std::string reason);
    bool FailEngine();
    // Asks the progress for a cancel; once cancelled, stays so for the run.
    bool CheckCancel();
    // Attaches the folder's database read-only as "fdb" when it holds the
    // folder tables: false when the folder is to be left out (a busy one is
    // recorded when `recordBusy`), with `failed` set when the search
    // database itself failed.
    bool AttachFolder(const std::string& folderPath, bool recordBusy, bool& failed);
    bool DetachFolder();
    std::vector<std::string> WalkedFolders(const std::string& root, bool includeSubFolders);
    // The walked folders that hold a document file, in walk order.
    std::vector<std::string> QualifyingFolders(const std::string& root, bool includeSubFolders);
    bool DropFolderRows(const std::string& condition);
    bool SearchFolders(SqlRows& folders, bool narrowing);
    bool SearchFolder(std::int32_t folderNo, const std::string& folderPath, bool narrowing);
    bool FillWorkTable(std::int32_t folderNo, bool narrowing);
    // Marks the hits of the attached folder in the scratch table and stores
    // them; a cancel is told by `cancelled_`. False on a failure.
    bool FlagHitsInFolder(std::int32_t folderNo, const std::string& folderPath);
    bool FlagWordTargets();
    bool FlagWordHits(const std::string& before, const SqlCondition& condition,
                      std::string_view after);
    bool FlagTextHits(const std::string& folderPath);
    bool StoreFolderHits(std::int32_t folderNo);

    // Enumeration.
    bool NextHit(HitRecord& hit, std::int32_t& end);
    bool OpenHitFolder(bool& failed);
    bool CloseHitFolder();
    bool NextStackHit(HitRecord& hit);
    bool NextItemHit(HitRecord& hit);
    bool ReadShownPageExtras(HitRecord& hit);

    // Hit-folder operations.
    bool CloseFolderDB();
    // Switches to the folder and answers whether `operation` gave 0.
    template <typename Operation>
    bool InFolder(std::int32_t folderNo, Operation&& operation);

    SqlConnection connection_;
    std::string root_;
    std::string error_;
    SearchProgress* progress_ = nullptr;
    int colour_ = -1;
    CFullTextSearch fullText_;

    int targets_ = 0;
    bool exclude_ = false;
    SqlCondition stackTitleCondition_;
    SqlCondition itemTitleCondition_;
    SqlCondition creatorCondition_;
    SqlCondition commentCondition_;
    SqlCondition keywordCondition_;
    int dateKind_ = kDateNone;
    SqlCondition dateCondition_;
    int fileKind_ = kFileAll;
    SqlCondition fileKindCondition_;

    bool folderAttached_ = false;  // a folder's database is attached as "fdb"
    int stackHits_ = 0;
    int itemHits_ = 0;
    bool cancelled_ = false;
    std::vector<std::string> skipped_;

    CFolderDB folderDB_;
    std::int32_t folderNo_ = 0;
    std::string folderPath_;
    std::unique_ptr<Enumeration> enumeration_;
};

}  // namespace search
