// What the source files of CFolderDB share: the guards every operation runs
// in, and the SQL and texts more than one operation uses. Included only by
// those files.
#pragma once

#include <new>
#include <string>
#include <string_view>

#include "store/folder_db.h"
#include "store/folder_recordsets.h"
#include "store/result_codes.h"
#include "store/sql_transaction.h"

namespace folder_db {

// The texts an operation reports when the database is closed (empty where
// the editing checks make it), when the engine fails and when memory runs
// out.
struct OperationTexts {
    std::string_view notOpen;
    std::string_view engine;
    std::string_view memory;
};

// The texts of a group of row updates: the name their messages end in, and
// the one their title and extension messages end in.
struct UpdateTexts {
    std::string_view name;
    std::string_view textRuleName;
};

// The page a stack shows: its current page, or its first page when
// CurPageNo names none of its pages (as the panes show it). Both 0 for a
// stack without pages.
struct ShownPage {
    std::int32_t pageNo = 0;
    std::int32_t itemNo = 0;
};

// The names of a stack's three date columns in a snapshot.
struct StackDateColumns {
    std::string_view official;
    std::string_view lastModified;
    std::string_view lastAccessed;
};
inline constexpr StackDateColumns kStackListDates{"OfficialDate", "LastModifiedDate",
                                                  "LastAccessedDate"};

// The columns of an annotation's row but its ID and ItemNo.
inline constexpr std::string_view kAnnBoxColumns =
    "AnnType, BoxTop, BoxLeft, BoxBottom, BoxRight, FontName, FontSize, FontBold, FontItalic, "
    "FontUnderline, FontStrikeOut, FontCharSet, FontFamily, AnnParam1, AnnParam2, AnnParam3, "
    "ForeColor, BackColor, BoxString";
// The tables whose rows belong to one item, with the columns a copy of the
// item takes over (all but ItemNo), in the order they are emptied and
// copied: the words, the annotations, the thumbnail.
struct DependantTable {
    std::string_view table;
    std::string_view columns;
};
inline constexpr DependantTable kDependantTables[] = {
    {"CreatorMST", "Creator"},
    {"KeywordMST", "Keyword"},
    {"CommentMST", "Comment"},
    {"AnnBoxMST", kAnnBoxColumns},
    {"ThumbMST", "ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData"},
};

// "?, ?, ..." for `count` values.
std::string Placeholders(std::size_t count);

// Reads of rows with the columns the row copies take.
inline const std::string kStackByNumber =
    "SELECT " + std::string(recordset::kStackList) + " FROM StackMST WHERE StackNo = ?";
inline const std::string kItemByNumber =
    "SELECT " + std::string(recordset::kItemList) + " FROM ItemMST WHERE ItemNo = ?";
inline const std::string kPagesOfStack = "SELECT " + std::string(recordset::kItemList) +
                                         " FROM ItemMST WHERE StackNo = ? ORDER BY PageNo";

// Queries of one number, for `QueryNumber`.
inline constexpr std::string_view kNextItemNo = "SELECT Coalesce(Max(ItemNo), 0) + 1 FROM ItemMST";
inline constexpr std::string_view kNextStackNo =
    "SELECT Coalesce(Max(StackNo), 0) + 1 FROM StackMST";
inline constexpr std::string_view kPageCount =
    "SELECT Count(*) AS Count FROM ItemMST WHERE StackNo = ?";
inline constexpr std::string_view kItemExists = "SELECT Count(*) FROM ItemMST WHERE ItemNo = ?";

// Copies the StackMST columns of the current row, all but the page count.
void CopyStackColumns(const SqlRows& rows, const StackDateColumns& dates, StackInfo& info);

// "指定されたItemNo(n)が存在しません。: " and the operation.
std::string MissingItemMessage(std::int32_t itemNo, std::string_view operation);
// "指定されたStackNo(n)が存在しません。: " and the operation.
std::string MissingStackMessage(std::int32_t stackNo, std::string_view operation);

}  // namespace folder_db

template <typename Body>
std::int32_t CFolderDB::Guarded(std::string_view memoryMessage, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Fail(fdb::kOutOfMemory, std::string(memoryMessage));
    }
}

template <typename Body>
std::int32_t CFolderDB::Reading(const OperationTexts& texts, Body&& body) {
    return Guarded(texts.memory, [&] {
        if (!IsOpen()) return Fail(fdb::kNotOpen, std::string(texts.notOpen));
        return body();
    });
}

template <typename Body>
std::int32_t CFolderDB::InTransaction(SqlConnection& connection, std::string_view engineMessage,
                                      Body&& body) {
    SqlTransaction transaction(connection);
    if (!transaction.Begin()) return FailEngine(connection.LastError(), std::string(engineMessage));
    const std::int32_t result = body();
    if (result != fdb::kOk) return result;
    if (transaction.Commit()) return fdb::kOk;
    return FailEngine(connection.LastError(), std::string(engineMessage));
}

template <typename Body>
std::int32_t CFolderDB::Edit(std::string_view operation, const OperationTexts& texts, Body&& body) {
    return Guarded(texts.memory, [&] {
        const std::int32_t allowed = CheckEditable(operation);
        if (allowed != fdb::kOk) return allowed;
        return InTransaction(connection_, texts.engine, body);
    });
}
