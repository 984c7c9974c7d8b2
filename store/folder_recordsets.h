// The recordsets of the folder store as the select lists of their queries:
// each constant names the columns one recordset class carries, in its order,
// so that a snapshot reads them by these names. Columns of joined tables
// carry the aliases given here. Operations write their own FROM, WHERE and
// ORDER BY around them and bind every value. Three recordsets have no columns
// of a table: AllCountRecordset reads "Min", "Max" and "Count",
// CountRecordset "Count" and AttributeRecordset "WORD", each named by the
// operation's own query.
#pragma once

#include <string_view>

namespace recordset {

// AnnBoxMST.
inline constexpr std::string_view kAnnBox =
    "ID, ItemNo, AnnType, BoxTop, BoxLeft, BoxBottom, BoxRight, FontName, FontSize, FontBold, "
    "FontItalic, FontUnderline, FontStrikeOut, FontCharSet, FontFamily, AnnParam1, AnnParam2, "
    "AnnParam3, ForeColor, BackColor, BoxString";

// ItemMST joined with ThumbMST, behind the query's own first column "No".
inline constexpr std::string_view kItemInfoAndThumbInfoFromNo =
    "ItemMST.ItemNo AS ItemNo, ItemMST.StackNo AS StackNo, ItemTitle, ItemExt, ImageLevel, "
    "OLELevel, FullTextLevel, TextExt, ItemMST.OfficialDate AS OfficialDate, "
    "ItemMST.LastModifiedDate AS LastModifiedDate, ItemMST.LastAccessedDate AS LastAccessedDate, "
    "PageNo, SingleItemPosX, SingleItemPosY, ItemMST.SearchHit AS SearchHit, "
    "ThumbMST.ItemNo AS ThumbItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData";

// ItemMST joined with the size and date of its thumbnail.
inline constexpr std::string_view kItemInfoAndThumbSize =
    "ItemMST.ItemNo AS ItemNo, ItemMST.StackNo AS StackNo, ItemTitle, ItemExt, ImageLevel, "
    "OLELevel, FullTextLevel, TextExt, ItemMST.OfficialDate AS OfficialDate, "
    "ItemMST.LastModifiedDate AS LastModifiedDate, ItemMST.LastAccessedDate AS LastAccessedDate, "
    "PageNo, SingleItemPosX, SingleItemPosY, ItemMST.SearchHit AS SearchHit, ThumbDateTime, "
    "ThumbSizeX, ThumbSizeY";

// ItemMST, the columns an item's record is made from.
inline constexpr std::string_view kItemList =
    "ItemNo, ItemTitle, ItemExt, ImageLevel, OLELevel, FullTextLevel, TextExt, OfficialDate, "
    "LastModifiedDate, LastAccessedDate, StackNo, PageNo, SingleItemPosX, SingleItemPosY";

inline constexpr std::string_view kItemNo = "ItemNo";

// SortTRN.
inline constexpr std::string_view kItemTRN = "ItemNo, StackNo";

// StackMST joined with the ItemMST row of its current page.
inline constexpr std::string_view kStackInfoAndItemInfo =
    "StackMST.StackNo AS StackNo, StackTitle, StackMST.OfficialDate AS StackOfficialDate, "
    "StackMST.LastModifiedDate AS StackLastModifiedDate, "
    "StackMST.LastAccessedDate AS StackLastAccessedDate, CurPageNo, StackPosX, StackPosY, "
    "StackMST.SearchHit AS StackSearchHit, ItemNo, ItemMST.StackNo AS ItemStackNo, ItemTitle, "
    "ItemExt, ImageLevel, OLELevel, FullTextLevel, TextExt, ItemMST.OfficialDate AS OfficialDate, "
    "ItemMST.LastModifiedDate AS LastModifiedDate, ItemMST.LastAccessedDate AS LastAccessedDate, "
    "PageNo, SingleItemPosX, SingleItemPosY, ItemMST.SearchHit AS SearchHit";

// StackMST, the columns a stack's record is made from.
inline constexpr std::string_view kStackList =
    "StackNo, StackTitle, OfficialDate, LastModifiedDate, LastAccessedDate, CurPageNo, StackPosX, "
    "StackPosY";

inline constexpr std::string_view kStackNo = "StackNo";

// Per stack, grouped over its pages and their thumbnails.
inline constexpr std::string_view kStackPageCountAndMaxThumbSize =
    "StackMST.StackNo AS StackNo, Count(ItemMST.ItemNo) AS PageCount, Max(ThumbSizeX) AS X, "
    "Max(ThumbSizeY) AS Y";

// ThumbMST without the picture.
inline constexpr std::string_view kThumbNoData = "ThumbDateTime, ThumbSizeX, ThumbSizeY";

// ThumbMST.
inline constexpr std::string_view kThumb =
    "ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData";

// SysEnv.
inline constexpr std::string_view kVersion =
    "DatabaseVersion, ApplicationName, ApplicationVersion, BundleMaker, Copyright, Distributor, "
    "Language, OriginalDate, Platform";

}  // namespace recordset
