// Thumbnails: one row per item with its picture (PNG bytes), size and time
// stamp, read on their own or joined with their item.
#include "store/folder_db_internal.h"
#include "store/folder_recordsets.h"

namespace {

using Texts = folder_db::OperationTexts;

constexpr Texts kGetThumbInfo{"DBがオープンされていません。: GetThumbInfo",
                              "DAOエラーです。: GetThumbInfo", "MemoryException: GetThumbInfo"};
constexpr Texts kSetThumbInfo{"DBがオープンされていません。: SetThumbInfo",
                              "DAOエラーです。: SetThumbInfo", "MemoryException: SetThumbInfo"};
constexpr Texts kUnregisterThumb{"DBがオープンされていません。: UnregisterThumb",
                                 "DAOエラーです。: UnregisterThumb",
                                 "MemoryException: UnregisterThumb"};
constexpr Texts kGetThumbSizeDate{"DBがオープンされていません。: GetThumbSizeDate",
                                  "DAOエラーです。: GetThumbSizeDate",
                                  "MemoryException: GetThumbSizeDate"};
constexpr Texts kGetThumbInfoFromStackNo{"DBがオープンされていません。: GetThumbInfoFromStackNo",
                                         "DAOエラーです。: GetThumbInfoFromStackNo",
                                         "MemoryException: GetThumbInfoFromStackNo"};
constexpr Texts kGetThumbInfoFromItemNo{"DBがオープンされていません。: GetThumbInfoFromItemNo",
                                        "DAOエラーです。: GetThumbInfoFromItemNo",
                                        "MemoryException: GetThumbInfoFromItemNo"};

const std::string kThumbOfItem =
    "SELECT " + std::string(recordset::kThumb) + " FROM ThumbMST WHERE ItemNo = ?";

// A stack's current page, or an item, with its thumbnail's columns when it
// has one; the thumbnail's ItemNo is "ThumbItemNo".
const std::string kCurrentPageWithThumb =
    "SELECT StackMST.StackNo AS No, " + std::string(recordset::kItemInfoAndThumbInfoFromNo) +
    " FROM StackMST INNER JOIN ItemMST ON StackMST.CurPageNo = ItemMST.PageNo "
    "AND StackMST.StackNo = ItemMST.StackNo "
    "LEFT JOIN ThumbMST ON ItemMST.ItemNo = ThumbMST.ItemNo WHERE StackMST.StackNo = ?";
// The LEFT JOIN keeps an item that has no ThumbMST row, with null thumbnail columns. An inner join
// would drop it, and ReadItemWithThumb would report the item itself as missing.
const std::string kItemWithThumb =
    "SELECT ItemMST.ItemNo AS No, " + std::string(recordset::kItemInfoAndThumbInfoFromNo) +
    " FROM ItemMST LEFT JOIN ThumbMST ON ItemMST.ItemNo = ThumbMST.ItemNo "
    "WHERE ItemMST.ItemNo = ?";

// Copies the thumbnail columns of the current row; `itemNoColumn` names the
// thumbnail's ItemNo.
void CopyThumb(const SqlRows& rows, std::string_view itemNoColumn, ThumbInfo& info) {
    // The plain query gives this column as ItemNo, while the joined queries need another name for
    // it because the item has an ItemNo of its own.
    info.ItemNo = rows.GetLong(itemNoColumn);
    info.ThumbDateTime = rows.GetDate("ThumbDateTime");
    info.ThumbSizeX = rows.GetLong("ThumbSizeX");
    info.ThumbSizeY = rows.GetLong("ThumbSizeY");
    info.ThumbData = rows.GetBinary("ThumbData");
}

}  // namespace

// Reads the row with its picture. No row still gives kOk, so a caller must test found as well as
// the return code.
std::int32_t CFolderDB::GetThumbInfo(std::int32_t itemNo, ThumbInfo& info, std::int32_t& found) {
    return Reading(kGetThumbInfo, [&] {
        SqlRows rows;
        if (!connection_.Query(kThumbOfItem, {itemNo}, rows)) {
            return FailStatement(kGetThumbInfo.engine);
        }
        found = rows.MoveFirst() ? 1 : 0;
        if (found == 1) {
            CopyThumb(rows, "ItemNo", info);
        } else {
            // Without a row, info gets the number asked for and a size of 0 by 0. Its time stamp
            // and picture are not touched, so they mean something only when found is 1.
            info.ItemNo = itemNo;
            info.ThumbSizeX = 0;
            info.ThumbSizeY = 0;
        }
        return fdb::kOk;
    });
}

// One statement stores or replaces the row, and only for an item that
// exists: a thumbnail of a missing item would attach itself to the next item
// given that number. A read-only database refuses the write (120).
std::int32_t CFolderDB::SetThumbInfo(const ThumbInfo& info) {
    return Reading(kSetThumbInfo, [&] {
        // The five values before the WHERE must stay in the order of the columns in
        // recordset::kThumb. The item number is bound twice, once to be stored and once for the
        // EXISTS test.
        const bool stored = connection_.Execute(
            "INSERT OR REPLACE INTO ThumbMST(" + std::string(recordset::kThumb) +
                ") SELECT ?, ?, ?, ?, ? WHERE EXISTS (SELECT 1 FROM ItemMST WHERE ItemNo = ?)",
            {info.ItemNo, info.ThumbDateTime, info.ThumbSizeX, info.ThumbSizeY, info.ThumbData,
             info.ItemNo});
        if (!stored) return FailStatement(kSetThumbInfo.engine);
        // The statement also succeeds when the item is missing: the SELECT then yields no row and
        // nothing is inserted. Only the count of changed rows tells the two cases apart.
        if (connection_.Changes() == 0) {
            return Fail(fdb::kBadArgument,
                        folder_db::MissingItemMessage(info.ItemNo, "SetThumbInfo"));
        }
        return fdb::kOk;
    });
}

// The count of deleted rows is not looked at, so an item that has no thumbnail, or does not exist,
// gives kOk too.
std::int32_t CFolderDB::UnregisterThumb(std::int32_t itemNo) {
    return Reading(kUnregisterThumb, [&] {
        return connection_.Execute("DELETE FROM ThumbMST WHERE ItemNo = ?", {itemNo})
                   ? fdb::kOk
                   : FailStatement(kUnregisterThumb.engine);
    });
}

std::int32_t CFolderDB::GetThumbSizeDate(std::int32_t itemNo, std::int32_t& sizeX,
                                         std::int32_t& sizeY, platform::OleDate& date,
                                         std::int32_t& found) {
    return Reading(kGetThumbSizeDate, [&] {
        SqlRows rows;
        if (!connection_.Query("SELECT " + std::string(recordset::kThumbNoData) +
                                   " FROM ThumbMST WHERE ItemNo = ?",
                               {itemNo}, rows)) {
            // Returns before found is assigned, so the return code has to be tested before found
            // is read.
            return FailStatement(kGetThumbSizeDate.engine);
        }
        found = rows.MoveFirst() ? 1 : 0;
        if (found == 1) {
            date = rows.GetDate("ThumbDateTime");
            sizeX = rows.GetLong("ThumbSizeX");
            sizeY = rows.GetLong("ThumbSizeY");
        }
        return fdb::kOk;
    });
}

// Shared body of the two joined reads. The statement must take one parameter, filled by number,
// and give the item's columns, ThumbData and ThumbItemNo. The message comes from the caller, which
// knows whether number means a stack or an item.
std::int32_t CFolderDB::ReadItemWithThumb(const OperationTexts& texts, std::string_view sql,
                                          std::int32_t number, std::string missingMessage,
                                          ItemInfo& item, ThumbInfo& thumb,
                                          std::int32_t& hasThumb) {
    return Reading(texts, [&] {
        SqlRows rows;
        if (!connection_.Query(sql, {number}, rows)) return FailStatement(texts.engine);
        // No row is an error here, unlike in GetThumbInfo, because the item itself was not found.
        // For a stack the inner join also yields nothing when no page has the number in CurPageNo,
        // and that ends in kWrongState as well.
        if (!rows.MoveFirst()) return Fail(fdb::kWrongState, std::move(missingMessage));
        ItemListCPItemInfo(rows, item);
        // ThumbData is null when the LEFT JOIN found no thumbnail, and a row stored with a null
        // picture counts as none too. In both cases thumb is left as it was.
        hasThumb = rows.IsNull("ThumbData") ? 0 : 1;
        if (hasThumb == 1) CopyThumb(rows, "ThumbItemNo", thumb);
        return fdb::kOk;
    });
}

// Goes from the stack to the item its CurPageNo names. For stack 7 with CurPageNo 3 that is the
// item with StackNo 7 and PageNo 3; the join compares both, since other stacks can have a page 3
// too.
std::int32_t CFolderDB::GetThumbInfoFromStackNo(std::int32_t stackNo, ItemInfo& page,
                                                ThumbInfo& thumb, std::int32_t& hasThumb) {
    return ReadItemWithThumb(
        kGetThumbInfoFromStackNo, kCurrentPageWithThumb, stackNo,
        "指定されたStackNo(" + std::to_string(stackNo) + ")がありません: GetThumbInfoFromStackNo",
        page, thumb, hasThumb);
}

// Looks the item up by its own number without touching StackMST, so a page of a stack and a single
// item are read alike.
std::int32_t CFolderDB::GetThumbInfoFromItemNo(std::int32_t itemNo, ItemInfo& item,
                                               ThumbInfo& thumb, std::int32_t& hasThumb) {
    return ReadItemWithThumb(
        kGetThumbInfoFromItemNo, kItemWithThumb, itemNo,
        "指定されたItemNo(" + std::to_string(itemNo) + ")がありません: GetThumbInfoFromItemNo",
        item, thumb, hasThumb);
}
