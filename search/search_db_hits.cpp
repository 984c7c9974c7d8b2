// The enumeration of the stored hits: folder by folder, the folder's database
// attached read-only while its hits are handed out, stacks first (each with
// the page it shows), then single items.
#include <utility>

#include "search/search_db.h"
#include "store/folder_recordsets.h"

namespace search {
namespace {

// Reported by NextHit when there is no enumeration to continue: before GetFirstHit has succeeded,
// and again after PostHit or the start of a new run has dropped it.
constexpr char kNoEnumeration[] = "検索結果の列挙が始まっていません。";

// The hit stacks of a folder, each joined with the page it shows, its page
// count and the largest thumbnail of its pages.
constexpr char kStackHits[] =
    "SELECT s.StackNo AS StackNo, s.StackTitle AS StackTitle, "
    "s.OfficialDate AS StackOfficialDate, s.LastModifiedDate AS StackLastModifiedDate, "
    "s.LastAccessedDate AS StackLastAccessedDate, s.CurPageNo AS CurPageNo, "
    "s.StackPosX AS StackPosX, s.StackPosY AS StackPosY, i.ItemNo AS ItemNo, "
    "i.ItemTitle AS ItemTitle, i.ItemExt AS ItemExt, i.ImageLevel AS ImageLevel, "
    "i.OLELevel AS OLELevel, i.FullTextLevel AS FullTextLevel, i.TextExt AS TextExt, "
    "i.OfficialDate AS OfficialDate, i.LastModifiedDate AS LastModifiedDate, "
    "i.LastAccessedDate AS LastAccessedDate, i.PageNo AS PageNo, "
    "i.SingleItemPosX AS SingleItemPosX, i.SingleItemPosY AS SingleItemPosY, "
    "(SELECT Count(*) FROM fdb.ItemMST p WHERE p.StackNo = s.StackNo) AS PageCount, "
    "(SELECT Max(t.ThumbSizeX) FROM fdb.ItemMST p JOIN fdb.ThumbMST t ON t.ItemNo = p.ItemNo "
    "WHERE p.StackNo = s.StackNo) AS X, "
    "(SELECT Max(t.ThumbSizeY) FROM fdb.ItemMST p JOIN fdb.ThumbMST t ON t.ItemNo = p.ItemNo "
    "WHERE p.StackNo = s.StackNo) AS Y "
    "FROM fdb.StackMST s JOIN fdb.ItemMST i ON i.StackNo = s.StackNo AND i.PageNo = s.CurPageNo "
    "WHERE s.StackNo IN (SELECT StackNo FROM fdb.ItemMST WHERE StackNo IS NOT NULL AND ItemNo IN "
    "(SELECT ItemNo FROM main.HitItem WHERE FolderNo = ?)) ORDER BY s.StackNo";

}  // namespace

// Only the list of folders is read here; no folder is attached until NextHit asks for its first
// hit. ReleaseFolder has already dropped an earlier enumeration, and the new one is stored after
// its query succeeds, so a failure here leaves none and NextHit then refuses.
bool CSearchDB::GetFirstHit() {
    if (!RequireOpen()) return false;
    ReleaseFolder();
    auto enumeration = std::make_unique<Enumeration>();
    if (!connection_.Query("SELECT FolderNo, FolderPath FROM FolderMST ORDER BY FolderNo", {},
                           enumeration->folders))
        return FailEngine();
    enumeration->folders.MoveFirst();
    enumeration_ = std::move(enumeration);
    return true;
}

bool CSearchDB::GetNextHit(HitRecord& hit, std::int32_t& end) {
    return Guarded([&] { return NextHit(hit, end); });
}

// Resumes where the last call stopped, by the folder row and the phase: 0 is no folder opened, 1
// is handing out stacks, 2 is handing out single items. A hit gives true with end 0, exhaustion
// gives true with end 1, and a failure gives false with end 1, so callers must test the result
// before end. Calls after exhaustion give end 1 again.
bool CSearchDB::NextHit(HitRecord& hit, std::int32_t& end) {
    end = 1;
    if (!enumeration_) return FailRun(kNoEnumeration);
    Enumeration& enumeration = *enumeration_;
    while (!enumeration.folders.IsEOF()) {
        if (enumeration.phase == 0) {
            bool failed = false;
            if (!OpenHitFolder(failed)) {
                // A folder that was merely unreadable is passed over with the phase still 0, so
                // the loop tries to open the next one; only a real failure stops the enumeration.
                if (failed) return false;
                enumeration.folders.MoveNext();
                continue;
            }
            enumeration.phase = 1;
        }
        if (enumeration.phase == 1) {
            if (!enumeration.stacks.IsEOF()) {
                const bool read = NextStackHit(hit);
                end = read ? 0 : 1;
                return read;
            }
            enumeration.phase = 2;
        }
        if (!enumeration.items.IsEOF()) {
            const bool read = NextItemHit(hit);
            end = read ? 0 : 1;
            return read;
        }
        // Both recordsets are used up. Closing sets the phase back to 0, which makes the next turn
        // open the following folder. The last folder is therefore detached by the call that
        // reports the end; a caller stopping earlier leaves it attached until PostHit.
        if (!CloseHitFolder()) return false;
        enumeration.folders.MoveNext();
    }
    return true;
}

bool CSearchDB::PostHit() {
    // Having nothing to end counts as success, since ReleaseFolder calls this whether or not an
    // enumeration is running.
    if (!enumeration_) return true;
    // Must come before the reset, because CloseHitFolder works on enumeration_. If the detach
    // fails the enumeration still goes, while folderAttached_ stays set and the next AttachFolder
    // tries the detach again.
    const bool closed = CloseHitFolder();
    enumeration_.reset();
    return closed;
}

// A folder whose database cannot be read gives no hits.
bool CSearchDB::OpenHitFolder(bool& failed) {
    Enumeration& enumeration = *enumeration_;
    const std::int32_t folderNo = enumeration.folders.GetLong("FolderNo");
    // With false for recordBusy, a folder that is locked now is passed over without being added to
    // skipped_, which keeps the list of the search run itself.
    if (!AttachFolder(enumeration.folders.GetText("FolderPath"), false, failed)) return false;
    // The two queries split the hits by StackNo: pages of a stack are represented by their stack's
    // row, and the second query takes items with no stack, so no page is handed out a second time
    // as a single item.
    const bool read =
        connection_.Query(kStackHits, {folderNo}, enumeration.stacks) &&
        connection_.Query("SELECT " + std::string(recordset::kItemList) +
                              " FROM fdb.ItemMST WHERE StackNo IS NULL AND ItemNo IN (SELECT "
                              "ItemNo FROM main.HitItem WHERE FolderNo = ?) ORDER BY ItemNo",
                          {folderNo}, enumeration.items);
    // A failed query is treated like an unreadable folder and its engine error is not reported;
    // failed is set only if the folder then cannot be detached.
    if (!read) {
        failed = !CloseHitFolder();
        return false;
    }
    enumeration.stacks.MoveFirst();
    enumeration.items.MoveFirst();
    return true;
}

// Needs a live enumeration_. The phase and rows are cleared before the detach, so no rows of this
// folder remain even if it fails. With no folder attached it succeeds, which lets PostHit call it
// between folders.
bool CSearchDB::CloseHitFolder() {
    Enumeration& enumeration = *enumeration_;
    enumeration.phase = 0;
    enumeration.stacks = {};
    enumeration.items = {};
    return !folderAttached_ || DetachFolder();
}

bool CSearchDB::NextStackHit(HitRecord& hit) {
    SqlRows& rows = enumeration_->stacks;
    hit = {};
    hit.Kind = ObjectKey::kStack;
    hit.Stack.StackNo = rows.GetLong("StackNo");
    hit.Stack.StackTitle = rows.GetText("StackTitle");
    hit.Stack.PageCount = rows.GetLong("PageCount");
    hit.Stack.CurPageNo = rows.GetLong("CurPageNo");
    hit.Stack.StackPosX = rows.GetLong("StackPosX");
    hit.Stack.StackPosY = rows.GetLong("StackPosY");
    hit.Stack.OfficialDate = rows.GetLong("StackOfficialDate");
    hit.Stack.LastModifiedDate = rows.GetLong("StackLastModifiedDate");
    hit.Stack.LastAccessedDate = rows.GetLong("StackLastAccessedDate");
    // Width and height are separate maxima over all pages and may come from different ones: pages
    // of 100x80 and 60x120 give 100x120. The size of the shown page's own thumbnail is in
    // hit.Thumb.
    hit.ThumbSizeX = rows.GetLong("X");
    hit.ThumbSizeY = rows.GetLong("Y");
    // Reads the unprefixed columns, which belong to the shown page; the stack's own dates carry a
    // Stack prefix in the query so that the two sets do not collide.
    CFolderDB::ItemListCPItemInfo(rows, hit.Item);
    // The row is consumed before the extras are read, so a failure there does not leave the
    // recordset on the same stack. The extras need only hit.Item, already filled.
    rows.MoveNext();
    return ReadShownPageExtras(hit);
}

bool CSearchDB::NextItemHit(HitRecord& hit) {
    SqlRows& rows = enumeration_->items;
    hit = {};
    hit.Kind = ObjectKey::kItem;
    CFolderDB::ItemListCPItemInfo(rows, hit.Item);
    rows.MoveNext();
    if (!ReadShownPageExtras(hit)) return false;
    // A single item has no other pages to compare, so its own thumbnail gives the size. This has
    // to follow ReadShownPageExtras, which fills hit.Thumb; without a thumbnail row the sizes stay
    // as the clearing of hit left them.
    hit.ThumbSizeX = hit.Thumb.ThumbSizeX;
    hit.ThumbSizeY = hit.Thumb.ThumbSizeY;
    return true;
}

// The folder, the thumbnail and whether annotations lie on the item or the
// page a stack shows.
bool CSearchDB::ReadShownPageExtras(HitRecord& hit) {
    // The folder row is still the one the hit came from, because NextHit moves on only after both
    // recordsets are exhausted. For the same reason fdb is still attached for the queries below.
    const SqlRows& folders = enumeration_->folders;
    hit.FolderNo = folders.GetLong("FolderNo");
    hit.FolderPath = folders.GetText("FolderPath");
    const std::int32_t itemNo = hit.Item.ItemNo;
    SqlRows thumb;
    SqlRows boxes;
    if (!connection_.Query(
            "SELECT " + std::string(recordset::kThumb) + " FROM fdb.ThumbMST WHERE ItemNo = ?",
            {itemNo}, thumb) ||
        !connection_.Query("SELECT EXISTS (SELECT 1 FROM fdb.AnnBoxMST WHERE ItemNo = ?)", {itemNo},
                           boxes))
        return FailEngine();
    hit.Thumb.ItemNo = itemNo;
    // Having no thumbnail is not an error: HasThumb and the thumbnail fields then keep their
    // cleared values, and only the item number is set.
    if (thumb.MoveFirst()) {
        hit.HasThumb = 1;
        hit.Thumb.ThumbDateTime = thumb.GetDate("ThumbDateTime");
        hit.Thumb.ThumbSizeX = thumb.GetLong("ThumbSizeX");
        hit.Thumb.ThumbSizeY = thumb.GetLong("ThumbSizeY");
        hit.Thumb.ThumbData = thumb.GetBinary("ThumbData");
    }
    hit.HasAnnBox = boxes.MoveFirst() && boxes.GetBool(0) ? 1 : 0;
    return true;
}

}  // namespace search
