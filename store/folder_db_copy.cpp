// Copies of documents: a stack with its pages, or an item, into another open
// folder database (`DupTo`, `MoveTo`), or an item within its own database
// under a new name (`DupToThisItem`), each with its words, annotations and
// thumbnail. The source is only read; everything is written in one
// transaction of the database that receives the copy.
#include "store/folder_db_internal.h"
#include "store/folder_recordsets.h"

namespace {

using Texts = folder_db::OperationTexts;

constexpr Texts kDupTo{"DBがオープンされていません。: DupTo", "DAOエラーです。: DupTo",
                       "MemoryException: DupTo"};
constexpr Texts kDupToThisItem{"", "DAOエラーです。: DupToThisItem",
                               "MemoryException: DupToThisItem"};

using folder_db::kItemByNumber;
using folder_db::kPagesOfStack;
using folder_db::kStackByNumber;

// The columns of an item's row that a copy takes over as they are; its
// number, name, extension and place in a stack are the copy's own.
constexpr std::string_view kKeptItemColumns[] = {
    "ImageLevel",       "OLELevel",         "FullTextLevel",  "TextExt",       "OfficialDate",
    "LastModifiedDate", "LastAccessedDate", "SingleItemPosX", "SingleItemPosY"};
const std::string kInsertItemCopy =
    "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, StackNo, PageNo, ImageLevel, OLELevel, "
    "FullTextLevel, TextExt, OfficialDate, LastModifiedDate, LastAccessedDate, SingleItemPosX, "
    "SingleItemPosY) VALUES(" +
    folder_db::Placeholders(5 + std::size(kKeptItemColumns)) + ")";

// Reads from one connection and writes to another, or to the same one,
// keeping the engine's error of the first statement that fails.
class RowCopier {
public:
    RowCopier(SqlConnection& from, SqlConnection& to) : from_(from), to_(to) {}

    bool Read(std::string_view sql, const SqlParams& params, SqlRows& rows) {
        return Checked(from_, from_.Query(sql, params, rows));
    }
    bool Write(std::string_view sql, const SqlParams& params) {
        return Checked(to_, to_.Execute(sql, params));
    }
    // The answer of a query for one number on the receiving side
    // (folder_db::kNextItemNo, ...).
    bool NumberOf(std::string_view sql, std::int32_t& number) {
        SqlRows rows;
        if (!Checked(to_, to_.Query(sql, {}, rows))) return false;
        rows.MoveFirst();
        number = rows.GetLong(0);
        return true;
    }
    const EngineError& error() const { return error_; }

private:
    bool Checked(const SqlConnection& connection, bool done) {
        if (!done) error_ = connection.LastError();
        return done;
    }

    SqlConnection& from_;
    SqlConnection& to_;
    EngineError error_;
};

// Copies the words, annotations (in their order) and thumbnail of item
// `from` to item `to`; words keep their stored form.
bool CopyDependants(RowCopier& copier, std::int32_t from, std::int32_t to) {
    for (const folder_db::DependantTable& dependant : folder_db::kDependantTables) {
        const std::string table(dependant.table);
        const std::string columns(dependant.columns);
        SqlRows rows;
        if (!copier.Read(
                "SELECT " + columns + " FROM " + table + " WHERE ItemNo = ? ORDER BY rowid", {from},
                rows)) {
            return false;
        }
        const int count = static_cast<int>(rows.columns().size());
        const std::string insert = "INSERT INTO " + table + "(ItemNo, " + columns + ") VALUES(" +
                                   folder_db::Placeholders(1 + rows.columns().size()) + ")";
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
            SqlParams params{to};
            for (int column = 0; column < count; ++column)
                params.push_back(rows.Cell(column));
            if (!copier.Write(insert, params)) return false;
        }
    }
    return true;
}

// Where a copy of an item goes: its number, name and extension, and its
// stack and page (null for a single item).
struct ItemCopy {
    std::int32_t itemNo;
    SqlValue name;
    SqlValue extension;
    SqlValue stackNo;
    SqlValue pageNo;
};

// Copies the current row of `items` with its dependants.
bool CopyItem(RowCopier& copier, const SqlRows& items, const ItemCopy& copy) {
    SqlParams params{copy.itemNo, copy.name, copy.extension, copy.stackNo, copy.pageNo};
    for (std::string_view column : kKeptItemColumns)
        params.push_back(items.Cell(column));
    return copier.Write(kInsertItemCopy, params) &&
           CopyDependants(copier, items.GetLong("ItemNo"), copy.itemNo);
}

// Copies the stack row of `stack` (its current row) with the pages of
// `pages` under the receiving side's next numbers; the pages take their
// numbers in page order.
bool CopyStack(RowCopier& copier, const SqlRows& stack, SqlRows& pages, std::int32_t& stackNo) {
    std::int32_t itemNo = 0;
    if (!copier.NumberOf(folder_db::kNextStackNo, stackNo) ||
        !copier.NumberOf(folder_db::kNextItemNo, itemNo) ||
        !copier.Write(
            "INSERT INTO StackMST(StackNo, StackTitle, OfficialDate, LastModifiedDate, "
            "LastAccessedDate, CurPageNo, StackPosX, StackPosY) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
            {stackNo, stack.Cell("StackTitle"), stack.Cell("OfficialDate"),
             stack.Cell("LastModifiedDate"), stack.Cell("LastAccessedDate"),
             stack.Cell("CurPageNo"), stack.Cell("StackPosX"), stack.Cell("StackPosY")})) {
        return false;
    }
    for (pages.MoveFirst(); !pages.IsEOF(); pages.MoveNext(), ++itemNo) {
        if (!CopyItem(copier, pages,
                      {itemNo, pages.Cell("ItemTitle"), pages.Cell("ItemExt"), stackNo,
                       pages.Cell("PageNo")})) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::int32_t CFolderDB::CheckCopyDestination(const CFolderDB& destination) {
    if (!IsOpen()) return Fail(fdb::kNotOpen, std::string(kDupTo.notOpen));
    if (&destination == this) return Fail(fdb::kWrongState, "同一Folderが指定されました。: DupTo");
    if (!destination.IsOpen()) {
        return Fail(fdb::kWrongState, "移動先のDBがオープンされていません。: DupTo");
    }
    if (!destination.CanUpdate())
        return Fail(fdb::kReadOnly, "移動先がリードオンリーです。: DupTo");
    if (destination.IsEnumerating()) {
        return Fail(fdb::kWrongState, "移動先がGetFirst..(),GetNext..()のループ中です。: DupTo");
    }
    return fdb::kOk;
}

std::int32_t CFolderDB::DupTo(std::int32_t kind, std::int32_t number, CFolderDB& destination,
                              ObjectKey& key) {
    return Guarded(kDupTo.memory, [&] {
        const std::int32_t allowed = CheckCopyDestination(destination);
        if (allowed != fdb::kOk) return allowed;
        RowCopier copier(connection_, destination.connection_);
        const auto failed = [&] { return FailEngine(copier.error(), std::string(kDupTo.engine)); };
        ObjectKey copy;
        const std::int32_t result = InTransaction(destination.connection_, kDupTo.engine, [&] {
            if (kind != 0) {
                SqlRows stack;
                SqlRows pages;
                if (!copier.Read(kStackByNumber, {number}, stack)) return failed();
                if (!stack.MoveFirst()) {
                    return Fail(fdb::kBadArgument, folder_db::MissingStackMessage(number, "DupTo"));
                }
                copy.Kind = ObjectKey::kStack;
                const bool copied = copier.Read(kPagesOfStack, {number}, pages) &&
                                    CopyStack(copier, stack, pages, copy.Number);
                return copied ? fdb::kOk : failed();
            }
            SqlRows item;
            if (!copier.Read(kItemByNumber, {number}, item)) return failed();
            if (!item.MoveFirst()) {
                return Fail(fdb::kBadArgument, folder_db::MissingItemMessage(number, "DupTo"));
            }
            copy.Kind = ObjectKey::kItem;
            const bool copied = copier.NumberOf(folder_db::kNextItemNo, copy.Number) &&
                                CopyItem(copier, item,
                                         {copy.Number, item.Cell("ItemTitle"), item.Cell("ItemExt"),
                                          nullptr, nullptr});
            return copied ? fdb::kOk : failed();
        });
        if (result == fdb::kOk) key = copy;
        return result;
    });
}

std::int32_t CFolderDB::MoveTo(std::int32_t kind, std::int32_t number, CFolderDB& destination,
                               ObjectKey& key) {
    return Guarded("Memエラーです。: MoveTo", [&] {
        const std::int32_t allowed = CheckEditable("MoveTo");
        if (allowed != fdb::kOk) return allowed;
        const std::int32_t copied = DupTo(kind, number, destination, key);
        if (copied != fdb::kOk) return PassUp(copied, ":MoveTo");
        UnstackResult unstacked;
        const std::int32_t removed =
            kind != 0 ? UnregisterStack(number) : UnregisterItem(number, unstacked);
        return removed == fdb::kOk ? fdb::kOk : PassUp(removed, ":MoveTo");
    });
}

std::int32_t CFolderDB::DupToThisItem(std::int32_t itemNo, std::string_view title,
                                      std::string_view extension, std::int32_t& newItemNo) {
    std::int32_t copyNo = 0;
    const std::int32_t result = Edit("DupToThisItem", kDupToThisItem, [&] {
        RowCopier copier(connection_, connection_);
        SqlRows item;
        if (!copier.Read(kItemByNumber, {itemNo}, item)) {
            return FailEngine(copier.error(), std::string(kDupToThisItem.engine));
        }
        if (!item.MoveFirst()) {
            return Fail(fdb::kBadArgument, "指定されたItemNoが存在しません。: DupToThisItem");
        }
        const std::string name = std::string(title) + "." + std::string(extension);
        const bool copied = copier.NumberOf(folder_db::kNextItemNo, copyNo) &&
                            CopyItem(copier, item, {copyNo, name, extension, nullptr, nullptr});
        return copied ? fdb::kOk : FailEngine(copier.error(), std::string(kDupToThisItem.engine));
    });
    if (result == fdb::kOk) newItemNo = copyNo;
    return result;
}
