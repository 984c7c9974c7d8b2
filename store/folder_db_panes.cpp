// The enumerations a pane is built from: each stack with the page it shows,
// its page count and largest thumbnail, and each single item with its
// thumbnail's size and time stamp, each read with one query. The sizes come
// from the thumbnails' size index, never from their rows, which are mostly
// picture.
#include "store/folder_db_internal.h"
#include "store/folder_recordsets.h"

namespace {

using Texts = folder_db::OperationTexts;

// Every stack that has pages, by StackNo, joined with the page it shows: its
// current page, or its first page when CurPageNo names none of its pages
// (AtCurrentPage 0). PageCount, X and Y are taken over all its pages.
const std::string kStacksWithShownPage =
    "SELECT " + std::string(recordset::kStackInfoAndItemInfo) +
    ", Pages.PageCount AS PageCount, Pages.X AS X, Pages.Y AS Y, "
    "ItemMST.PageNo = StackMST.CurPageNo AS AtCurrentPage "
    "FROM StackMST INNER JOIN ("
    "SELECT ItemMST.StackNo AS StackNo, Count(*) AS PageCount, Max(ThumbSizeX) AS X, "
    "Max(ThumbSizeY) AS Y, Min(PageNo) AS FirstPage "
    "FROM ItemMST LEFT JOIN ThumbMST INDEXED BY ThumbMST_Size "
    "ON ItemMST.ItemNo = ThumbMST.ItemNo "
    "WHERE ItemMST.StackNo IS NOT NULL GROUP BY ItemMST.StackNo) AS Pages "
    "ON Pages.StackNo = StackMST.StackNo "
    "INNER JOIN ItemMST ON ItemMST.StackNo = StackMST.StackNo AND ItemMST.PageNo = Coalesce("
    "(SELECT Shown.PageNo FROM ItemMST AS Shown WHERE Shown.StackNo = StackMST.StackNo "
    "AND Shown.PageNo = StackMST.CurPageNo), Pages.FirstPage) "
    "ORDER BY StackMST.StackNo";

// The left join keeps items without a thumbnail, whose ThumbMST columns then come back NULL;
// GetSingleItemNextInfoEx tests for that. INDEXED BY makes SQLite refuse the statement when
// ThumbMST_Size does not exist, so renaming or dropping that index breaks both enumerations here.
const std::string kSingleItemsWithThumbSize =
    "SELECT " + std::string(recordset::kItemInfoAndThumbSize) +
    " FROM ItemMST LEFT JOIN ThumbMST INDEXED BY ThumbMST_Size "
    "ON ItemMST.ItemNo = ThumbMST.ItemNo WHERE ItemMST.StackNo IS NULL ORDER BY ItemMST.ItemNo";

// A joined row carries two sets of dates: the stack's under these names and the shown page's under
// the plain ones, which ItemListCPItemInfo reads.
constexpr folder_db::StackDateColumns kStackExDates{"StackOfficialDate", "StackLastModifiedDate",
                                                    "StackLastAccessedDate"};

constexpr Texts kGetStackFirstInfoEx{"DBがオープンされていません。: GetStackFirstInfoEx",
                                     "DAOエラーです。: GetStackFirstInfoEx",
                                     "MemoryException: GetStackFirstInfoEx"};
constexpr Texts kGetSingleItemFirstInfoEx{"DBがオープンされていません。: GetSingleItemFirstInfoEx",
                                          "DAOエラーです。: GetSingleItemFirstInfoEx",
                                          "MemoryException: GetSingleItemFirstInfoEx"};

}  // namespace

// Starting again drops the running enumeration. A folder in which no stack has pages makes the
// start itself fail, since OpenEnumeration takes an empty result as an engine error.
std::int32_t CFolderDB::GetStackFirstInfoEx() {
    return Reading(kGetStackFirstInfoEx, [&] {
        return OpenEnumeration(stackExList_, kStacksWithShownPage, {}, kGetStackFirstInfoEx.engine);
    });
}

// Delivers one stack per call and steps on. Past the last row it sets end to 1 and StackNo to 0
// and leaves the other outputs as they were.
std::int32_t CFolderDB::GetStackNextInfoEx(StackInfo& stack, ItemInfo& page, std::int32_t& sizeX,
                                           std::int32_t& sizeY, std::int32_t& end) {
    return Guarded("MemoryException: GetStackNextInfoEx", [&] {
        if (!stackExList_) {
            return Fail(
                fdb::kNotOpen,
                "DBがオープンされていないか、FirstStackを呼び出していません。: GetStackNextInfoEx");
        }
        SqlRows& rows = *stackExList_;
        if (rows.IsEOF()) {
            stack.StackNo = 0;
            end = 1;
            return fdb::kOk;
        }
        folder_db::CopyStackColumns(rows, kStackExDates, stack);
        stack.PageCount = rows.GetLong("PageCount");
        ItemListCPItemInfo(rows, page);
        // Max skips NULLs, so X is NULL when no page of the stack has a thumbnail size. The two
        // maxima are independent: pages of 100x80 and 60x120 give 100 and 120, a size neither page
        // has.
        const bool noThumbnail = rows.IsNull("X");
        sizeX = noThumbnail ? 0 : rows.GetLong("X");
        sizeY = noThumbnail ? 0 : rows.GetLong("Y");
        // Read before MoveNext leaves the row. The step in turn comes before the damage test, so
        // that a damaged stack is not delivered again by the next call.
        const bool atCurrentPage = rows.GetBool("AtCurrentPage");
        rows.MoveNext();
        end = 0;
        if (atCurrentPage) return fdb::kOk;
        // With pages 1 to 3 and CurPageNo 7 the query falls back to page 1, and the record gets
        // CurPageNo 1 while the database keeps 7. The caller receives kDamaged with both records
        // filled and end 0, and may go on calling.
        stack.CurPageNo = page.PageNo;
        return Fail(fdb::kDamaged, "DBが壊れています。: GetStackNextInfoEx");
    });
}

std::int32_t CFolderDB::GetStackPostInfoEx() {
    return CloseEnumeration(stackExList_, fdb::kWrongState,
                            "DBがオープンされていません。: GetStackPostInfoEx");
}

std::int32_t CFolderDB::GetSingleItemFirstInfoEx() {
    return Reading(kGetSingleItemFirstInfoEx, [&] {
        return OpenEnumeration(itemExList_, kSingleItemsWithThumbSize, {},
                               kGetSingleItemFirstInfoEx.engine);
    });
}

// Reads from a list of its own, itemExList_, so it keeps its place apart from the enumeration
// behind GetSingleItemNextInfo.
std::int32_t CFolderDB::GetSingleItemNextInfoEx(ItemInfo& info, std::int32_t& sizeX,
                                                std::int32_t& sizeY, platform::OleDate& thumbDate,
                                                std::int32_t& end) {
    return Guarded("MemoryException: GetSingleItemNextInfoEx", [&] {
        if (!itemExList_) {
            return Fail(fdb::kWrongState, "DBがオープンされていません。: GetSingleItemNextInfoEx");
        }
        SqlRows& rows = *itemExList_;
        if (rows.IsEOF()) {
            info.ItemNo = 0;
            end = 1;
            return fdb::kOk;
        }
        ItemListCPItemInfo(rows, info);
        // The time stamp's NULL stands for the whole missing thumbnail row. Both sizes then become
        // 0 and thumbDate keeps the caller's value, so a caller reusing one variable must not take
        // it for this item's date.
        const bool noThumbnail = rows.IsNull("ThumbDateTime");
        sizeX = noThumbnail ? 0 : rows.GetLong("ThumbSizeX");
        sizeY = noThumbnail ? 0 : rows.GetLong("ThumbSizeY");
        if (!noThumbnail) thumbDate = rows.GetDate("ThumbDateTime");
        rows.MoveNext();
        end = 0;
        return fdb::kOk;
    });
}

std::int32_t CFolderDB::GetSingleItemPostInfoEx() {
    return CloseEnumeration(itemExList_, fdb::kWrongState,
                            "DBがオープンされていません。: GetSingleItemPostInfoEx");
}
