// Reading a folder: the stack and item enumerations, the counts, the
// look-ups by title, the reads of one row, and the copies of item and stack
// rows into their records.
#include "platform/utf8.h"
#include "store/folder_db_internal.h"
#include "store/folder_recordsets.h"

namespace {

using folder_db::kItemByNumber;
using folder_db::kPagesOfStack;
using folder_db::kStackByNumber;
using folder_db::kStackListDates;
using Texts = folder_db::OperationTexts;

// These strings are built at start-up in the order of their definitions, so the two select
// prefixes must stay above the queries that append to them.
const std::string kStackListSelect = "SELECT " + std::string(recordset::kStackList);
const std::string kItemListSelect = "SELECT " + std::string(recordset::kItemList);
const std::string kStacksByNumber = kStackListSelect + " FROM StackMST ORDER BY StackNo";
const std::string kStackByTitle = kStackListSelect + " FROM StackMST WHERE StackTitle = ?";
const std::string kSingleItems =
    kItemListSelect + " FROM ItemMST WHERE StackNo IS NULL ORDER BY ItemNo";
const std::string kAllItems = kItemListSelect + " FROM ItemMST ORDER BY ItemNo";
const std::string kItemByName = kItemListSelect + " FROM ItemMST WHERE ItemTitle = ?";
// StackNo and PageNo together are a key, so this selects one row at most.
const std::string kPageOfStack = kItemListSelect + " FROM ItemMST WHERE StackNo = ? AND PageNo = ?";

constexpr Texts kGetFirstStack{"DBがオープンされていません。: GetFirstStack",
                               "DAOエラーです。: GetFirstStack", "MemoryException: GetFirstStack"};
// The not-open text is empty because GetNextStack reports a missing enumeration with a message of
// its own, which also names the start that has to come first.
constexpr Texts kGetNextStack{"", "DAOエラーです。: GetNextStack", "MemoryException: GetNextStack"};
// The item enumeration's starts all report under the name of the first.
constexpr Texts kGetFirstSingleItem{"DBがオープンされていません。: GetFirstSingleItem",
                                    "DAOエラーです。: GetFirstSingleItem",
                                    "CMemoryException: GetFirstSingleItem"};
constexpr Texts kGetSingleItemCount{"DBがオープンされていません。: GetSingleItemCount",
                                    "DAOエラーです。: GetSingleItemCount",
                                    "MemoryException: GetSingleItemCount"};
constexpr Texts kGetStackCount{"DBがオープンされていません。: GetStackCount",
                               "DAOエラーです。: GetStackCount", "MemoryException: GetStackCount"};
constexpr Texts kGetTotalItemCount{"DBがオープンされていません。: GetTotalItemCount",
                                   "DAOエラーです。: GetTotalItemCount",
                                   "MemoryException: GetTotalItemCount"};
constexpr Texts kFindStack{"DBがオープンされていません。: FindStack", "DAOエラー : FindStack",
                           "MemoryException : FindStack"};
constexpr Texts kFindItem{"DBがオープンされていません。: FindItem", "DAOエラーです。: FindItem",
                          "MemoryException : FindItem"};
constexpr Texts kGetStackInfo{"DBがオープンされていません。: GetStackInfo",
                              "DAOエラーです。: GetStackInfo", "MemoryException: GetStackInfo"};
constexpr Texts kStack2Item{"DBがオープンされていません。: Stack2Item", "DAOエラーです: Stack2Item",
                            "MemoryException: Stack2Item"};
constexpr Texts kGetItemInfo{"DBがオープンされていません。: GetItemInfo",
                             "DAOエラーです。: GetItemInfo", "MemoryException : GetItemInfo"};
constexpr Texts kStackListCPStackInfo{"", "DAOエラーです。: StackListCPStackInfo",
                                      "MemoryException: StackListCPStackInfo"};

}  // namespace

// Copies the row the cursor stands on and does not move it. The item enumerations, the stack panes
// and the reads of one row share it, so each of their queries must supply the columns named here.
void CFolderDB::ItemListCPItemInfo(const SqlRows& rows, ItemInfo& info) {
    info.ItemNo = rows.GetLong("ItemNo");
    // The view taken below points into this string, so it has to stay alive until the title is
    // copied.
    const std::string name = rows.GetText("ItemTitle");
    // The title is what stands before the last point: "scan.2.tif" gives "scan.2", and a name
    // without a point gives an empty title. The extension comes from its own column, not from the
    // name.
    const std::size_t point = name.rfind('.');
    const std::string_view title =
        point == std::string::npos ? std::string_view() : std::string_view(name).substr(0, point);
    info.Title = platform::CutToBytes(title, kTitleMaxBytes);
    info.ItemExt = platform::CutToBytes(rows.GetText("ItemExt"), kExtMaxBytes);
    info.ImageLevel = rows.GetLong("ImageLevel");
    info.OLELevel = rows.GetLong("OLELevel");
    info.FullTextLevel = rows.GetLong("FullTextLevel");
    info.TextExt = platform::CutToBytes(rows.GetText("TextExt"), kExtMaxBytes);
    info.OfficialDate = rows.GetLong("OfficialDate");
    info.LastModifiedDate = rows.GetLong("LastModifiedDate");
    info.LastAccessedDate = rows.GetLong("LastAccessedDate");
    info.SingleItemPosX = rows.GetLong("SingleItemPosX");
    info.SingleItemPosY = rows.GetLong("SingleItemPosY");
    // A NULL StackNo is what makes an item single. The record shows this as 0 in InStack, StackNo
    // and PageNo, whatever the PageNo column holds.
    const bool single = rows.IsNull("StackNo");
    info.InStack = single ? 0 : 1;
    info.StackNo = single ? 0 : rows.GetLong("StackNo");
    info.PageNo = single ? 0 : rows.GetLong("PageNo");
}

// Leaves PageCount alone, which the callers obtain differently: StackListCPStackInfo with a count
// query, GetStackNextInfoEx from its joined row. The date columns are passed in because that
// joined row names the stack's dates differently.
void folder_db::CopyStackColumns(const SqlRows& rows, const StackDateColumns& dates,
                                 StackInfo& info) {
    info.StackNo = rows.GetLong("StackNo");
    info.StackTitle = platform::CutToBytes(rows.GetText("StackTitle"), kTitleMaxBytes);
    info.CurPageNo = rows.GetLong("CurPageNo");
    info.StackPosX = rows.GetLong("StackPosX");
    info.StackPosY = rows.GetLong("StackPosY");
    info.OfficialDate = rows.GetLong(dates.official);
    info.LastModifiedDate = rows.GetLong(dates.lastModified);
    info.LastAccessedDate = rows.GetLong(dates.lastAccessed);
}

// Runs one more query per stack to count its pages. When it returns kDamaged for a stack without
// pages, info is already filled, with PageCount 0.
std::int32_t CFolderDB::StackListCPStackInfo(const SqlRows& rows, StackInfo& info) {
    return Guarded(kStackListCPStackInfo.memory, [&] {
        folder_db::CopyStackColumns(rows, kStackListDates, info);
        if (!QueryNumber(folder_db::kPageCount, {info.StackNo}, info.PageCount)) {
            return FailStatement(kStackListCPStackInfo.engine);
        }
        if (info.PageCount != 0) return fdb::kOk;
        return Fail(
            fdb::kDamaged,
            "データベースが壊れています。Itemの登録されていないStack: StackListCPStackInfo");
    });
}

// Takes the first column of the first row. The query must yield a row, as Count or Max without
// GROUP BY does even over an empty table, because the result of MoveFirst is not looked at. When
// the query fails, number keeps its value.
bool CFolderDB::QueryNumber(std::string_view sql, const SqlParams& params, std::int32_t& number) {
    SqlRows rows;
    if (!connection_.Query(sql, params, rows)) return false;
    rows.MoveFirst();
    number = rows.GetLong(0);
    return true;
}

// Starts an enumeration standing on its first row. The old one is dropped first and the new one
// stored last, so after a failed start there is none, rather than a stale one that the next call
// would go on reading.
std::int32_t CFolderDB::OpenEnumeration(std::optional<SqlRows>& enumeration, std::string_view sql,
                                        const SqlParams& params, std::string_view engineMessage) {
    enumeration.reset();
    SqlRows rows;
    if (!connection_.Query(sql, params, rows)) return FailStatement(engineMessage);
    // An empty result counts as a failure, with the engine's error for a missing current record.
    // GetFirstPage for a stack number without pages ends here, and a following
    // GetSingleItemNextInfo then finds no enumeration.
    if (!rows.MoveFirst()) return FailEngine(NoCurrentRecordError(), std::string(engineMessage));
    enumeration = std::move(rows);
    return fdb::kOk;
}

// Closing twice in a row fails the second time with the code in notOpen. Reaching the end of the
// rows does not close an enumeration; this call or a new start does.
std::int32_t CFolderDB::CloseEnumeration(std::optional<SqlRows>& enumeration, std::int32_t notOpen,
                                         std::string_view message) {
    if (!enumeration) return Fail(notOpen, std::string(message));
    enumeration.reset();
    return fdb::kOk;
}

std::int32_t CFolderDB::GetFirstStack() {
    return Reading(kGetFirstStack, [&] {
        return OpenEnumeration(stackList_, kStacksByNumber, {}, kGetFirstStack.engine);
    });
}

// Call it after GetFirstStack until end is 1, then PostStack. At the end only StackNo and end are
// written, and further calls give the same answer.
std::int32_t CFolderDB::GetNextStack(StackInfo& info, std::int32_t& end) {
    return Guarded(kGetNextStack.memory, [&] {
        if (!stackList_) {
            return Fail(
                fdb::kNotOpen,
                "DBがオープンされていないか、FirstStackを呼び出していません。: GetNextStack");
        }
        if (stackList_->IsEOF()) {
            info.StackNo = 0;
            end = 1;
            return fdb::kOk;
        }
        const std::int32_t copied = StackListCPStackInfo(*stackList_, info);
        // A damaged stack is reported once; the enumeration goes on past it.
        stackList_->MoveNext();
        // On this path end is not written, so the caller must test the returned code before
        // looking at end.
        if (copied != fdb::kOk) return PassUp(copied, ": GetNextStack");
        end = 0;
        return fdb::kOk;
    });
}

std::int32_t CFolderDB::PostStack() {
    return CloseEnumeration(stackList_, fdb::kWrongState,
                            "DBがオープンされていません。: PostStack");
}

// The three starts below share itemList_, so starting one ends whichever was running.
// GetSingleItemNextInfo and PostSingleItem serve all three, whatever their names say.
std::int32_t CFolderDB::FirstItems(std::string_view sql, const SqlParams& params) {
    return Reading(kGetFirstSingleItem, [&] {
        return OpenEnumeration(itemList_, sql, params, kGetFirstSingleItem.engine);
    });
}

std::int32_t CFolderDB::GetFirstSingleItem() {
    return FirstItems(kSingleItems, {});
}

std::int32_t CFolderDB::GetFirstItem() {
    return FirstItems(kAllItems, {});
}

// Delivers the pages of one stack through the same calls as single items; InStack, StackNo and
// PageNo in each record tell them apart.
std::int32_t CFolderDB::GetFirstPage(std::int32_t stackNo) {
    return FirstItems(kPagesOfStack, {stackNo});
}

std::int32_t CFolderDB::GetSingleItemNextInfo(ItemInfo& info, std::int32_t& end) {
    return Guarded("MemoryException: GetSingleItemNextInfo", [&] {
        if (!itemList_) {
            return Fail(fdb::kWrongState, "DBがオープンされていません。: GetSingleItemNextInfo");
        }
        if (itemList_->IsEOF()) {
            info.ItemNo = 0;
            end = 1;
            return fdb::kOk;
        }
        // Copied before the step, since MoveNext leaves the row that the record is read from.
        ItemListCPItemInfo(*itemList_, info);
        itemList_->MoveNext();
        end = 0;
        return fdb::kOk;
    });
}

std::int32_t CFolderDB::PostSingleItem() {
    return CloseEnumeration(itemList_, fdb::kWrongState,
                            "DBがオープンされていません。: PostSingleItem");
}

// A count of 0 is a normal result here, unlike an enumeration's start, which fails on no rows.
// When the query fails, count keeps the caller's value.
std::int32_t CFolderDB::Count(std::string_view sql, const SqlParams& params, std::int32_t& count,
                              const OperationTexts& texts) {
    return Reading(texts, [&] {
        return QueryNumber(sql, params, count) ? fdb::kOk : FailStatement(texts.engine);
    });
}

// Pages are left out here and included in GetTotalItemCount: three single items and one stack of
// four pages give 3 here, 1 for GetStackCount and 7 in total.
std::int32_t CFolderDB::GetSingleItemCount(std::int32_t& count) {
    return Count("SELECT Count(*) AS Count FROM ItemMST WHERE StackNo IS NULL", {}, count,
                 kGetSingleItemCount);
}

std::int32_t CFolderDB::GetStackCount(std::int32_t& count) {
    return Count("SELECT Count(*) AS Count FROM StackMST", {}, count, kGetStackCount);
}

std::int32_t CFolderDB::GetTotalItemCount(std::int32_t& count) {
    return Count("SELECT Count(*) AS Count FROM ItemMST", {}, count, kGetTotalItemCount);
}

// StackTitle compares byte for byte, as its unique key does: a title found
// free here is free for the key too.
std::int32_t CFolderDB::FindStack(std::string_view title, std::int32_t& found,
                                  std::int32_t& stackNo) {
    return Reading(kFindStack, [&] {
        // A title that breaks the rules is answered with the check's own code before any query
        // runs, so it is not mistaken for a title that is free.
        const std::int32_t checked = CheckTitle(title, TitleKind::Stack, "FindStack");
        if (checked != fdb::kOk) return checked;
        SqlRows rows;
        if (!connection_.Query(kStackByTitle, {title}, rows))
            return FailStatement(kFindStack.engine);
        // No matching row is a successful answer with found 0. In that case stackNo keeps the
        // caller's value, whereas FindItem sets its itemNo to 0.
        found = rows.MoveFirst() ? 1 : 0;
        if (found == 1) stackNo = rows.GetLong("StackNo");
        return fdb::kOk;
    });
}

// ItemTitle compares ignoring ASCII case, as its unique key does.
std::int32_t CFolderDB::FindItem(std::string_view title, std::string_view extension,
                                 std::int32_t& found, std::int32_t& itemNo) {
    return Reading(kFindItem, [&] {
        if (!IsValidTitle(title) || !IsValidTitle(extension)) {
            return Fail(fdb::kBadArgument, TitleRuleMessage(title, TitleKind::Item, "FindItem"));
        }
        SqlRows rows;
        // ItemTitle holds the name with its extension, in the form RegisterItem stores: "plan" and
        // "tif" look up "plan.tif", and "plan.jpg" is another item.
        const std::string name = std::string(title) + "." + std::string(extension);
        if (!connection_.Query(kItemByName, {name}, rows)) return FailStatement(kFindItem.engine);
        found = rows.MoveFirst() ? 1 : 0;
        itemNo = found == 1 ? rows.GetLong("ItemNo") : 0;
        return fdb::kOk;
    });
}

// Reads the one row a query selects into `rows`: 0, or 10 with
// `missingMessage` when there is none; 40, 120.
std::int32_t CFolderDB::ReadRow(const OperationTexts& texts, std::string_view sql,
                                const SqlParams& params, std::string missingMessage,
                                SqlRows& rows) {
    // The open check is made here because the callers wrap themselves in Guarded and not in
    // Reading. They also build missingMessage inside that guard, whether or not it is needed.
    if (!IsOpen()) return Fail(fdb::kNotOpen, std::string(texts.notOpen));
    if (!connection_.Query(sql, params, rows)) return FailStatement(texts.engine);
    return rows.MoveFirst() ? fdb::kOk : Fail(fdb::kBadArgument, std::move(missingMessage));
}

// Beyond the copy it checks CurPageNo against the number of pages: 3 with two pages is damage.
// This is looser than GetStackNextInfoEx, which wants CurPageNo to name an existing page, so a 0
// that passes here can be reported there.
std::int32_t CFolderDB::GetStackInfo(std::int32_t stackNo, StackInfo& info) {
    return Guarded(kGetStackInfo.memory, [&] {
        SqlRows rows;
        const std::int32_t read = ReadRow(kGetStackInfo, kStackByNumber, {stackNo},
                                          "指定されたStackNo(" + std::to_string(stackNo) +
                                              ")のStackが存在しません。: GetStackInfo",
                                          rows);
        if (read != fdb::kOk) return read;
        // Has to come before the range check, which compares with the PageCount it fills in. If
        // that check then fails, info has already been overwritten.
        const std::int32_t copied = StackListCPStackInfo(rows, info);
        if (copied != fdb::kOk) return PassUp(copied, ": GetStackInfo");
        // Taken unsigned, a negative CurPageNo is too large; 0 passes.
        if (static_cast<std::uint32_t>(info.CurPageNo) >
            static_cast<std::uint32_t>(info.PageCount)) {
            return Fail(fdb::kDamaged, "データベース壊れました。: GetStackInfo");
        }
        return fdb::kOk;
    });
}

// Finds the item behind a page number. The number is matched against the PageNo column, not
// counted off, and info is written only when the row exists.
std::int32_t CFolderDB::Stack2Item(std::int32_t stackNo, std::int32_t pageNo, ItemInfo& info) {
    return Guarded(kStack2Item.memory, [&] {
        SqlRows rows;
        const std::int32_t read =
            ReadRow(kStack2Item, kPageOfStack, {stackNo, pageNo},
                    "指定されたStackNo(" + std::to_string(stackNo) + ")のページ数(" +
                        std::to_string(pageNo) + ")が存在しません: Stack2Item",
                    rows);
        if (read == fdb::kOk) ItemListCPItemInfo(rows, info);
        return read;
    });
}

// Works for single items and pages alike. A missing number gives kBadArgument and leaves info
// untouched.
std::int32_t CFolderDB::GetItemInfo(std::int32_t itemNo, ItemInfo& info) {
    return Guarded(kGetItemInfo.memory, [&] {
        SqlRows rows;
        const std::int32_t read =
            ReadRow(kGetItemInfo, kItemByNumber, {itemNo},
                    folder_db::MissingItemMessage(itemNo, "GetItemInfo"), rows);
        if (read == fdb::kOk) ItemListCPItemInfo(rows, info);
        return read;
    });
}
