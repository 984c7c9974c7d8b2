/*
 * Turns the search sheet's choices into SQL pieces with bound values, manages the life of the
 * search database, and reaches the folder a hit lies in. Open must succeed before a folder number
 * can be resolved, because the numbers are rows of FolderMST in that database. The condition
 * setters only store their pieces in members; ItemFilter later joins the date and file-kind ones.
 * Operations on a hit go through InFolder, which has SwitchFolder make the folder current in the
 * single embedded folder database and then turns the store's 0-for-success result into a bool and
 * a text in error_. That database is shared state, so an open enumeration blocks these operations,
 * and a switch to another folder closes the previous one.
 */
#include "search/search_db.h"

#include <utility>

#include "app/core/work_folders.h"
#include "platform/paths.h"
#include "search/search_database_file.h"
#include "search/search_progress.h"
#include "store/page_title_update.h"
#include "store/stored_text.h"

namespace search {
namespace {

constexpr char kNoFullTextSearch[] = "全文検索を開始できません。";
constexpr char kTermsRefused[] = "検索文字列を登録できません。";
constexpr char kTooManyExtensions[] = "拡張子の指定が多すぎます。";
constexpr char kEnumerating[] = "検索結果の列挙中です。";
constexpr char kNotOpen[] = "検索データベースが開かれていません。";
constexpr char kNoSuchFolder[] = "検索結果にないフォルダ番号です。";

// `%`, `_` and the escape character itself lose their meaning in a LIKE
// pattern that declares "\" its escape.
std::string EscapeLike(std::string_view term) {
    // For example, the term 50%_a becomes 50\%\_a. Working byte by byte is enough for UTF-8, whose
    // multi-byte characters contain no ASCII bytes.
    std::string escaped;
    escaped.reserve(term.size());
    for (const char c : term) {
        if (c == '%' || c == '_' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The word tables keep their texts in the stored form; titles keep theirs
// as written.
bool IsWordColumn(std::string_view column) {
    return column == "Creator" || column == "Keyword" || column == "Comment";
}

// The date column a kind compares, or null for an unknown kind.
const char* DateColumn(int kind) {
    // Null tells SetDateCondition to keep the condition it has. The names returned are pasted into
    // SQL text, so they have to stay fixed column names and never come from input.
    switch (kind) {
        case kDateOfficial:
            return "OfficialDate";
        case kDateModified:
            return "LastModifiedDate";
        case kDateAccessed:
            return "LastAccessedDate";
        default:
            return nullptr;
    }
}

// The driver's own cancel check becomes the run's, so that a cancel during
// an office conversion ends the run too.
TextExtractorSetup WithCancelCheck(TextExtractorSetup setup, std::function<bool()> check) {
    // Overwrites whatever check the caller put in the setup.
    setup.cancelled = std::move(check);
    return setup;
}

}  // namespace

// Only the column name goes into the SQL text; terms travel as parameters, one per placeholder and
// in the same order. Two terms, a_b and 50%, with kMatchAnywhere on ItemTitle give two LIKE pieces
// joined by OR, bound to %a\_b% and %50\%%. The result has no outer parentheses, so code that
// joins it to something with AND has to add them.
SqlCondition BuildTermCondition(std::string_view column, std::span<const std::string> terms,
                                int matchKind) {
    SqlCondition condition;
    const std::string name(column);
    for (const std::string& raw : terms) {
        // Encoding comes before escaping, so that a wildcard character in the encoded form is also
        // matched literally.
        const std::string term = IsWordColumn(column) ? EncodeStoredText(raw) : raw;
        std::string piece;
        SqlValue value;
        switch (matchKind) {
            case kMatchWholeWord:
                // Equality has no wildcards, so the term is bound unescaped; an added backslash
                // would be compared as a character.
                piece = name + " = ? COLLATE NOCASE";
                value = term;
                break;
            case kMatchWordStart:
                piece = name + " LIKE ? ESCAPE '\\'";
                // The wildcard is added after escaping; escaped along with the term it would match
                // a literal percent sign.
                value = EscapeLike(term) + "%";
                break;
            case kMatchWordEnd:
                piece = name + " LIKE ? ESCAPE '\\'";
                value = "%" + EscapeLike(term);
                break;
            case kMatchAnywhere:
                piece = name + " LIKE ? ESCAPE '\\'";
                value = "%" + EscapeLike(term) + "%";
                break;
            default:
                // Leaves the switch and the rest of the loop body, so neither a piece nor a value
                // is added and the two stay in step.
                continue;
        }
        if (!condition.Sql.empty()) condition.Sql += " OR ";
        condition.Sql += piece;
        condition.Params.push_back(std::move(value));
    }
    // Reached with no terms or an unknown kind. The constant 0 is false for each row, whereas
    // empty text would leave a WHERE clause without an expression.
    if (condition.Sql.empty()) condition.Sql = "0";
    return condition;
}

// The check captures this, which stays valid because the class can be neither copied nor moved and
// owns the driver that holds it.
CSearchDB::CSearchDB(TextExtractorSetup extractor)
    : fullText_(WithCancelCheck(std::move(extractor), [this] { return CheckCancel(); })) {}

CSearchDB::CSearchDB() : CSearchDB(TextExtractorSetup::Installed()) {}

CSearchDB::~CSearchDB() {
    Close();
}

bool CSearchDB::Open(const std::string& desktopRoot) {
    // OpenSearchDatabase needs a closed connection, and this also ends whatever was in use on the
    // previous desktop.
    Close();
    error_.clear();
    const SearchDatabaseOpening opening = OpenSearchDatabase(desktopRoot, connection_);
    if (opening.outcome == SearchDatabaseOutcome::Failed) {
        error_ = opening.reason;
        return false;
    }
    const std::string work = WorkFolder(kTmpWorkFolder);
    if (work.empty() || !fullText_.InitFulltextSearch(work)) {
        error_ = kNoFullTextSearch;
        // IsOpen looks only at the connection, so it is closed again here; otherwise a failed Open
        // would count as open.
        connection_.Close();
        return false;
    }
    root_ = desktopRoot;
    return true;
}

bool CSearchDB::Close() {
    // Makes repeated calls harmless, such as the destructor's after an explicit Close, or the one
    // at the start of the first Open.
    if (!IsOpen()) return true;
    // Goes first, while the connection is still open, since an enumeration holds row sets read
    // through it.
    ReleaseFolder();
    connection_.Close();
    // Closing the connection drops its attachments, so the flag has to follow.
    folderAttached_ = false;
    fullText_.PostFulltextSearch();
    root_.clear();
    return true;
}

bool CSearchDB::SetStringCondition(int targets, std::span<const std::string> terms, int matchKind,
                                   bool exclude) {
    // Registration is the one step that can fail, so it runs before any member changes; a refusal
    // leaves targets_, exclude_ and the word conditions as they were.
    if ((targets & target::kText) != 0 &&
        !fullText_.RegisterSearchString(static_cast<int>(terms.size()), terms, matchKind)) {
        error_ = kTermsRefused;
        if (!fullText_.m_strError.empty()) error_ += "\n" + fullText_.m_strError;
        return false;
    }
    // Replaced as a whole, not merged. Conditions of targets not set here remain stored, and
    // targets_ is what tells which are meant.
    targets_ = targets;
    exclude_ = exclude;
    // A title search needs two conditions, as stacks and items keep their titles in differently
    // named columns.
    if ((targets & target::kTitle) != 0) {
        stackTitleCondition_ = BuildTermCondition("StackTitle", terms, matchKind);
        itemTitleCondition_ = BuildTermCondition("ItemTitle", terms, matchKind);
    }
    if ((targets & target::kCreator) != 0)
        creatorCondition_ = BuildTermCondition("Creator", terms, matchKind);
    if ((targets & target::kKeyword) != 0)
        keywordCondition_ = BuildTermCondition("Keyword", terms, matchKind);
    if ((targets & target::kComment) != 0)
        commentCondition_ = BuildTermCondition("Comment", terms, matchKind);
    return true;
}

// A page is taken by its own date or by its stack's.
bool CSearchDB::SetDateCondition(int kind, std::int32_t from, std::int32_t to) {
    // Also drops the stored condition, so a later unknown kind finds nothing to keep.
    if (kind == kDateNone) {
        dateKind_ = kind;
        dateCondition_ = {};
        return true;
    }
    const char* column = DateColumn(kind);
    // The kind is still recorded, so HasDateCondition becomes true and an earlier condition
    // applies again in ItemFilter; if there was none, the empty Sql is skipped there.
    if (column == nullptr) {
        dateKind_ = kind;
        return true;
    }
    const std::string name(column);
    dateKind_ = kind;
    // The outer parentheses keep the OR together when ItemFilter appends AND. StackMST is read
    // through the name fdb, so the condition works only while a folder database is attached under
    // it.
    dateCondition_.Sql = "(" + name + " BETWEEN ? AND ? OR StackNo IN (SELECT StackNo FROM " +
                         "fdb.StackMST WHERE " + name + " BETWEEN ? AND ?))";
    // The range appears twice in the text, hence four values: 20240101 to 20241231 binds both
    // dates for the page's own column and both again for its stack's.
    dateCondition_.Params = {from, to, from, to};
    return true;
}

bool CSearchDB::SetFileKindCondition(int kind, std::span<const std::string> extensions) {
    // Tested before anything is assigned, and for each kind, even those that ignore the list.
    if (extensions.size() > kMaxFileKindExtensions) {
        error_ = kTooManyExtensions;
        return false;
    }
    fileKind_ = kind;
    switch (kind) {
        case kFileImages:
            fileKindCondition_ = {"ImageLevel = 1", {}};
            break;
        case kFileNotImages:
            // A row whose ImageLevel is null passes neither this test nor the one for images,
            // since NOT of null is null in SQL.
            fileKindCondition_ = {"NOT(ImageLevel = 1)", {}};
            break;
        case kFileListed: {
            // The extensions jpg and png give ItemExt COLLATE NOCASE IN (?, ?) with two values.
            // The collation stands on the left operand because IN takes its comparison rule from
            // there.
            SqlCondition condition{"ItemExt COLLATE NOCASE IN (", {}};
            for (const std::string& extension : extensions) {
                // The parameter count marks the first extension, as Sql already holds text at this
                // point.
                if (!condition.Params.empty()) condition.Sql += ", ";
                condition.Sql += "?";
                condition.Params.emplace_back(extension);
            }
            condition.Sql += ")";
            fileKindCondition_ = std::move(condition);
            break;
        }
        default:
            // For kFileAll the old condition may stay stored, because HasFileKindCondition is then
            // false and ItemFilter passes it over.
            break;
    }
    return true;
}

bool CSearchDB::SetSearchParameter(int foldWidth, int foldCase, int similarity) {
    return fullText_.SetSearchParameter(0, foldWidth, foldCase, similarity);
}

// Values are appended in the order of the text, the date's four first and then the extensions;
// swapping one without the other would bind dates to extensions. With a date range and two
// extensions the result holds six values. Empty Sql means no restriction, so a caller must not put
// AND before it unchecked.
SqlCondition CSearchDB::ItemFilter() const {
    SqlCondition filter;
    if (HasDateCondition() && !dateCondition_.Sql.empty()) filter = dateCondition_;
    if (HasFileKindCondition() && !fileKindCondition_.Sql.empty()) {
        if (!filter.Sql.empty()) filter.Sql += " AND ";
        filter.Sql += fileKindCondition_.Sql;
        filter.Params.insert(filter.Params.end(), fileKindCondition_.Params.begin(),
                             fileKindCondition_.Params.end());
    }
    return filter;
}

bool CSearchDB::RequireOpen() {
    return IsOpen() || FailRun(kNotOpen);
}

bool CSearchDB::ClearWorkTables() {
    if (!RequireOpen()) return false;
    // Table names cannot be bound as parameters, so they are joined in from this fixed list. The
    // loop stops at the first failure, and the later tables then keep their rows.
    for (const char* table : {"FolderMST", "HitStack", "HitItem", "ItemWork"}) {
        if (!connection_.Execute(std::string("DELETE FROM ") + table)) return FailEngine();
    }
    return true;
}

// Tells an engine failure from an unknown number by the error text; in both cases path is left
// untouched.
bool CSearchDB::GetFolderPath(std::int32_t folderNo, std::string& path) {
    SqlRows rows;
    if (!RequireOpen()) return false;
    if (!connection_.Query("SELECT FolderPath FROM FolderMST WHERE FolderNo = ?", {folderNo}, rows))
        return FailEngine();
    if (!rows.MoveFirst()) {
        error_ = kNoSuchFolder;
        return false;
    }
    path = rows.GetText(0);
    return true;
}

bool CSearchDB::CloseFolderDB() {
    // The number is reset before the close is tried, so even when it fails no folder counts as
    // current and the next switch opens afresh.
    folderNo_ = 0;
    folderPath_.clear();
    if (!folderDB_.IsOpen()) return true;
    return folderDB_.CloseFolder() == 0;
}

// A folder whose database is missing becomes current with nothing open, so
// that its operations answer the folder store's "not open".
bool CSearchDB::SwitchFolder(std::int32_t folderNo) {
    // An enumeration must not have its folder changed underneath it, so the refusal comes before
    // anything is closed.
    if (enumeration_) {
        error_ = kEnumerating;
        return false;
    }
    // Zero stands for no current folder and must not take this shortcut, or it would match the
    // reset state and report success with nothing open.
    if (folderNo != 0 && folderNo == folderNo_) return true;
    // Done before the lookup, so an unknown number leaves no folder open instead of the previous
    // one.
    CloseFolderDB();
    std::string path;
    if (!GetFolderPath(folderNo, path)) return false;
    if (platform::KindOf(platform::JoinPath(path, "info.mdb")) != platform::EntryKind::Missing &&
        folderDB_.OpenFolder(path, 0) != 0) {
        error_ = folderDB_.GetLastError().Message;
        return false;
    }
    // Set only once everything has succeeded; after a failure the number stays 0 and the same
    // folder is tried again on the next call.
    folderNo_ = folderNo;
    folderPath_ = path;
    return true;
}

template <typename Operation>
bool CSearchDB::InFolder(std::int32_t folderNo, Operation&& operation) {
    // SwitchFolder has already set error_ on this path, and the operation is not run. On success
    // error_ is not cleared, so its text means something only after a false answer.
    if (!SwitchFolder(folderNo)) return false;
    if (operation(folderDB_) == 0) return true;
    error_ = folderDB_.GetLastError().Message;
    return false;
}

bool CSearchDB::HasAnnBoxInFolder(std::int32_t folderNo, std::int32_t itemNo, std::int32_t& has) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.HasAnnBox(itemNo, has); });
}

bool CSearchDB::GetThumbInfoInFolder(std::int32_t folderNo, std::int32_t itemNo, ThumbInfo& info,
                                     std::int32_t& found) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.GetThumbInfo(itemNo, info, found); });
}

bool CSearchDB::GetItemInfoInFolder(std::int32_t folderNo, std::int32_t itemNo, ItemInfo& info) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.GetItemInfo(itemNo, info); });
}

bool CSearchDB::SetItemInfoInFolder(std::int32_t folderNo, const ItemInfo& info,
                                    std::int32_t mask) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.SetItemInfo(info, mask); });
}

bool CSearchDB::SetItemInfoArrayInFolder(std::int32_t folderNo, std::span<const ItemInfo> infos,
                                         std::int32_t mask) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.SetItemInfoArray(infos, mask); });
}

bool CSearchDB::GetShownPageInFolder(std::int32_t folderNo, const ObjectKey& key, ItemInfo& page,
                                     ThumbInfo& thumb, std::int32_t& found) {
    return InFolder(folderNo, [&](CFolderDB& db) {
        // Stack and item numbers are separate series, so the kind decides which lookup is used;
        // whatever is not kStack is treated as an item.
        return key.Kind == ObjectKey::kStack
                   ? db.GetThumbInfoFromStackNo(key.Number, page, thumb, found)
                   : db.GetThumbInfoFromItemNo(key.Number, page, thumb, found);
    });
}

bool CSearchDB::StorePageTitleInFolder(std::int32_t folderNo, const StackInfo* stack,
                                       const ItemInfo& item) {
    return InFolder(folderNo, [&](CFolderDB& db) { return StorePageTitle(db, stack, item); });
}

bool CSearchDB::GetStackInfoInFolder(std::int32_t folderNo, std::int32_t stackNo, StackInfo& info) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.GetStackInfo(stackNo, info); });
}

bool CSearchDB::SetStackInfoInFolder(std::int32_t folderNo, const StackInfo& info,
                                     std::int32_t mask) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.SetStackInfo(info, mask); });
}

bool CSearchDB::SetCreatorInFolder(std::int32_t folderNo, std::int32_t itemNo,
                                   const std::string& text) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.SetCreator(itemNo, text); });
}

bool CSearchDB::SetKeywordInFolder(std::int32_t folderNo, std::int32_t itemNo,
                                   const std::string& text) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.SetKeyword(itemNo, text); });
}

bool CSearchDB::SetCommentInFolder(std::int32_t folderNo, std::int32_t itemNo,
                                   const std::string& text) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.SetComment(itemNo, text); });
}

bool CSearchDB::GetCreatorInFolder(std::int32_t folderNo, std::int32_t itemNo, std::string& text) {
    return InFolder(folderNo, [&](CFolderDB& db) {
        // The three attribute readers share one store call and differ only in the constant that
        // selects the attribute.
        return db.GetAttribute(itemNo, text, attribute::kCreator);
    });
}

bool CSearchDB::GetKeywordInFolder(std::int32_t folderNo, std::int32_t itemNo, std::string& text) {
    return InFolder(folderNo, [&](CFolderDB& db) {
        return db.GetAttribute(itemNo, text, attribute::kKeyword);
    });
}

bool CSearchDB::GetCommentInFolder(std::int32_t folderNo, std::int32_t itemNo, std::string& text) {
    return InFolder(folderNo, [&](CFolderDB& db) {
        return db.GetAttribute(itemNo, text, attribute::kComment);
    });
}

bool CSearchDB::FindStackInFolder(std::int32_t folderNo, const std::string& title,
                                  std::int32_t& found, std::int32_t& stackNo) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.FindStack(title, found, stackNo); });
}

bool CSearchDB::FindItemInFolder(std::int32_t folderNo, const std::string& title,
                                 const std::string& extension, std::int32_t& found,
                                 std::int32_t& itemNo) {
    return InFolder(folderNo,
                    [&](CFolderDB& db) { return db.FindItem(title, extension, found, itemNo); });
}

bool CSearchDB::Stack2ItemInFolder(std::int32_t folderNo, std::int32_t stackNo, std::int32_t pageNo,
                                   ItemInfo& info) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.Stack2Item(stackNo, pageNo, info); });
}

bool CSearchDB::SetPageInfoInFolder(std::int32_t folderNo, std::int32_t stackNo,
                                    std::int32_t pageNo, ItemInfo& info, std::int32_t mask) {
    // Two store calls run as one operation: the first finds which item is page pageNo, the second
    // writes to it. A failed lookup is returned as it is, so InFolder reports its message and
    // nothing is written.
    return InFolder(folderNo, [&](CFolderDB& db) {
        ItemInfo page;
        const std::int32_t found = db.Stack2Item(stackNo, pageNo, page);
        if (found != 0) return found;
        // The caller's number is overwritten before the write, so it stays changed even if
        // SetItemInfo then fails.
        info.ItemNo = page.ItemNo;
        return db.SetItemInfo(info, mask);
    });
}

bool CSearchDB::UnregisterStackInFolder(std::int32_t folderNo, std::int32_t stackNo) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.UnregisterStack(stackNo); });
}

bool CSearchDB::UnregisterItemInFolder(std::int32_t folderNo, std::int32_t itemNo,
                                       UnstackResult& result) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.UnregisterItem(itemNo, result); });
}

// Starts a walk that GetNextInfoInFolder continues and PostInfoInFolder ends. Those two take no
// folder number, so an operation on a different folder in between would close the database the
// walk reads from.
bool CSearchDB::GetFirstPageInFolder(std::int32_t folderNo, std::int32_t stackNo) {
    return InFolder(folderNo, [&](CFolderDB& db) { return db.GetFirstPage(stackNo); });
}

bool CSearchDB::GetNextInfoInFolder(ItemInfo& info, std::int32_t& end) {
    // SwitchFolder is not involved here, so its enumeration check has to be repeated.
    if (enumeration_) {
        error_ = kEnumerating;
        return false;
    }
    if (folderDB_.GetSingleItemNextInfo(info, end) == 0) return true;
    error_ = folderDB_.GetLastError().Message;
    return false;
}

bool CSearchDB::PostInfoInFolder() {
    if (enumeration_) {
        error_ = kEnumerating;
        return false;
    }
    if (folderDB_.PostSingleItem() == 0) return true;
    error_ = folderDB_.GetLastError().Message;
    return false;
}

}  // namespace search
