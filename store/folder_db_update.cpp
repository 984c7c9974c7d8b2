// Updates of the columns a field mask names, for one record or an array of
// them, and the sorted list of a folder's stacks and single items.
#include "store/folder_db_internal.h"
#include "store/folder_recordsets.h"

namespace {

using folder_db::UpdateTexts;

constexpr UpdateTexts kSetItemInfo{"SetItemInfo MASK", "SetItemInfo MASK"};
constexpr UpdateTexts kSetItemInfoArray{"SetItemInfo's MASK", "SetItemInfo MASK"};
constexpr UpdateTexts kSetStackInfo{"SetStackInfo MASK", "SetStackInfo MASK"};
constexpr UpdateTexts kSetStackInfoArray{"SetStackInfo's MASK", "SetStackInfo's MASK"};

// One UPDATE of the columns a mask names, every value bound. A mask that
// names no column of the record leaves the column list empty, which the
// engine refuses.
class RowUpdate {
public:
    // The parameter list also tells whether a comma is needed: Set("A", 1) and then Set("B", 2)
    // build "A = ?, B = ?" with the values in the same order. The column name becomes part of the
    // SQL text, so it must be a fixed name and not data.
    void Set(std::string_view column, SqlValue value) {
        if (!params_.empty()) columns_ += ", ";
        columns_ += column;
        columns_ += " = ?";
        params_.push_back(std::move(value));
    }
    bool Run(SqlConnection& connection, std::string_view table, std::string_view key,
             std::int32_t number) {
        // The key value goes last because its mark in the WHERE clause follows those of the SET
        // list. A RowUpdate therefore serves for one Run: afterwards it holds one value more than
        // its column list has marks.
        params_.emplace_back(number);
        return connection.Execute("UPDATE " + std::string(table) + " SET " + columns_ + " WHERE " +
                                      std::string(key) + " = ?",
                                  params_);
    }

private:
    std::string columns_;
    SqlParams params_;
};

bool Has(std::int32_t mask, std::int32_t bit) {
    return (mask & bit) != 0;
}

// Writes only the columns the mask names; the other fields of info are ignored and their stored
// values stay. A number that matches no row does not make the statement fail, so the caller has to
// look at Changes().
bool UpdateRow(SqlConnection& connection, const ItemInfo& info, std::int32_t mask) {
    RowUpdate update;
    if (Has(mask, fieldmask::kItemTitle)) {
        // ItemTitle holds the whole file name: Title "report" with ItemExt "pdf" is stored as
        // "report.pdf". The extension has a column of its own too, and one mask bit writes both so
        // that they cannot disagree.
        update.Set("ItemTitle", info.Title + "." + info.ItemExt);
        update.Set("ItemExt", info.ItemExt);
    }
    if (Has(mask, fieldmask::kTextExt)) update.Set("TextExt", info.TextExt);
    if (Has(mask, fieldmask::kImageLevel)) update.Set("ImageLevel", info.ImageLevel);
    if (Has(mask, fieldmask::kOLELevel)) update.Set("OLELevel", info.OLELevel);
    if (Has(mask, fieldmask::kFullTextLevel)) update.Set("FullTextLevel", info.FullTextLevel);
    if (Has(mask, fieldmask::kItemPosition)) {
        update.Set("SingleItemPosX", info.SingleItemPosX);
        update.Set("SingleItemPosY", info.SingleItemPosY);
    }
    if (Has(mask, fieldmask::kItemOfficialDate)) update.Set("OfficialDate", info.OfficialDate);
    if (Has(mask, fieldmask::kItemLastModifiedDate)) {
        update.Set("LastModifiedDate", info.LastModifiedDate);
    }
    if (Has(mask, fieldmask::kItemLastAccessedDate)) {
        update.Set("LastAccessedDate", info.LastAccessedDate);
    }
    return update.Run(connection, "ItemMST", "ItemNo", info.ItemNo);
}

// The stack's counterpart, chosen by the record type, which lets UpdateRecords be one template. It
// writes CurPageNo unchecked, so CheckRecord has to run first.
bool UpdateRow(SqlConnection& connection, const StackInfo& info, std::int32_t mask) {
    RowUpdate update;
    if (Has(mask, fieldmask::kStackTitle)) update.Set("StackTitle", info.StackTitle);
    if (Has(mask, fieldmask::kCurPageNo)) update.Set("CurPageNo", info.CurPageNo);
    if (Has(mask, fieldmask::kStackPosition)) {
        update.Set("StackPosX", info.StackPosX);
        update.Set("StackPosY", info.StackPosY);
    }
    if (Has(mask, fieldmask::kStackOfficialDate)) update.Set("OfficialDate", info.OfficialDate);
    if (Has(mask, fieldmask::kStackLastModifiedDate)) {
        update.Set("LastModifiedDate", info.LastModifiedDate);
    }
    if (Has(mask, fieldmask::kStackLastAccessedDate)) {
        update.Set("LastAccessedDate", info.LastAccessedDate);
    }
    return update.Run(connection, "StackMST", "StackNo", info.StackNo);
}

std::string MissingRowMessage(const ItemInfo& info, std::string_view name) {
    return folder_db::MissingItemMessage(info.ItemNo, name);
}

std::string MissingRowMessage(const StackInfo& info, std::string_view name) {
    return folder_db::MissingStackMessage(info.StackNo, name);
}

// The column the sort mask orders by; empty when it names none.
std::string_view SortKey(std::int32_t mask) {
    // The first bit found wins: a mask with both kTitle and kOfficialDate sorts by title. JA is a
    // collation that the connection must know when the sorted query runs.
    if (Has(mask, sortmask::kTitle)) return "Title COLLATE JA";
    if (Has(mask, sortmask::kOfficialDate)) return "OfficialDate";
    if (Has(mask, sortmask::kLastModifiedDate)) return "LastModifiedDate";
    if (Has(mask, sortmask::kLastAccessedDate)) return "LastAccessedDate";
    return {};
}

}  // namespace

// Looks only at fields the mask names, so a bad value in a field that is not written does not
// block the update. The title is checked without its extension because UpdateRow joins the two
// later.
std::int32_t CFolderDB::CheckRecord(const ItemInfo& info, std::int32_t mask,
                                    const UpdateTexts& texts) {
    const auto refuse = [&](std::string_view text) {
        return Fail(fdb::kBadArgument, TitleRuleMessage(text, TitleKind::Item, texts.textRuleName));
    };
    if (Has(mask, fieldmask::kItemTitle)) {
        if (!IsValidTitle(info.Title)) return refuse(info.Title);
        // The item's own extension may not be empty, since the stored title would then end in a
        // bare dot. The text extension below may be.
        if (!IsValidExtension(info.ItemExt, EmptyExtension::Refused)) return refuse(info.ItemExt);
    }
    if (Has(mask, fieldmask::kTextExt) &&
        !IsValidExtension(info.TextExt, EmptyExtension::Allowed)) {
        return refuse(info.TextExt);
    }
    return fdb::kOk;
}

// A stack's current page must be one of its pages: a CurPageNo beyond them
// would make the stack read as damaged. A stack that is not there is left to
// the update, which reports it.
std::int32_t CFolderDB::CheckRecord(const StackInfo& info, std::int32_t mask,
                                    const UpdateTexts& texts) {
    if (Has(mask, fieldmask::kStackTitle)) {
        const std::int32_t checked =
            CheckTitle(info.StackTitle, TitleKind::Stack, texts.textRuleName);
        if (checked != fdb::kOk) return checked;
    }
    if (!Has(mask, fieldmask::kCurPageNo)) return fdb::kOk;
    SqlRows stack;
    // Both subqueries use the one bound number, ?1. Neither depends on a table in an outer FROM,
    // so the result is one row even for an unknown stack, and MoveFirst needs no test.
    if (!connection_.Query("SELECT EXISTS (SELECT 1 FROM StackMST WHERE StackNo = ?1) AS Found, "
                           "(SELECT Count(*) FROM ItemMST WHERE StackNo = ?1) AS Pages",
                           {info.StackNo}, stack)) {
        return FailStatement("DAOエラーです。: " + std::string(texts.name));
    }
    stack.MoveFirst();
    // Pages count from 1: with three pages, 1 to 3 pass while 0 and 4 are refused. An existing
    // stack without pages refuses every number.
    if (!stack.GetBool("Found") ||
        (info.CurPageNo >= 1 && info.CurPageNo <= stack.GetLong("Pages"))) {
        return fdb::kOk;
    }
    return Fail(fdb::kBadArgument, "指定されたCurPageNo(" + std::to_string(info.CurPageNo) +
                                       ")が間違っています。: " + std::string(texts.name));
}

// The four setters all end here. The records share one transaction and are checked and written in
// turn; the first one that fails returns before Commit, so the updates made before it are not
// committed either.
template <typename Record>
std::int32_t CFolderDB::UpdateRecords(std::span<const Record> records, std::int32_t mask,
                                      const UpdateTexts& texts) {
    const std::string name(texts.name);
    const std::string engineMessage = "DAOエラーです。: " + name;
    return Guarded("MemoryException : " + name, [&] {
        if (!IsOpen()) return Fail(fdb::kNotOpen, "DBがオーブンされていません。: " + name);
        if (!CanUpdate()) return Fail(fdb::kReadOnly, "リードオンリーです。: " + name);
        // Catches only a mask of exactly 0. A mask whose bits name no column of this record gets
        // past this test and fails later as an engine error.
        if (mask == 0 || records.empty()) {
            return Fail(fdb::kBadArgument, "項目が一つも指定されていません。: " + name);
        }
        SqlTransaction transaction(connection_);
        if (!transaction.Begin()) return FailStatement(engineMessage);
        for (const Record& record : records) {
            // Runs inside the transaction and just before the write, so that the page count read
            // for CurPageNo still holds when the row is updated.
            const std::int32_t checked = CheckRecord(record, mask, texts);
            if (checked != fdb::kOk) return checked;
            if (!UpdateRow(connection_, record, mask)) return FailStatement(engineMessage);
            // An UPDATE that matches no row is no engine error; the count shows that the record's
            // number does not exist.
            if (connection_.Changes() != 1) {
                return Fail(fdb::kBadArgument, MissingRowMessage(record, name));
            }
        }
        return transaction.Commit() ? fdb::kOk : FailStatement(engineMessage);
    });
}

std::int32_t CFolderDB::SetItemInfo(const ItemInfo& info, std::int32_t mask) {
    return UpdateRecords(std::span(&info, 1), mask, kSetItemInfo);
}

std::int32_t CFolderDB::SetItemInfoArray(std::span<const ItemInfo> infos, std::int32_t mask) {
    return UpdateRecords(infos, mask, kSetItemInfoArray);
}

std::int32_t CFolderDB::SetStackInfo(const StackInfo& info, std::int32_t mask) {
    return UpdateRecords(std::span(&info, 1), mask, kSetStackInfo);
}

std::int32_t CFolderDB::SetStackInfoArray(std::span<const StackInfo> infos, std::int32_t mask) {
    return UpdateRecords(infos, mask, kSetStackInfoArray);
}

// Fills SortTRN with the stacks and the items outside them, and keeps the sorted rows in
// sortList_. The order of calls is SortFirst, SortNext until end is 1, then SortPost. A listing
// needs a writable database here because the work table is filled anew.
std::int32_t CFolderDB::SortFirst(std::int32_t mask) {
    constexpr std::string_view kEngineMessage = "DAOエラーです。: SortFirst";
    return Guarded("MemoryException: SortFirst", [&] {
        if (!IsOpen()) return Fail(fdb::kNotOpen, "DBがオープンされていません。: SortFirst");
        if (!CanUpdate()) return Fail(fdb::kReadOnly, "リードオンリーです。: SortFirst");
        // Drops an earlier list first, so that after a failure further down SortNext refuses
        // instead of going on with old entries.
        sortList_.reset();
        SqlTransaction transaction(connection_);
        // The chain stops at the first failure. Old rows are deleted so that two sorts do not mix.
        // Pages are left out, as their stack stands for them. A stack's row gets no ItemNo and a
        // single item's row no StackNo, which SortNext relies on.
        const bool filled =
            transaction.Begin() && connection_.Execute("DELETE FROM SortTRN") &&
            connection_.Execute(
                "INSERT INTO SortTRN(StackNo, Title, OfficialDate, LastModifiedDate, "
                "LastAccessedDate) SELECT StackNo, StackTitle, OfficialDate, LastModifiedDate, "
                "LastAccessedDate FROM StackMST") &&
            connection_.Execute(
                "INSERT INTO SortTRN(ItemNo, Title, OfficialDate, LastModifiedDate, "
                "LastAccessedDate) SELECT ItemNo, ItemTitle, OfficialDate, LastModifiedDate, "
                "LastAccessedDate FROM ItemMST WHERE StackNo IS NULL");
        if (!filled) return FailStatement(kEngineMessage);
        // A descending sort turns round this key only; entries with equal keys stay in ascending
        // order of ItemNo and StackNo.
        const std::string_view key = SortKey(mask);
        // A mask without a sort column is refused only after the filled table has been committed,
        // so SortTRN holds the new entries although there is no list to read.
        if (key.empty()) {
            if (!transaction.Commit()) return FailStatement(kEngineMessage);
            return Fail(fdb::kBadArgument, "sortするMaskが設定されてません。: SortFirst");
        }
        // Stacks have no ItemNo and come first among equal keys.
        const std::string sql = "SELECT " + std::string(recordset::kItemTRN) +
                                " FROM SortTRN ORDER BY " + std::string(key) +
                                (Has(mask, sortmask::kDescending) ? " DESC" : "") +
                                ", ItemNo, StackNo";
        SqlRows rows;
        if (!connection_.Query(sql, {}, rows) || !transaction.Commit()) {
            return FailStatement(kEngineMessage);
        }
        // SortNext reads the current row before it moves on, so the list must already stand on its
        // first row.
        rows.MoveFirst();
        sortList_ = std::move(rows);
        return fdb::kOk;
    });
}

// Gives out one entry a call. Kind and Number together identify it, as a stack and an item can
// have the same number.
std::int32_t CFolderDB::SortNext(ObjectKey& key, std::int32_t& end) {
    return Guarded("MemoryException: SortNext", [&] {
        if (!sortList_) return Fail(fdb::kNotOpen, "SortFirstを呼び出していません。: SortNext");
        SqlRows& rows = *sortList_;
        // The end is a success with end set to 1 and Number to 0; Kind is not changed. The
        // position stays put, so further calls answer the same.
        if (rows.IsEOF()) {
            key.Number = 0;
            end = 1;
            return fdb::kOk;
        }
        const bool isItem = rows.IsNull("StackNo");
        key.Kind = isItem ? ObjectKey::kItem : ObjectKey::kStack;
        key.Number = isItem ? rows.GetLong("ItemNo") : rows.GetLong("StackNo");
        rows.MoveNext();
        end = 0;
        return fdb::kOk;
    });
}

// Finishes the listing that SortFirst began. The code handed on for a call without a list is
// kNotOpen, the same as in SortNext.
std::int32_t CFolderDB::SortPost() {
    return CloseEnumeration(sortList_, fdb::kNotOpen, "SortFirstを呼び出していません。: SortPost");
}
