// The new and the narrowing search: the folders below a root are attached
// one at a time and their hits marked by set-based statements over the
// scratch table, the document text item by item through the full-text
// driver.
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <set>
#include <utility>

#include "platform/paths.h"
#include "platform/utf8.h"
#include "search/search_db.h"
#include "search/search_progress.h"
#include "store/engine_error.h"
#include "store/folder_db_key.h"
#include "store/folder_files.h"
#include "store/folder_recordsets.h"
#include "store/folder_walker.h"
#include "store/sql_transaction.h"

namespace search {
namespace {

constexpr char kFolderAlias[] = "fdb";
constexpr char kTextSearchFailed[] = "全文検索に失敗しました。";

// The folder tables a search reads; a folder lacking one is not searched.
constexpr char kFolderTablesPresent[] =
    "SELECT Count(*) FROM fdb.sqlite_master WHERE type = 'table' AND name IN "
    "('ItemMST', 'StackMST', 'CreatorMST', 'CommentMST', 'KeywordMST')";
constexpr int kFolderTableCount = 5;

// True when the folder holds a file that is not one of the store's own: only
// such a folder has documents to search.
bool HoldsDocumentFile(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_directory(error)) continue;
        if (!IsReservedFileName(entry->path().filename().string())) return true;
    }
    return false;
}

// Failures that tell of a folder database that cannot be read (missing,
// damaged, not of this system or made with another key), as against a
// failure of the search itself.
bool IsUnreadableDatabase(const EngineError& error) {
    switch (error.Code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

std::int64_t FirstNumber(SqlRows& rows) {
    return rows.MoveFirst() ? rows.Cell(0).toInt64() : 0;
}

}  // namespace

bool CSearchDB::FailRun(std::string reason) {
    error_ = std::move(reason);
    return false;
}

bool CSearchDB::FailEngine() {
    return FailRun(connection_.LastError().Description);
}

bool CSearchDB::CheckCancel() {
    if (!cancelled_ && progress_ != nullptr && progress_->CheckCancel()) cancelled_ = true;
    return cancelled_;
}

void CSearchDB::ReleaseFolder() {
    PostHit();
    CloseFolderDB();
}

bool CSearchDB::BeginRun() {
    if (!RequireOpen()) return false;
    ReleaseFolder();
    error_.clear();
    cancelled_ = false;
    skipped_.clear();
    stackHits_ = 0;
    itemHits_ = 0;
    return true;
}

std::vector<std::string> CSearchDB::WalkedFolders(const std::string& root, bool includeSubFolders) {
    std::vector<std::string> folders;
    FolderWalker walker;
    walker.SetFilter(colour_);
    std::string path;
    for (int more = walker.GetFirstFolder(root, includeSubFolders, path); more == 1;
         more = walker.GetNextFolder(path))
        folders.push_back(path);
    return folders;
}

std::vector<std::string> CSearchDB::QualifyingFolders(const std::string& root,
                                                      bool includeSubFolders) {
    std::vector<std::string> folders;
    for (std::string& folder : WalkedFolders(root, includeSubFolders)) {
        if (HoldsDocumentFile(folder)) folders.push_back(std::move(folder));
    }
    return folders;
}

bool CSearchDB::AttachFolder(const std::string& folderPath, bool recordBusy, bool& failed) {
    failed = false;
    // An attachment a failed run left behind goes first.
    if (folderAttached_ && !DetachFolder()) {
        failed = true;
        return false;
    }
    const std::string file = platform::JoinPath(folderPath, "info.mdb");
    if (platform::KindOf(file) != platform::EntryKind::File) return false;
    SqlRows rows;
    folderAttached_ = connection_.AttachReadOnly(file, kFolderAlias, FolderDbKey());
    if (folderAttached_ && connection_.Query(kFolderTablesPresent, {}, rows)) {
        if (FirstNumber(rows) == kFolderTableCount) return true;
        failed = !DetachFolder();
        return false;
    }
    const EngineError error = connection_.LastError();
    if (folderAttached_ && !DetachFolder()) {
        failed = true;
        return false;
    }
    if (IsBusyError(error)) {
        if (recordBusy) skipped_.push_back(folderPath);
        return false;
    }
    if (IsUnreadableDatabase(error)) return false;
    failed = true;
    return FailRun(error.Description);
}

bool CSearchDB::DetachFolder() {
    if (!connection_.Detach(kFolderAlias)) return FailEngine();
    folderAttached_ = false;
    return true;
}

bool CSearchDB::NewSearch(const std::string& root, bool includeSubFolders) {
    return Guarded([&] { return RunNewSearch(root, includeSubFolders); });
}

bool CSearchDB::NarrowSearch(const std::string& root, bool includeSubFolders) {
    return Guarded([&] { return RunNarrowSearch(root, includeSubFolders); });
}

bool CSearchDB::RunNewSearch(const std::string& root, bool includeSubFolders) {
    if (!BeginRun() || !ClearWorkTables()) return false;
    {
        SqlTransaction transaction(connection_);
        if (!transaction.Begin()) return FailEngine();
        std::int32_t folderNo = 0;
        for (const std::string& folder : QualifyingFolders(root, includeSubFolders)) {
            if (!connection_.Execute(
                    "INSERT INTO FolderMST(FolderNo, FolderPath, \"Check\") VALUES(?, ?, 0)",
                    {++folderNo, folder}))
                return FailEngine();
        }
        if (!transaction.Commit()) return FailEngine();
    }
    SqlRows folders;
    if (!connection_.Query("SELECT FolderNo, FolderPath FROM FolderMST ORDER BY FolderNo", {},
                           folders))
        return FailEngine();
    const bool searched = SearchFolders(folders, false);
    return FinishRun(searched, false);
}

bool CSearchDB::RunNarrowSearch(const std::string& root, bool includeSubFolders) {
    if (!BeginRun()) return false;
    // One walk decides which of the previous folders stay; the hits of the
    // others go with their rows.
    std::set<std::string> walked;
    for (const std::string& folder : WalkedFolders(root, includeSubFolders))
        walked.insert(platform::ToUpperAscii(folder));
    SqlRows previous;
    if (!connection_.Query("SELECT FolderNo, FolderPath FROM FolderMST", {}, previous))
        return FailEngine();
    {
        SqlTransaction transaction(connection_);
        if (!transaction.Begin() || !connection_.Execute("UPDATE FolderMST SET \"Check\" = 0"))
            return FailEngine();
        for (previous.MoveFirst(); !previous.IsEOF(); previous.MoveNext()) {
            if (walked.contains(platform::ToUpperAscii(previous.GetText("FolderPath"))) &&
                !connection_.Execute("UPDATE FolderMST SET \"Check\" = 1 WHERE FolderNo = ?",
                                     {previous.GetLong("FolderNo")}))
                return FailEngine();
        }
        if (!DropFolderRows("\"Check\" = 0") || !transaction.Commit()) return FailEngine();
    }
    SqlRows folders;
    if (!connection_.Query("SELECT FolderNo, FolderPath FROM FolderMST ORDER BY FolderNo", {},
                           folders))
        return FailEngine();
    const bool searched = SearchFolders(folders, true);
    return FinishRun(searched, true);
}

// Deletes the folders that `condition` picks from FolderMST with their hits.
bool CSearchDB::DropFolderRows(const std::string& condition) {
    const std::string picked = "(SELECT FolderNo FROM FolderMST WHERE " + condition + ")";
    return connection_.Execute("DELETE FROM HitItem WHERE FolderNo IN " + picked) &&
           connection_.Execute("DELETE FROM HitStack WHERE FolderNo IN " + picked) &&
           connection_.Execute("DELETE FROM FolderMST WHERE " + condition);
}

// After a narrowing, the folders not searched again (cancelled, or not
// readable) lose their previous hits; after either run, folders without
// hits leave FolderMST. This runs after a failure too, so that no stale hit
// is shown as one of this run's; the first failure is the one reported.
bool CSearchDB::FinishRun(bool searched, bool narrowing) {
    const std::string failure = error_;
    const bool tidied = (!narrowing || DropFolderRows("\"Check\" = 1")) &&
                        DropFolderRows("NOT(FolderNo IN (SELECT FolderNo FROM HitItem))");
    SqlRows count;
    const bool counted = tidied && connection_.Query("SELECT Count(*) FROM HitStack", {}, count);
    if (counted) stackHits_ = static_cast<int>(FirstNumber(count));
    if (!searched) return FailRun(failure);
    if (!counted) return FailEngine();
    if (progress_ != nullptr) progress_->SetHitCount(GetHitCount());
    return true;
}

bool CSearchDB::SearchFolders(SqlRows& folders, bool narrowing) {
    for (folders.MoveFirst(); !folders.IsEOF(); folders.MoveNext()) {
        const std::int32_t folderNo = folders.GetLong("FolderNo");
        const std::string folderPath = folders.GetText("FolderPath");
        bool failed = false;
        if (!AttachFolder(folderPath, true, failed)) {
            if (failed) return false;
            continue;
        }
        if (!narrowing && CheckCancel()) return DetachFolder();
        const bool searched = SearchFolder(folderNo, folderPath, narrowing);
        if (!DetachFolder() || !searched) return false;
        // A folder searched to a cancel keeps the hits it found, as in a new
        // search.
        if (narrowing && !connection_.Execute(
                             "UPDATE FolderMST SET \"Check\" = 0 WHERE FolderNo = ?", {folderNo}))
            return FailEngine();
        if (cancelled_) return true;
    }
    return true;
}

// One folder's work in one transaction, committed also when cancelled, so
// that the hits found before a cancel stay.
bool CSearchDB::SearchFolder(std::int32_t folderNo, const std::string& folderPath, bool narrowing) {
    SqlTransaction transaction(connection_);
    if (!transaction.Begin() || !FillWorkTable(folderNo, narrowing)) return FailEngine();
    if (narrowing && (!connection_.Execute("DELETE FROM HitItem WHERE FolderNo = ?", {folderNo}) ||
                      !connection_.Execute("DELETE FROM HitStack WHERE FolderNo = ?", {folderNo})))
        return FailEngine();
    if (!FlagHitsInFolder(folderNo, folderPath)) return false;
    return transaction.Commit() || FailEngine();
}

// The folder's items that pass the date and file-kind conditions; when
// narrowing, only the previous hits among them, every page of a hit stack
// included.
bool CSearchDB::FillWorkTable(std::int32_t folderNo, bool narrowing) {
    const SqlCondition filter = ItemFilter();
    if (!connection_.Execute("DELETE FROM ItemWork")) return false;
    std::string sql = "INSERT INTO ItemWork(ItemNo) SELECT ItemNo FROM fdb.ItemMST";
    SqlParams params;
    if (!filter.Sql.empty()) {
        sql += " WHERE (" + filter.Sql + ")";
        params = filter.Params;
    }
    if (narrowing) {
        sql += filter.Sql.empty() ? " WHERE " : " AND ";
        sql +=
            "(ItemNo IN (SELECT ItemNo FROM main.HitItem WHERE FolderNo = ?) OR StackNo IN "
            "(SELECT StackNo FROM main.HitStack WHERE FolderNo = ?))";
        params.emplace_back(folderNo);
        params.emplace_back(folderNo);
    }
    return connection_.Execute(sql, params);
}

// `before`, the condition in parentheses and `after` as one statement.
bool CSearchDB::FlagWordHits(const std::string& before, const SqlCondition& condition,
                             std::string_view after) {
    const std::string sql = before + "(" + condition.Sql + ")" + std::string(after);
    return connection_.Execute(sql, condition.Params) || FailEngine();
}

// The hits of the attached folder: the word targets first, then the text of
// the items still without a hit. A cancel skips what is left, and the hits
// found so far are still spread to their stacks and stored.
bool CSearchDB::FlagHitsInFolder(std::int32_t folderNo, const std::string& folderPath) {
    if (!CheckCancel()) {
        if (!FlagWordTargets()) return false;
        if (!cancelled_ && (targets_ & target::kText) != 0 && !FlagTextHits(folderPath))
            return false;
    }
    if (!StoreFolderHits(folderNo)) return false;
    CheckCancel();
    return true;
}

// One set-based statement per condition; each target adds hits. Without
// words every item that passed the dates and file kinds is a hit.
bool CSearchDB::FlagWordTargets() {
    if (targets_ == 0)
        return connection_.Execute("UPDATE ItemWork SET HitFlag = 1") || FailEngine();
    struct WordTarget {
        int bit;
        const SqlCondition& condition;
        const char* before;
        const char* after;
    };
    const WordTarget words[] = {
        {target::kTitle, stackTitleCondition_,
         "UPDATE ItemWork SET HitFlag = 1 WHERE ItemNo IN (SELECT ItemNo FROM fdb.ItemMST WHERE "
         "StackNo IN (SELECT StackNo FROM fdb.StackMST WHERE ",
         "))"},
        {target::kTitle, itemTitleCondition_,
         "UPDATE ItemWork SET HitFlag = 1 WHERE ItemNo IN (SELECT ItemNo FROM fdb.ItemMST WHERE ",
         ")"},
        {target::kCreator, creatorCondition_,
         "UPDATE ItemWork SET HitFlag = 1 WHERE ItemNo IN (SELECT ItemNo FROM fdb.CreatorMST "
         "WHERE ",
         ")"},
        {target::kKeyword, keywordCondition_,
         "UPDATE ItemWork SET HitFlag = 1 WHERE ItemNo IN (SELECT ItemNo FROM fdb.KeywordMST "
         "WHERE ",
         ")"},
        {target::kComment, commentCondition_,
         "UPDATE ItemWork SET HitFlag = 1 WHERE ItemNo IN (SELECT ItemNo FROM fdb.CommentMST "
         "WHERE ",
         ")"},
    };
    for (const WordTarget& word : words) {
        if ((targets_ & word.bit) == 0) continue;
        if (!FlagWordHits(word.before, word.condition, word.after)) return false;
        if (CheckCancel()) break;
    }
    return true;
}

// Only the items the faster conditions left without a hit are read.
bool CSearchDB::FlagTextHits(const std::string& folderPath) {
    SqlRows items;
    if (!connection_.Query("SELECT " + std::string(recordset::kItemList) +
                               " FROM fdb.ItemMST WHERE ItemNo IN (SELECT ItemNo FROM ItemWork "
                               "WHERE HitFlag = 0) ORDER BY ItemNo",
                           {}, items))
        return FailEngine();
    int singleHits = 0;
    for (items.MoveFirst(); !items.IsEOF(); items.MoveNext()) {
        ItemInfo item;
        CFolderDB::ItemListCPItemInfo(items, item);
        int hit = 0;
        if (!fullText_.DirectSearchFirst(folderPath, item, hit)) {
            std::string reason = kTextSearchFailed;
            if (!fullText_.m_strError.empty()) reason += "\n" + fullText_.m_strError;
            return FailRun(std::move(reason));
        }
        if (hit != 0) {
            if (!connection_.Execute("UPDATE ItemWork SET HitFlag = 1 WHERE ItemNo = ?",
                                     {item.ItemNo}))
                return FailEngine();
            if (!exclude_ && item.InStack == 0 && progress_ != nullptr)
                progress_->SetHitCount(GetHitCount() + ++singleHits);
        }
        if (CheckCancel()) return true;
    }
    return true;
}

// A matching page makes every page of its stack a hit. When excluding, the
// hits are the items left unmarked. The stacks counted are those of the
// folders searched in this run: a narrowing has not yet searched (and may
// still drop) the folders behind this one.
bool CSearchDB::StoreFolderHits(std::int32_t folderNo) {
    const int flag = exclude_ ? 0 : 1;
    SqlRows stacks;
    SqlRows singles;
    const bool stored =
        connection_.Execute(
            "UPDATE ItemWork SET HitFlag = 1 WHERE ItemNo IN (SELECT ItemNo FROM fdb.ItemMST "
            "WHERE StackNo IN (SELECT StackNo FROM fdb.ItemMST WHERE ItemNo IN (SELECT ItemNo "
            "FROM ItemWork WHERE HitFlag = 1)))") &&
        connection_.Execute(
            "INSERT INTO HitStack(FolderNo, StackNo) SELECT ?, StackNo FROM fdb.ItemMST WHERE "
            "StackNo IS NOT NULL AND ItemNo IN (SELECT ItemNo FROM ItemWork WHERE HitFlag = ?) "
            "GROUP BY StackNo",
            {folderNo, flag}) &&
        connection_.Execute(
            "INSERT INTO HitItem(FolderNo, ItemNo) SELECT ?, ItemNo FROM ItemWork WHERE "
            "HitFlag = ?",
            {folderNo, flag}) &&
        connection_.Query(
            "SELECT Count(*) FROM HitStack WHERE FolderNo = ? OR FolderNo IN "
            "(SELECT FolderNo FROM FolderMST WHERE \"Check\" = 0)",
            {folderNo}, stacks) &&
        connection_.Query(
            "SELECT Count(*) FROM fdb.ItemMST WHERE ItemNo IN (SELECT ItemNo FROM ItemWork WHERE "
            "HitFlag = ?) AND StackNo IS NULL",
            {flag}, singles);
    if (!stored) return FailEngine();
    stackHits_ = static_cast<int>(FirstNumber(stacks));
    itemHits_ += static_cast<int>(FirstNumber(singles));
    if (progress_ != nullptr) progress_->SetHitCount(GetHitCount());
    return true;
}

}  // namespace search
