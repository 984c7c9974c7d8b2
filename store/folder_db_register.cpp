// Registration and stack editing: adding single items, removing items and
// stacks, taking pages out of stacks, merging documents into a new stack and
// putting a stack's pages in a new order. Rows only.
//
// The engine checks the (StackNo, PageNo) key row by row while an UPDATE
// runs, in ItemNo order, which need not be page order (after a reordering or
// a merge). Pages are therefore moved in two steps, through the negative
// numbers no page uses, and a page leaves its stack before the others move.
#include <set>
#include <utility>
#include <vector>

#include "store/folder_db_internal.h"

namespace {

using Texts = folder_db::OperationTexts;

constexpr Texts kRegisterItem{"", "DAOエラーです。: RegisterItem",
                              "MemoryException : RegisterItem"};
constexpr Texts kUnregisterItem{"", "DAOエラーです。: UnregisterItem",
                                "MemoryException: UnregisterItem"};
constexpr Texts kUnstackAll{"", "DAOエラーです。: UnstackAll", "MemoryException: UnstackAll"};
constexpr Texts kUnregisterStack{"", "DAOエラー: UnregisterStack",
                                 "MemoryException: UnregisterStack"};
constexpr Texts kUnstack1{"", "DAOエラーです。: Unstack1", "MemoryException : Unstack1"};
constexpr Texts kMergeN{"", "DAOエラーです。: MergeN", "MemoryException: MergeN"};
constexpr Texts kReorderAll{"", "DAOエラーです。: ReorderAll", "MemoryException: ReorderAll"};

// The title a new stack carries until the stacks merged into it are gone,
// so that it may take one of their titles.
constexpr std::string_view kMergePlaceholderTitle = "\n\n\n\n\n\n\n";

// Hands a committed removal's outcome to the caller: the stack's number only
// when the stack was dissolved.
void ReportUnstacking(const UnstackResult& outcome, UnstackResult& result) {
    // Dissolved is written either way, but StackNo keeps the caller's value when the stack lives
    // on, so test Dissolved first.
    result.Dissolved = outcome.Dissolved;
    if (outcome.Dissolved == 1) result.StackNo = outcome.StackNo;
}

// Looks at the stack's own row, so a stack without pages still exists by this test and can be
// removed.
constexpr std::string_view kStackExists = "SELECT Count(*) FROM StackMST WHERE StackNo = ?";

// The page a stack shows: the page CurPageNo names, else its first page.
constexpr std::string_view kShownPage =
    "SELECT PageNo, ItemNo FROM ItemMST WHERE StackNo = ?1 "
    "ORDER BY PageNo = (SELECT CurPageNo FROM StackMST WHERE StackNo = ?1) DESC, PageNo LIMIT 1";

// Takes the stack, the shown page's item and its number before the change.
constexpr std::string_view kRepointCurrentPage =
    "UPDATE StackMST SET CurPageNo = Coalesce("
    "(SELECT PageNo FROM ItemMST WHERE ItemNo = ?2 AND StackNo = ?1), "
    "(SELECT Min(?3, Count(*)) FROM ItemMST WHERE StackNo = ?1)) WHERE StackNo = ?1";

// Turns the pages parked under negative numbers positive again.
constexpr std::string_view kUnparkPages =
    "UPDATE ItemMST SET PageNo = -PageNo WHERE StackNo = ? AND PageNo < 0";

}  // namespace

// Adds a single item with one INSERT, which SQLite applies wholly or not at all, so this method
// makes its own CheckEditable call instead of going through Edit. The new number is returned in
// info.
std::int32_t CFolderDB::RegisterItem(ItemInfo& info) {
    return Guarded(kRegisterItem.memory, [&] {
        const std::int32_t allowed = CheckEditable("RegisterItem", " : ");
        if (allowed != fdb::kOk) return allowed;
        // The INSERT below names neither StackNo nor PageNo, so a record that claims to be a page
        // is refused rather than stored without its place.
        if (info.InStack == 1) {
            return Fail(fdb::kBadArgument,
                        "指定されたItemがStackに積まれた設定になっています。: RegisterItem");
        }
        const std::int32_t checked = CheckTitle(info.Title, TitleKind::Item, "RegisterItem");
        if (checked != fdb::kOk) return checked;
        // Stored with the extension, "plan" and "tif" as "plan.tif", because FindItem and
        // ItemListCPItemInfo expect the name in this form.
        const std::string name = info.Title + "." + info.ItemExt;
        std::int32_t itemNo = 0;
        std::int32_t taken = 0;
        if (!QueryNumber(folder_db::kNextItemNo, {}, itemNo) ||
            !QueryNumber("SELECT Count(*) FROM ItemMST WHERE ItemTitle = ?", {name}, taken)) {
            return FailStatement(kRegisterItem.engine);
        }
        // A taken name is returned as a plain code, without a message through Fail, and the same
        // holds for a duplicate that the INSERT itself runs into.
        if (taken != 0) return fdb::kDuplicateItem;
        const bool added = connection_.Execute(
            "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OLELevel, FullTextLevel, "
            "TextExt, OfficialDate, LastModifiedDate, LastAccessedDate, SingleItemPosX, "
            "SingleItemPosY) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {itemNo, name, info.ItemExt, info.ImageLevel, info.OLELevel, info.FullTextLevel,
             info.TextExt, info.OfficialDate, info.LastModifiedDate, info.LastAccessedDate,
             info.SingleItemPosX, info.SingleItemPosY});
        if (!added) {
            // The count above does not reserve the name: another connection may add it in between.
            // The key then decides, and the caller sees the same code as for the earlier test.
            if (connection_.LastError().Code == kEngineDuplicateKey) return fdb::kDuplicateItem;
            return FailStatement(kRegisterItem.engine);
        }
        // Written only once the row is in, so a refused or failed registration leaves the caller's
        // record unchanged.
        info.ItemNo = itemNo;
        info.InStack = 0;
        info.StackNo = 0;
        info.PageNo = 0;
        return fdb::kOk;
    });
}

// Removes an item with its dependent rows and, if it was a page, repairs its stack. The outcome is
// collected in a local and handed over only when Edit as a whole succeeds, so a failed edit does
// not report a dissolved stack.
std::int32_t CFolderDB::UnregisterItem(std::int32_t itemNo, UnstackResult& result) {
    UnstackResult outcome;
    const std::int32_t code = Edit("UnregisterItem", kUnregisterItem, [&] {
        SqlRows rows;
        if (!connection_.Query("SELECT StackNo, PageNo FROM ItemMST WHERE ItemNo = ?", {itemNo},
                               rows)) {
            return FailStatement(kUnregisterItem.engine);
        }
        if (!rows.MoveFirst()) {
            return Fail(fdb::kBadArgument, folder_db::MissingItemMessage(itemNo, "UnregisterItem"));
        }
        const bool isPage = !rows.IsNull("StackNo");
        // For a single item both columns are NULL, and the two values are not used.
        const std::int32_t stackNo = rows.GetLong("StackNo");
        const std::int32_t pageNo = rows.GetLong("PageNo");
        std::int32_t pages = 0;
        ShownPage shown;
        // The page count and the shown page are read before the deletions, so pages still includes
        // the item being removed. The chain stops at the first failing step.
        bool done = (!isPage || (QueryNumber(folder_db::kPageCount, {stackNo}, pages) &&
                                 ReadShownPage(stackNo, shown))) &&
                    DeleteDependants("ItemNo = ?", itemNo) &&
                    connection_.Execute("DELETE FROM ItemMST WHERE ItemNo = ?", {itemNo});
        // With three pages two remain and the stack lives on. With two, a single page would be
        // left, so the stack is dissolved and that page becomes a single item.
        if (done && isPage && pages > 2) {
            // The gap is closed first because RepointCurrentPage stores final numbers. With pages
            // 1 to 4, page 3 shown and page 2 removed, the shown item moves to 2 and CurPageNo
            // follows it.
            done = ClosePageGap(stackNo, pageNo) && RepointCurrentPage(stackNo, shown);
        } else if (done && isPage) {
            outcome = {.Dissolved = 1, .StackNo = stackNo};
            done = DissolveStack(stackNo);
        }
        return done ? fdb::kOk : FailStatement(kUnregisterItem.engine);
    });
    if (code == fdb::kOk) ReportUnstacking(outcome, result);
    return code;
}

// Keeps the items: the pages become single items and only the stack's row is deleted.
// UnregisterStack deletes the pages as well.
std::int32_t CFolderDB::UnstackAll(std::int32_t stackNo) {
    return Edit("UnstackAll", kUnstackAll, [&] {
        const std::int32_t exists = CheckStackExists(stackNo, "UnstackAll", kUnstackAll);
        if (exists != fdb::kOk) return exists;
        return DissolveStack(stackNo) ? fdb::kOk : FailStatement(kUnstackAll.engine);
    });
}

std::int32_t CFolderDB::UnregisterStack(std::int32_t stackNo) {
    return Edit("UnregisterStack", kUnregisterStack, [&] {
        const std::int32_t exists = CheckStackExists(stackNo, "UnregisterStack", kUnregisterStack);
        if (exists != fdb::kOk) return exists;
        const bool done =
            DeleteDependants("ItemNo IN (SELECT ItemNo FROM ItemMST WHERE StackNo = ?)", stackNo) &&
            connection_.Execute("DELETE FROM ItemMST WHERE StackNo = ?", {stackNo}) &&
            connection_.Execute("DELETE FROM StackMST WHERE StackNo = ?", {stackNo});
        return done ? fdb::kOk : FailStatement(kUnregisterStack.engine);
    });
}

// Takes out the page the stack shows, which is its first page when CurPageNo names none. The
// caller learns from result whether the stack was dissolved along with it.
std::int32_t CFolderDB::Unstack1(std::int32_t stackNo, UnstackResult& result) {
    UnstackResult outcome;
    const std::int32_t code = Edit("Unstack1", kUnstack1, [&] {
        const std::int32_t exists = CheckStackExists(stackNo, "Unstack1", kUnstack1);
        if (exists != fdb::kOk) return exists;
        std::int32_t pages = 0;
        ShownPage shown;
        if (!QueryNumber(folder_db::kPageCount, {stackNo}, pages) ||
            !ReadShownPage(stackNo, shown)) {
            return FailStatement(kUnstack1.engine);
        }
        bool done = false;
        if (pages > 2) {
            // The page leaves the stack before the others move up, or page 3 would run into it at
            // number 2. With five pages and page 2 shown, pages 3 to 5 become 2 to 4 and CurPageNo
            // becomes the smaller of 2 and 4, so the page that followed is shown next.
            done = connection_.Execute(
                       "UPDATE ItemMST SET StackNo = NULL, PageNo = NULL WHERE ItemNo = ?",
                       {shown.itemNo}) &&
                   ClosePageGap(stackNo, shown.pageNo) && RepointCurrentPage(stackNo, shown);
        } else {
            outcome = {.Dissolved = 1, .StackNo = stackNo};
            done = DissolveStack(stackNo);
        }
        return done ? fdb::kOk : FailStatement(kUnstack1.engine);
    });
    if (code == fdb::kOk) ReportUnstacking(outcome, result);
    return code;
}

// Works on a copy so that info stays as it was if anything fails, including a failure in Edit
// after MergeEntries has filled the copy.
std::int32_t CFolderDB::MergeN(StackInfo& info, std::span<const ObjectKey> entries) {
    StackInfo merged = info;
    const std::int32_t code =
        Edit("MergeN", kMergeN, [&] { return MergeEntries(merged, entries); });
    if (code == fdb::kOk) info = merged;
    return code;
}

// Builds the new stack in the order of the entries. Item 7, a stack of three pages and item 9
// become page 1, pages 2 to 4 and page 5, and the merged stack's own row disappears.
std::int32_t CFolderDB::MergeEntries(StackInfo& info, std::span<const ObjectKey> entries) {
    if (entries.size() < 2) {
        return Fail(fdb::kBadArgument, "指定された要素数(" + std::to_string(entries.size()) +
                                           ")が足りません。: MergeN");
    }
    // The entries are all checked before the first change, so the loop below can rely on each
    // number existing and occurring once.
    const std::int32_t checked = CheckMergeEntries(entries);
    if (checked != fdb::kOk) return checked;
    std::int32_t stackNo = 0;
    bool done = QueryNumber(folder_db::kNextStackNo, {}, stackNo) &&
                connection_.Execute(
                    "INSERT INTO StackMST(StackNo, StackTitle, OfficialDate, LastModifiedDate, "
                    "LastAccessedDate, CurPageNo, StackPosX, StackPosY) "
                    "VALUES(?, ?, ?, ?, ?, 1, ?, ?)",
                    {stackNo, kMergePlaceholderTitle, info.OfficialDate, info.LastModifiedDate,
                     info.LastAccessedDate, info.StackPosX, info.StackPosY});
    std::int32_t pages = 0;
    for (const ObjectKey& entry : entries) {
        if (!done) break;
        if (entry.Kind == ObjectKey::kStack) {
            // The stack's pages keep their order behind the pages placed so far.
            std::int32_t lastPage = 0;
            // Read before the UPDATE takes the pages away, since the next entry must start behind
            // the highest number. The shift needs no parking: the pages move into another stack,
            // to numbers above those already placed there.
            done = QueryNumber("SELECT Coalesce(Max(PageNo), 0) FROM ItemMST WHERE StackNo = ?",
                               {entry.Number}, lastPage) &&
                   connection_.Execute(
                       "UPDATE ItemMST SET StackNo = ?, PageNo = PageNo + ? WHERE StackNo = ?",
                       {stackNo, pages, entry.Number}) &&
                   connection_.Execute("DELETE FROM StackMST WHERE StackNo = ?", {entry.Number});
            pages += lastPage;
        } else {
            ++pages;
            done =
                connection_.Execute("UPDATE ItemMST SET StackNo = ?, PageNo = ? WHERE ItemNo = ?",
                                    {stackNo, pages, entry.Number});
        }
    }
    // Must stay behind the loop, when the merged stacks and their titles are gone. A title still
    // held by some other stack breaks the unique key here and fails the merge.
    done = done && connection_.Execute("UPDATE StackMST SET StackTitle = ? WHERE StackNo = ?",
                                       {info.StackTitle, stackNo});
    if (!done) return FailStatement(kMergeN.engine);
    info.StackNo = stackNo;
    info.CurPageNo = 1;
    info.PageCount = pages;
    return fdb::kOk;
}

// Every entry names an existing stack, or an existing single item, once.
std::int32_t CFolderDB::CheckMergeEntries(std::span<const ObjectKey> entries) {
    // Stacks and items are numbered separately, so the kind is part of the entry: stack 4 and item
    // 4 may both be listed, item 4 twice may not.
    std::set<std::pair<bool, std::int32_t>> seen;
    for (const ObjectKey& entry : entries) {
        const bool isStack = entry.Kind == ObjectKey::kStack;
        if (!seen.emplace(isStack, entry.Number).second) {
            return Fail(fdb::kBadArgument, "指定された要素(" + std::to_string(entry.Number) +
                                               ")が重複しています。: MergeN");
        }
        SqlRows rows;
        // Both queries select StackNo for different reasons: for a stack it only proves the row
        // exists, for an item it also tells whether the item is already a page.
        const bool read = isStack
                              ? connection_.Query("SELECT StackNo FROM StackMST WHERE StackNo = ?",
                                                  {entry.Number}, rows)
                              : connection_.Query("SELECT StackNo FROM ItemMST WHERE ItemNo = ?",
                                                  {entry.Number}, rows);
        if (!read) return FailStatement(kMergeN.engine);
        if (!rows.MoveFirst()) {
            return Fail(fdb::kBadArgument,
                        isStack ? folder_db::MissingStackMessage(entry.Number, "MergeN")
                                : folder_db::MissingItemMessage(entry.Number, "MergeN"));
        }
        // A page must be taken out of its stack first; moving it from here would leave a gap in
        // the old stack's numbering.
        if (!isStack && !rows.IsNull("StackNo")) {
            return Fail(fdb::kBadArgument,
                        "指定されたItemがStackに積まれた設定になっています。: MergeN");
        }
    }
    return fdb::kOk;
}

// The value at index i is the new number of page i + 1: with {3, 1, 2} page 1 becomes 3, page 2
// becomes 1 and page 3 becomes 2.
std::int32_t CFolderDB::ReorderAll(std::int32_t stackNo, std::span<const std::int32_t> newPageNos) {
    return Edit("ReorderAll", kReorderAll, [&] {
        std::int32_t pages = 0;
        if (!QueryNumber(folder_db::kPageCount, {stackNo}, pages)) {
            return FailStatement(kReorderAll.engine);
        }
        const auto given = static_cast<std::int32_t>(newPageNos.size());
        if (given != pages) {
            return Fail(fdb::kBadArgument, "指定されたPageCount(" + std::to_string(given) +
                                               ")が間違っています。: ReorderAll");
        }
        // Reached only with an empty list, since the sizes already match. A non-empty list for a
        // stack that does not exist is reported above as a wrong page count.
        if (pages == 0) {
            return Fail(fdb::kBadArgument, folder_db::MissingStackMessage(stackNo, "ReorderAll"));
        }
        // One element more than there are pages, so that page numbers index it directly; element 0
        // is not used.
        std::vector<bool> listed(static_cast<std::size_t>(pages) + 1, false);
        for (std::int32_t page : newPageNos) {
            if (page >= 1 && page <= pages) listed[static_cast<std::size_t>(page)] = true;
        }
        // With as many values as pages, finding each number from 1 to pages proves there are no
        // duplicates and none out of range. For {1, 1, 3} page 2 is missing, and for {1, 2, 9}
        // page 3.
        for (std::int32_t page = 1; page <= pages; ++page) {
            if (!listed[static_cast<std::size_t>(page)]) {
                return Fail(fdb::kBadArgument, "指定された配列にPage(" + std::to_string(page) +
                                                   ")が見つかりません。: ReorderAll");
            }
        }
        // Every page is parked under the negative of its new number, then
        // all are turned positive: no two pages ever share a number.
        ShownPage shown;
        // Read before the numbers change, because CurPageNo is to follow the item, not the number.
        bool done = ReadShownPage(stackNo, shown);
        for (std::int32_t page = 1; done && page <= pages; ++page) {
            // For {3, 1, 2} the pages go to -3, -1 and -2. Later rounds look for positive numbers,
            // so they do not pick up a page that has already been moved.
            done = connection_.Execute(
                "UPDATE ItemMST SET PageNo = ? WHERE StackNo = ? AND PageNo = ?",
                {-newPageNos[static_cast<std::size_t>(page - 1)], stackNo, page});
        }
        // The pages must be positive again before CurPageNo is derived from them. If page 1 was
        // shown in that example, CurPageNo becomes 3.
        done = done && connection_.Execute(kUnparkPages, {stackNo}) &&
               RepointCurrentPage(stackNo, shown);
        return done ? fdb::kOk : FailStatement(kReorderAll.engine);
    });
}

// A missing stack gives kWrongState here, whereas MergeN and ReorderAll answer it with
// kBadArgument.
std::int32_t CFolderDB::CheckStackExists(std::int32_t stackNo, std::string_view operation,
                                         const OperationTexts& texts) {
    std::int32_t exists = 0;
    if (!QueryNumber(kStackExists, {stackNo}, exists)) return FailStatement(texts.engine);
    if (exists != 0) return fdb::kOk;
    return Fail(fdb::kWrongState, folder_db::MissingStackMessage(stackNo, operation));
}

// The condition is pasted into the SQL text, so it must be fixed text from the code with one
// placeholder; the number is bound. It is applied to each dependent table, which therefore needs
// an ItemNo column. Deleting the item's own row is left to the caller.
bool CFolderDB::DeleteDependants(std::string_view condition, std::int32_t number) {
    for (const folder_db::DependantTable& dependant : folder_db::kDependantTables) {
        const std::string sql =
            "DELETE FROM " + std::string(dependant.table) + " WHERE " + std::string(condition);
        if (!connection_.Execute(sql, {number})) return false;
    }
    return true;
}

// The removed page must have left the stack already. With page 2 of 4 gone, pages 3 and 4 are
// parked as -2 and -3 and then become 2 and 3. If the last page was removed, nothing matches and
// this still succeeds.
bool CFolderDB::ClosePageGap(std::int32_t stackNo, std::int32_t removedPage) {
    return connection_.Execute(
               "UPDATE ItemMST SET PageNo = -(PageNo - 1) WHERE StackNo = ? AND PageNo > ?",
               {stackNo, removedPage}) &&
           connection_.Execute(kUnparkPages, {stackNo});
}

// Frees the pages before deleting the stack's row, so no item is left pointing to a stack that is
// gone. It also serves a stack from which UnregisterItem has just deleted a page.
bool CFolderDB::DissolveStack(std::int32_t stackNo) {
    return connection_.Execute("UPDATE ItemMST SET StackNo = NULL, PageNo = NULL WHERE StackNo = ?",
                               {stackNo}) &&
           connection_.Execute("DELETE FROM StackMST WHERE StackNo = ?", {stackNo});
}

// Call it before changing the stack, and keep the result for RepointCurrentPage. A stack without
// pages gives a default ShownPage and still true; false means the query failed.
bool CFolderDB::ReadShownPage(std::int32_t stackNo, ShownPage& shown) {
    SqlRows rows;
    if (!connection_.Query(kShownPage, {stackNo}, rows)) return false;
    shown =
        rows.MoveFirst() ? ShownPage{rows.GetLong("PageNo"), rows.GetLong("ItemNo")} : ShownPage{};
    return true;
}

// Call it after renumbering. If the shown item is still in the stack, CurPageNo becomes its
// present number. Otherwise it becomes the old number, capped at the pages left: removing shown
// page 4 of 4 gives 3.
bool CFolderDB::RepointCurrentPage(std::int32_t stackNo, const ShownPage& shown) {
    return connection_.Execute(kRepointCurrentPage, {stackNo, shown.itemNo, shown.pageNo});
}
