// The annotations of an image page: saved all at once, or cleared and added
// one by one, and read back in the order they were added through the
// annotation enumeration. FontName and BoxString are stored in the form of
// store/stored_text.h; the callers' records are never changed.
#include "store/folder_db_internal.h"
#include "store/folder_recordsets.h"
#include "store/stored_text.h"

namespace {

using Texts = folder_db::OperationTexts;

// HasAnnBox reports under the name of AddAnnBox.
constexpr Texts kAddAnnBox{"DBがオープンされていません。: AddAnnBox", "DAOエラーです。: AddAnnBox",
                           "MemoryException: AddAnnBox"};
// The first text is empty because these operations start with CheckWritable instead of Reading,
// the guard that uses it.
constexpr Texts kAddAnnBoxAdd{"", "DAOエラーです。: AddAnnBoxAdd", "MemoryException: AddAnnBoxAdd"};
constexpr Texts kSaveAnnBoxes{"", "DAOエラーです。: SaveAnnBoxes", "MemoryException: SaveAnnBoxes"};
constexpr Texts kGetAnnBoxFirst{"DBがオープンされていません。: GetAnnBoxFirst",
                                "DAOエラーです。: GetAnnBoxFirst",
                                "MemoryException: GetAnnBoxFirst"};

// ItemNo and the columns of kAnnBoxColumns.
const std::string kInsertAnnBox = "INSERT INTO AnnBoxMST(ItemNo, " +
                                  std::string(folder_db::kAnnBoxColumns) + ") VALUES(" +
                                  folder_db::Placeholders(20) + ")";

// An annotation's row for item `itemNo`, in the order of kAnnBoxColumns.
SqlParams AnnBoxRow(std::int32_t itemNo, const AnnBoxInfo& box) {
    // Any nonzero flag is stored as 1, so a FontItalic of -1 reads back as 1. FontBold bypasses
    // this and keeps its number.
    const auto yesNo = [](std::int32_t value) { return value != 0 ? 1 : 0; };
    // Values bind by position: itemNo and then the 19 columns of kAnnBoxColumns make the 20
    // placeholders. Top comes before left and bottom before right; swapping two numbers here would
    // raise no error but store a wrong box.
    return {itemNo,
            box.AnnType,
            box.BoxTop,
            box.BoxLeft,
            box.BoxBottom,
            box.BoxRight,
            EncodeStoredText(box.FontName),
            box.FontSize,
            box.FontBold,
            yesNo(box.FontItalic),
            yesNo(box.FontUnderline),
            yesNo(box.FontStrikeOut),
            box.FontCharSet,
            box.FontFamily,
            box.AnnParam1,
            box.AnnParam2,
            box.AnnParam3,
            box.ForeColor,
            box.BackColor,
            EncodeStoredText(box.BoxString)};
}

// Reads the current row by column name, so the order of the SELECT does not matter. The caller
// must first check that the rows are not at their end.
void CopyAnnBox(const SqlRows& rows, AnnBoxInfo& box) {
    box.AnnType = rows.GetLong("AnnType");
    box.ItemNo = rows.GetLong("ItemNo");
    box.BoxLeft = rows.GetLong("BoxLeft");
    box.BoxTop = rows.GetLong("BoxTop");
    box.BoxRight = rows.GetLong("BoxRight");
    box.BoxBottom = rows.GetLong("BoxBottom");
    box.FontName = DecodeStoredText(rows.GetText("FontName"));
    box.FontSize = rows.GetLong("FontSize");
    box.FontBold = rows.GetLong("FontBold");
    box.FontItalic = rows.GetBool("FontItalic") ? 1 : 0;
    box.FontUnderline = rows.GetBool("FontUnderline") ? 1 : 0;
    box.FontStrikeOut = rows.GetBool("FontStrikeOut") ? 1 : 0;
    box.FontCharSet = rows.GetLong("FontCharSet");
    box.FontFamily = rows.GetLong("FontFamily");
    box.ForeColor = rows.GetLong("ForeColor");
    box.BackColor = rows.GetLong("BackColor");
    box.AnnParam1 = rows.GetLong("AnnParam1");
    box.AnnParam2 = rows.GetLong("AnnParam2");
    box.AnnParam3 = rows.GetLong("AnnParam3");
    box.BoxString = DecodeStoredText(rows.GetText("BoxString"));
}

constexpr std::string_view kDeleteAnnBoxes = "DELETE FROM AnnBoxMST WHERE ItemNo = ?";

}  // namespace

// Replaces the item's whole set in one transaction, so a failed insert never reaches the commit.
// An empty span just clears the item. The ItemNo inside each box is ignored in favour of the
// parameter.
std::int32_t CFolderDB::SaveAnnBoxes(std::int32_t itemNo, std::span<const AnnBoxInfo> boxes) {
    return Guarded(kSaveAnnBoxes.memory, [&] {
        const std::int32_t allowed = CheckWritable("SaveAnnBoxes");
        if (allowed != fdb::kOk) return allowed;
        return InTransaction(connection_, kSaveAnnBoxes.engine, [&] {
            std::int32_t exists = 0;
            if (!QueryNumber(folder_db::kItemExists, {itemNo}, exists)) {
                return FailStatement(kSaveAnnBoxes.engine);
            }
            // Checked before the delete, so an unknown number is reported instead of gaining rows
            // that belong to no item.
            if (exists == 0) {
                return Fail(fdb::kBadArgument,
                            folder_db::MissingItemMessage(itemNo, "SaveAnnBoxes"));
            }
            bool done = connection_.Execute(kDeleteAnnBoxes, {itemNo});
            for (const AnnBoxInfo& box : boxes) {
                // Stops at the first failure, so no later statement runs before FailStatement
                // reports it.
                if (!done) break;
                done = connection_.Execute(kInsertAnnBox, AnnBoxRow(itemNo, box));
            }
            return done ? fdb::kOk : FailStatement(kSaveAnnBoxes.engine);
        });
    });
}

// Adds nothing itself: it clears the item's annotations so that AddAnnBoxAdd can then insert them
// singly. It opens no transaction spanning those calls, and an item without annotations also gives
// kOk.
std::int32_t CFolderDB::AddAnnBox(std::int32_t itemNo) {
    return Guarded(kAddAnnBox.memory, [&] {
        const std::int32_t allowed = CheckWritable("AddAnnBox");
        if (allowed != fdb::kOk) return allowed;
        return connection_.Execute(kDeleteAnnBoxes, {itemNo}) ? fdb::kOk
                                                              : FailStatement(kAddAnnBox.engine);
    });
}

// Appends one row without clearing. The target item is box.ItemNo, which the caller must therefore
// set, unlike for SaveAnnBoxes.
std::int32_t CFolderDB::AddAnnBoxAdd(const AnnBoxInfo& box) {
    return Guarded(kAddAnnBoxAdd.memory, [&] {
        const std::int32_t allowed = CheckWritable("AddAnnBoxAdd");
        if (allowed != fdb::kOk) return allowed;
        return connection_.Execute(kInsertAnnBox, AnnBoxRow(box.ItemNo, box))
                   ? fdb::kOk
                   : FailStatement(kAddAnnBoxAdd.engine);
    });
}

std::int32_t CFolderDB::HasAnnBox(std::int32_t itemNo, std::int32_t& has) {
    return Reading(kAddAnnBox, [&] {
        std::int32_t count = 0;
        if (!QueryNumber("SELECT Count(*) FROM AnnBoxMST WHERE ItemNo = ?", {itemNo}, count)) {
            return FailStatement(kAddAnnBox.engine);
        }
        // Reduces the count to a flag, so three annotations give 1. On failure `has` keeps its
        // earlier value.
        has = count != 0 ? 1 : 0;
        return fdb::kOk;
    });
}

std::int32_t CFolderDB::GetAnnBoxFirst(std::int32_t itemNo) {
    return Reading(kGetAnnBoxFirst, [&] {
        // Only one enumeration can be open per object; refusing here keeps the position of the
        // running one.
        if (annBoxList_) {
            return Fail(fdb::kWrongState, "すでにオープンされています。: GetAnnBoxFirst");
        }
        // Filled locally first, so a failed query leaves no enumeration open.
        SqlRows rows;
        if (!connection_.Query("SELECT " + std::string(recordset::kAnnBox) +
                                   " FROM AnnBoxMST WHERE ItemNo = ? ORDER BY ID",
                               {itemNo}, rows)) {
            return FailStatement(kGetAnnBoxFirst.engine);
        }
        // An item without annotations still opens an enumeration, whose first GetAnnBoxNext
        // reports the end.
        rows.MoveFirst();
        annBoxList_ = std::move(rows);
        return fdb::kOk;
    });
}

std::int32_t CFolderDB::GetAnnBoxNext(AnnBoxInfo& box) {
    return Guarded("MemoryException: GetAnnBoxNext", [&] {
        if (!annBoxList_) {
            return Fail(fdb::kWrongState, "GetAnnBoxFirstが呼ばれていません。: GetAnnBoxNext");
        }
        // The end is kOk with ItemNo 0, so callers must test the box, not the result. With two
        // annotations, the third call gives 0; the other fields stay untouched.
        if (annBoxList_->IsEOF()) {
            box.ItemNo = 0;
            return fdb::kOk;
        }
        CopyAnnBox(*annBoxList_, box);
        // Advances only after the copy, so if memory runs out while copying, the next call returns
        // the same annotation.
        annBoxList_->MoveNext();
        return fdb::kOk;
    });
}

// Needed even after the last annotation, since GetAnnBoxNext leaves the list open and
// GetAnnBoxFirst would refuse to start again.
std::int32_t CFolderDB::GetAnnBoxPost() {
    return CloseEnumeration(annBoxList_, fdb::kWrongState,
                            "GetAnnBoxFirstが呼ばれていません。: GetAnnBoxPost");
}
