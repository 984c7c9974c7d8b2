// One folder's database "info.mdb" while it is open: creating, checking,
// opening, closing, backing up, restoring and compacting it, reading its
// documents, the enumerations the panes are built from, registering and
// removing documents, editing stacks, updating rows and sorting, the words,
// thumbnails and annotations of items, and copying documents to another
// folder's database. Every
// operation returns a result code (store/result_codes.h) and records its
// failures in the database's last-error record. Owned by whoever opened the
// folder: the document for the current folder, or a caller for a second,
// local folder. A folder database is held exclusively while it is open.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ole_date.h"
#include "store/engine_error.h"
#include "store/folder_db_error.h"
#include "store/records.h"
#include "store/sql_connection.h"
#include "store/sql_rows.h"
#include "store/title_rule.h"

namespace folder_db {
struct OperationTexts;
struct ShownPage;
struct UpdateTexts;
}  // namespace folder_db

class CFolderDB {
public:
    CFolderDB() = default;
    // Closes the database when it is open.
    ~CFolderDB();
    CFolderDB(const CFolderDB&) = delete;
    CFolderDB& operator=(const CFolderDB&) = delete;

    // A copy of the last-error record.
    FolderDbError GetLastError() const { return lastError_; }

    // Applies the title rule to a title taken from a caller: 0, or 10 with
    // the rule's message naming `operation`.
    [[nodiscard]] std::int32_t CheckTitle(std::string_view title, TitleKind kind,
                                          std::string_view operation);

    // Tells whether the folder holds a readable folder database (`found` 1
    // and its `version`), upgrading one of the first format; the object stays
    // closed. A folder, or an empty file, in the database's place is no
    // database (`found` 0). A database of the Windows program is reported as found with
    // version 0 and left untouched. 0, 10, 30, 100, 120.
    [[nodiscard]] std::int32_t DoesFolderExist(std::string_view folder, std::int32_t& found,
                                               std::int32_t& version);

    // Checks the folder's database as `DoesFolderExist` does, with the same
    // codes and messages, and keeps it open for writing when the check finds
    // a usable one of this system (`found` 1, any `version`); otherwise the
    // object stays closed.
    [[nodiscard]] std::int32_t OpenCheckedFolder(std::string_view folder, std::int32_t& found,
                                                 std::int32_t& version);

    // Puts a copy of the template folder's database into the new folder. A
    // backup "info.bk" there, and a file in the database's place that is not
    // a folder database, are moved aside first, so that neither is written
    // over; a database held open is left alone (120). 0, 10, 120, 140, or a
    // code of `DoesFolderExist`.
    [[nodiscard]] std::int32_t InitFolder(std::string_view templateFolder,
                                          std::string_view newFolder);

    // Opens the folder's database exclusively, read-only when `readOnly` is
    // not 0. 0, 10, 30, 100, 120.
    [[nodiscard]] std::int32_t OpenFolder(std::string_view folder, std::int32_t readOnly);

    // Closes every open enumeration and the database. 0, 40.
    [[nodiscard]] std::int32_t CloseFolder();

    // Copies the folder's backup "info.bk" over its database (nothing to do
    // without a backup); a file that is not a folder database is moved aside
    // first. 0, 10, 60 when the copy failed, 120 when the database is held
    // open.
    [[nodiscard]] std::int32_t RestoreFolderBackup(std::string_view folder);

    // Repairs rows that point at nothing (words, annotations and thumbnails
    // of missing items are deleted; pages of a missing stack become single
    // items), renumbers the folder's items and stacks densely, keeps the
    // result as the backup "info.bk" and rewrites "info.mdb" compactly. A
    // database with nothing to repair or renumber and no free pages is left
    // as it is, with a copy of it as the backup. Called on a closed object,
    // which it leaves closed. 0, 60, 100, 120, or a code of `OpenFolder` or
    // `CloseFolder`.
    [[nodiscard]] std::int32_t CompactFolder(std::string_view folder);
    // Compacts the open folder's database as `CompactFolder` does and leaves
    // it open: as it was when only its backup was refreshed, else the
    // rewritten file. Closed after a failure. The codes of `CompactFolder`.
    [[nodiscard]] std::int32_t CompactOpenFolder();

    bool IsOpen() const { return connection_.IsOpen(); }
    // The open folder without a trailing "/"; empty while closed.
    const std::string& GetFolderPath() const { return folderPath_; }
    // False while closed or when the database was opened read-only.
    bool CanUpdate() const { return IsOpen() && !connection_.IsReadOnly(); }

    // Enumerations. A First opens its own query (closing the enumeration
    // when it was open) and stands at the first row; a First on an empty
    // result gives 120 and leaves the enumeration closed, so callers count
    // first. A Next copies the current row and moves on; after the last row
    // it answers 0 with the record's number 0 and `end` 1. A Post closes the
    // enumeration. While the stack enumeration or the item enumeration is
    // open, registration and stack editing answer 20.

    // The stacks, by StackNo. 0, 40, 100, 120.
    [[nodiscard]] std::int32_t GetFirstStack();
    // 0; 40 without the enumeration; a stack without pages gives 60 (the
    // enumeration moves past it); 100, 120.
    [[nodiscard]] std::int32_t GetNextStack(StackInfo& info, std::int32_t& end);
    // 0, 20 without the enumeration.
    [[nodiscard]] std::int32_t PostStack();

    // The item enumeration: the single items (`GetFirstSingleItem`), every
    // item with the pages (`GetFirstItem`) or one stack's pages in page order
    // (`GetFirstPage`); all three are read with `GetSingleItemNextInfo` and
    // closed with `PostSingleItem`. 0, 40, 100, 120.
    [[nodiscard]] std::int32_t GetFirstSingleItem();
    [[nodiscard]] std::int32_t GetFirstItem();
    [[nodiscard]] std::int32_t GetFirstPage(std::int32_t stackNo);
    // 0, 20 without the enumeration, 100.
    [[nodiscard]] std::int32_t GetSingleItemNextInfo(ItemInfo& info, std::int32_t& end);
    // 0, 20 without the enumeration.
    [[nodiscard]] std::int32_t PostSingleItem();

    // Counts of single items, of stacks, and of all items with the pages.
    // 0, 40, 100, 120.
    [[nodiscard]] std::int32_t GetSingleItemCount(std::int32_t& count);
    [[nodiscard]] std::int32_t GetStackCount(std::int32_t& count);
    [[nodiscard]] std::int32_t GetTotalItemCount(std::int32_t& count);

    // The stack whose title equals `title` byte for byte: `found` 1 and its
    // number, or `found` 0 with `stackNo` left as it was. 0, 10 for a title
    // that breaks the title rule, 40, 100, 120.
    [[nodiscard]] std::int32_t FindStack(std::string_view title, std::int32_t& found,
                                         std::int32_t& stackNo);
    // The item (or page) named title, ".", extension, ASCII case ignored:
    // `found` 1 and its number, or `found` 0 and `itemNo` 0. 0, 10, 40,
    // 100, 120.
    [[nodiscard]] std::int32_t FindItem(std::string_view title, std::string_view extension,
                                        std::int32_t& found, std::int32_t& itemNo);

    // One stack with its page count. 0; 10 no such stack; 60 when its
    // CurPageNo names no page (the record is filled) or it has no pages;
    // 40, 100, 120.
    [[nodiscard]] std::int32_t GetStackInfo(std::int32_t stackNo, StackInfo& info);
    // Page `pageNo` of a stack. 0, 10 no such page, 40, 100, 120.
    [[nodiscard]] std::int32_t Stack2Item(std::int32_t stackNo, std::int32_t pageNo,
                                          ItemInfo& info);
    // 0, 10 no such item, 40, 100, 120.
    [[nodiscard]] std::int32_t GetItemInfo(std::int32_t itemNo, ItemInfo& info);

    // The pane enumerations, independent of the ones above and of the busy
    // rule. Stacks by StackNo, each with the page it shows, its page count
    // and the widest and the tallest thumbnail of its pages ((0, 0) when no
    // page has one). A stack whose CurPageNo names none of its pages shows
    // its first page: its Next fills the records so, moves on and answers
    // 60, so the damage is reported once and the stack stays in the list.
    // First: 0, 40, 100, 120. Next: 0, 40 without the enumeration, 60, 100.
    // Post: 0, 20 without the enumeration.
    [[nodiscard]] std::int32_t GetStackFirstInfoEx();
    [[nodiscard]] std::int32_t GetStackNextInfoEx(StackInfo& stack, ItemInfo& page,
                                                  std::int32_t& sizeX, std::int32_t& sizeY,
                                                  std::int32_t& end);
    [[nodiscard]] std::int32_t GetStackPostInfoEx();
    // The single items with their thumbnails' size and time stamp ((0, 0)
    // and the time stamp left as it was when there is none). First: 0, 40,
    // 100, 120. Next: 0, 20 without the enumeration, 100. Post: 0, 20.
    [[nodiscard]] std::int32_t GetSingleItemFirstInfoEx();
    [[nodiscard]] std::int32_t GetSingleItemNextInfoEx(ItemInfo& info, std::int32_t& sizeX,
                                                       std::int32_t& sizeY,
                                                       platform::OleDate& thumbDate,
                                                       std::int32_t& end);
    [[nodiscard]] std::int32_t GetSingleItemPostInfoEx();

    // Copies the current row of a snapshot of ItemMST columns (the names of
    // recordset::kItemList) into `info`: the title is the stored name
    // before its last point, and a row without a StackNo is a single item.
    static void ItemListCPItemInfo(const SqlRows& rows, ItemInfo& info);
    // Copies the current row of a snapshot of StackMST columns (the names of
    // recordset::kStackList) into `info` and counts the stack's pages. 0, 60
    // for a stack without pages, 100, 120.
    [[nodiscard]] std::int32_t StackListCPStackInfo(const SqlRows& rows, StackInfo& info);

    // Registration and stack editing: rows only, the document files are the
    // callers'. Each checks open (40), writable (50) and idle (20), then its
    // arguments, and changes everything or nothing.

    // Adds a single item named Title, ".", ItemExt; writes back its new
    // number (the largest in use plus 1) and clears InStack, StackNo and
    // PageNo. 0; -20 without a message when the name is taken, ASCII case
    // ignored, also by a page; 10 for InStack 1 or a bad title; 20, 40, 50,
    // 100, 120.
    [[nodiscard]] std::int32_t RegisterItem(ItemInfo& info);
    // Removes an item or a page with its words, annotations and thumbnail.
    // A page's stack closes the gap and CurPageNo keeps naming the page the
    // stack showed, else the page now at its number, else the last page; a
    // stack left with one page is dissolved (`result`). 0, 10 no such item,
    // 20, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t UnregisterItem(std::int32_t itemNo, UnstackResult& result);
    // Makes every page a single item and removes the stack. 0, 20 no such
    // stack or busy, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t UnstackAll(std::int32_t stackNo);
    // Removes a stack with its pages and their dependent rows. 0, 20, 40,
    // 50, 100, 120.
    [[nodiscard]] std::int32_t UnregisterStack(std::int32_t stackNo);
    // Takes the page the stack shows (its current page, or its first page
    // when CurPageNo names none) out as a single item; the pages behind it
    // move up and CurPageNo names the page now at its number, or the last
    // page. A stack left with one page is dissolved. 0, 20, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t Unstack1(std::int32_t stackNo, UnstackResult& result);
    // Makes one new stack of the listed stacks and single items in list
    // order, titled `info.StackTitle`, with its dates and position; writes
    // back StackNo, CurPageNo 1 and PageCount. 0; 10 for fewer than two
    // entries, a missing stack or item, a page of a stack given as an item,
    // or an entry listed twice; 20, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t MergeN(StackInfo& info, std::span<const ObjectKey> entries);
    // Page k of the stack becomes page `newPageNos[k-1]`; CurPageNo follows
    // the page the stack showed. 0; 10 when the list is not a permutation of
    // the stack's pages; 20, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t ReorderAll(std::int32_t stackNo,
                                          std::span<const std::int32_t> newPageNos);

    // Updates of the columns a field mask names (store/records.h), without
    // the busy rule. Texts are checked before anything is written. A row
    // that does not exist gives 10; a CurPageNo must name a page of the
    // stack. The array forms change all records or none. 0, 10, 40, 50,
    // 100, 120 (also for a mask that names no column of the record).
    [[nodiscard]] std::int32_t SetItemInfo(const ItemInfo& info, std::int32_t mask);
    [[nodiscard]] std::int32_t SetItemInfoArray(std::span<const ItemInfo> infos, std::int32_t mask);
    [[nodiscard]] std::int32_t SetStackInfo(const StackInfo& info, std::int32_t mask);
    [[nodiscard]] std::int32_t SetStackInfoArray(std::span<const StackInfo> infos,
                                                 std::int32_t mask);

    // The stacks and single items in the order of a sort mask
    // (store/records.h), ties by ItemNo with stacks first, then by StackNo.
    // SortFirst: 0 (also for an empty folder), 10 without a key, 40, 50,
    // 100, 120. SortNext: 0, 40 without SortFirst. SortPost: 0, 40.
    [[nodiscard]] std::int32_t SortFirst(std::int32_t mask);
    [[nodiscard]] std::int32_t SortNext(ObjectKey& key, std::int32_t& end);
    [[nodiscard]] std::int32_t SortPost();

    // An item's words: its creator, keyword and comment (attribute::k...).
    // They are stored with every apostrophe as the byte 1 and every vertical
    // bar as the byte 2 (store/stored_text.h) and read back as the
    // characters; an empty word is no row.
    // Replaces the item's word of the kind. 0; 10 for an item that does not
    // exist or an unknown kind; 20, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t SetAttribute(std::int32_t itemNo, std::string_view text,
                                            std::string_view kind);
    // The item's word of the kind, empty when it has none. 0; 10 for an
    // unknown kind; 40, 100, 120.
    [[nodiscard]] std::int32_t GetAttribute(std::int32_t itemNo, std::string& text,
                                            std::string_view kind);
    // `SetAttribute` for one kind, refusing a text longer than the kind's
    // limit in bytes (50, 128, 255) with 10.
    [[nodiscard]] std::int32_t SetCreator(std::int32_t itemNo, std::string_view text);
    [[nodiscard]] std::int32_t SetKeyword(std::int32_t itemNo, std::string_view text);
    [[nodiscard]] std::int32_t SetComment(std::int32_t itemNo, std::string_view text);

    // Copies between folders: rows only, the callers copy, move and name the
    // files. `DupTo` copies a stack (`kind` not 0) with its pages, or an item
    // (as a single item), with their words, annotations and thumbnails into
    // another open folder database under new numbers and hands out the
    // copy's key; titles stay, so the caller settles clashes first (a clash
    // gives 120 and leaves the destination as it was). This database is only
    // read. 0; 10 no such stack or item; 20 for this same object, a closed
    // destination or one with an open enumeration; 40; 50 for a read-only
    // destination; 100, 120.
    [[nodiscard]] std::int32_t DupTo(std::int32_t kind, std::int32_t number, CFolderDB& destination,
                                     ObjectKey& key);
    // `DupTo`, then the document's removal from this database (a page leaves
    // its stack, which may be dissolved). A failure of either is passed on
    // with ":MoveTo" appended; when the removal fails, the copy stays in the
    // destination and `key` names it. 0, 20, 40, 50, 100, or a code of the
    // copy or the removal.
    [[nodiscard]] std::int32_t MoveTo(std::int32_t kind, std::int32_t number,
                                      CFolderDB& destination, ObjectKey& key);
    // Copies an item within this database as the single item named `title`,
    // ".", `extension`, with its words, annotations and thumbnail. The name
    // is not checked: a taken one gives 120. 0; 10 no such item; 20, 40, 50,
    // 100, 120.
    [[nodiscard]] std::int32_t DupToThisItem(std::int32_t itemNo, std::string_view title,
                                             std::string_view extension, std::int32_t& newItemNo);

    // Thumbnails, one per item, none refused while an enumeration is open.
    // The item's thumbnail: `found` 1 with the row, or `found` 0 with
    // ItemNo set, the sizes 0 and the rest left as it was. 0, 40, 100, 120.
    [[nodiscard]] std::int32_t GetThumbInfo(std::int32_t itemNo, ThumbInfo& info,
                                            std::int32_t& found);
    // Stores or replaces the thumbnail of `info.ItemNo`. 0; 10 for an item
    // that does not exist; 40; 100; 120 (also on a read-only database).
    [[nodiscard]] std::int32_t SetThumbInfo(const ThumbInfo& info);
    // Deletes the item's thumbnail (0 also when it had none). 0, 40, 100, 120.
    [[nodiscard]] std::int32_t UnregisterThumb(std::int32_t itemNo);
    // The size and time stamp of the item's thumbnail (`found` 1), or
    // `found` 0 with the outputs left as they were. 0, 40, 100, 120.
    [[nodiscard]] std::int32_t GetThumbSizeDate(std::int32_t itemNo, std::int32_t& sizeX,
                                                std::int32_t& sizeY, platform::OleDate& date,
                                                std::int32_t& found);
    // The stack's current page, or the item, with its thumbnail
    // (`hasThumb` 1), or without one (`hasThumb` 0, `thumb` left as it was).
    // 0; 20 when the stack or its current page, or the item, does not exist;
    // 40, 100, 120.
    [[nodiscard]] std::int32_t GetThumbInfoFromStackNo(std::int32_t stackNo, ItemInfo& page,
                                                       ThumbInfo& thumb, std::int32_t& hasThumb);
    [[nodiscard]] std::int32_t GetThumbInfoFromItemNo(std::int32_t itemNo, ItemInfo& item,
                                                      ThumbInfo& thumb, std::int32_t& hasThumb);

    // Annotations of a page, kept in the order they were added (their stacking
    // order). FontName and BoxString are stored like words; a text longer
    // than 255 bytes stored is refused by the engine (120). Reading works on
    // a read-only database; nothing here is refused while an enumeration of
    // documents is open.
    // Replaces all annotations of the item by `boxes` (their ItemNo is not
    // read), in one transaction: on any failure the old ones stay. 0; 10 for
    // an item that does not exist; 40, 50, 100, 120.
    [[nodiscard]] std::int32_t SaveAnnBoxes(std::int32_t itemNo, std::span<const AnnBoxInfo> boxes);
    // Deletes every annotation of the item. 0, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t AddAnnBox(std::int32_t itemNo);
    // Adds one annotation to `box.ItemNo`. 0, 40, 50, 100, 120.
    [[nodiscard]] std::int32_t AddAnnBoxAdd(const AnnBoxInfo& box);
    // `has` 1 when the item has an annotation. 0, 40, 100, 120.
    [[nodiscard]] std::int32_t HasAnnBox(std::int32_t itemNo, std::int32_t& has);
    // The annotation enumeration: First opens it over the item's annotations
    // (none is no failure); Next copies the next one, or sets ItemNo 0 after
    // the last; Post closes it. First: 0, 20 when it is open, 40, 100, 120.
    // Next: 0, 20 without First, 100. Post: 0, 20 without First.
    [[nodiscard]] std::int32_t GetAnnBoxFirst(std::int32_t itemNo);
    [[nodiscard]] std::int32_t GetAnnBoxNext(AnnBoxInfo& box);
    [[nodiscard]] std::int32_t GetAnnBoxPost();

private:
    // Holds one transaction over several operations on the connection.
    friend class FolderTransaction;

    using OperationTexts = folder_db::OperationTexts;
    using ShownPage = folder_db::ShownPage;
    using UpdateTexts = folder_db::UpdateTexts;

    // Failures and the guards every operation runs in.
    // Records a failure that carries a message and returns its code.
    std::int32_t Fail(std::int32_t code, std::string message);
    // Records an engine failure (120) with the engine's error.
    std::int32_t FailEngine(const EngineError& error, std::string message);
    // Records the engine failure of the latest statement (120).
    std::int32_t FailStatement(std::string_view message);
    // Passes on the failure of a called operation, naming the caller.
    std::int32_t PassUp(std::int32_t code, std::string_view caller);
    // Runs `body`, turning an exhausted memory into 100 with `memoryMessage`.
    template <typename Body>
    [[nodiscard]] std::int32_t Guarded(std::string_view memoryMessage, Body&& body);
    // Runs `body` on an open database (else 40 with `texts.notOpen`).
    template <typename Body>
    [[nodiscard]] std::int32_t Reading(const OperationTexts& texts, Body&& body);
    // The checks of a change: open (40) and writable (50).
    [[nodiscard]] std::int32_t CheckWritable(std::string_view operation,
                                             std::string_view separator = ": ");
    // The checks of registration and stack editing: 40, 50, 20.
    [[nodiscard]] std::int32_t CheckEditable(std::string_view operation,
                                             std::string_view separator = ": ");
    // Runs `body` inside one transaction of `connection`, committed when it
    // answers 0 and rolled back otherwise.
    template <typename Body>
    [[nodiscard]] std::int32_t InTransaction(SqlConnection& connection,
                                             std::string_view engineMessage, Body&& body);
    // Runs `body` after the editing checks inside one transaction.
    template <typename Body>
    [[nodiscard]] std::int32_t Edit(std::string_view operation, const OperationTexts& texts,
                                    Body&& body);

    // Lifecycle.
    [[nodiscard]] std::int32_t CheckExistingDatabase(const std::string& file, std::int32_t& found,
                                                     std::int32_t& version);
    // Puts a copy of `source` in place of `target`, after moving the file
    // `asideFirst` (when named and present) aside; a failure gives
    // `copyFailure` with its message, and `asideFirst` is put back.
    [[nodiscard]] std::int32_t ReplaceDatabase(const std::string& source, const std::string& target,
                                               std::string_view operation, std::int32_t copyFailure,
                                               std::string copyFailureMessage,
                                               const std::string& asideFirst = {});
    // Reads whether compaction would change nothing; false when it cannot.
    bool IsCompact(bool& compact);
    // Compacts the open database; `rewritten` tells whether its files were
    // rewritten, so that the connection holds the backup now.
    [[nodiscard]] std::int32_t CompactOpenDatabase(bool& rewritten);
    [[nodiscard]] std::int32_t RenumberRows();
    [[nodiscard]] std::int32_t RefreshBackup();
    [[nodiscard]] std::int32_t RewriteFiles();
    bool ExportTo(const std::string& path);
    void CloseQuietly();
    void PostEnumerations();

    // Reading.
    // True while the stack or the item enumeration is open.
    bool IsEnumerating() const { return stackList_.has_value() || itemList_.has_value(); }
    // Opens `enumeration` with the rows of a query; an empty result leaves it
    // closed and gives 120 (no current record).
    [[nodiscard]] std::int32_t OpenEnumeration(std::optional<SqlRows>& enumeration,
                                               std::string_view sql, const SqlParams& params,
                                               std::string_view engineMessage);
    // Closes `enumeration`; `notOpen` with its message when it is not open.
    [[nodiscard]] std::int32_t CloseEnumeration(std::optional<SqlRows>& enumeration,
                                                std::int32_t notOpen, std::string_view message);
    [[nodiscard]] std::int32_t FirstItems(std::string_view sql, const SqlParams& params);
    [[nodiscard]] std::int32_t ReadRow(const OperationTexts& texts, std::string_view sql,
                                       const SqlParams& params, std::string missingMessage,
                                       SqlRows& rows);
    [[nodiscard]] std::int32_t Count(std::string_view sql, const SqlParams& params,
                                     std::int32_t& count, const OperationTexts& texts);
    // The answer of a query for one number (folder_db::kNextItemNo, ...).
    bool QueryNumber(std::string_view sql, const SqlParams& params, std::int32_t& number);

    // Stack editing.
    // 0 when the stack exists, 20 naming `operation` when it does not; 120.
    [[nodiscard]] std::int32_t CheckStackExists(std::int32_t stackNo, std::string_view operation,
                                                const OperationTexts& texts);
    // Deletes the words, annotations and thumbnails of the items that
    // `condition` (with one parameter, `number`) selects.
    bool DeleteDependants(std::string_view condition, std::int32_t number);
    // Moves the pages behind `removedPage` one place up, the page itself
    // having left the stack already.
    bool ClosePageGap(std::int32_t stackNo, std::int32_t removedPage);
    // Makes the stack's pages single items and removes the stack.
    bool DissolveStack(std::int32_t stackNo);
    // Reads the page the stack shows before its pages change.
    bool ReadShownPage(std::int32_t stackNo, ShownPage& shown);
    // After pages left the stack or moved, in the same transaction: CurPageNo
    // names `shown` where it is still in the stack, else the page now at its
    // old number, else the last page. A dissolved stack has no row to change.
    bool RepointCurrentPage(std::int32_t stackNo, const ShownPage& shown);
    [[nodiscard]] std::int32_t CheckMergeEntries(std::span<const ObjectKey> entries);
    [[nodiscard]] std::int32_t MergeEntries(StackInfo& info, std::span<const ObjectKey> entries);

    // Words.
    // A setter of one kind: 10 for a text longer than `maxBytes`, else
    // `SetAttribute`.
    [[nodiscard]] std::int32_t SetWord(std::string_view kind, std::size_t maxBytes,
                                       std::int32_t itemNo, std::string_view text);

    // Copies.
    // DupTo's checks of the two databases: 0, 20, 40, 50.
    [[nodiscard]] std::int32_t CheckCopyDestination(const CFolderDB& destination);

    // Thumbnails.
    // Reads the one row of a query joining an item with its thumbnail.
    [[nodiscard]] std::int32_t ReadItemWithThumb(const OperationTexts& texts, std::string_view sql,
                                                 std::int32_t number, std::string missingMessage,
                                                 ItemInfo& item, ThumbInfo& thumb,
                                                 std::int32_t& hasThumb);

    // Updates.
    template <typename Record>
    [[nodiscard]] std::int32_t UpdateRecords(std::span<const Record> records, std::int32_t mask,
                                             const UpdateTexts& texts);
    // The checks of one record's values before its row is updated: 0 or 10.
    [[nodiscard]] std::int32_t CheckRecord(const ItemInfo& info, std::int32_t mask,
                                           const UpdateTexts& texts);
    [[nodiscard]] std::int32_t CheckRecord(const StackInfo& info, std::int32_t mask,
                                           const UpdateTexts& texts);

    SqlConnection connection_;
    std::string folderPath_;
    FolderDbError lastError_;
    // The enumerations, each a snapshot while it is open.
    std::optional<SqlRows> itemList_;
    std::optional<SqlRows> stackList_;
    std::optional<SqlRows> sortList_;
    std::optional<SqlRows> annBoxList_;  // a page's annotations
    std::optional<SqlRows> stackExList_;
    std::optional<SqlRows> itemExList_;
};
