/*
 * Pairs each page with its prepared copy by index, replaces the text file first and updates the
 * database record after that. The record goes to the current folder or to the hit's own folder,
 * and the stack a page belongs to gets the same date.
 */
#include "ocr/ocr_result_attach.h"

#include "ocr/ocr_text_attach.h"
#include "ocr/reference_date.h"
#include "platform/paths.h"
#include "search/search_db.h"
#include "store/folder_db.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr const char* kOcrTextExtension = "TXT";
// Covers the two fields AttachOcrResults changes in its copy of the page record.
constexpr std::int32_t kPageTextMask = fieldmask::kTextExt | fieldmask::kItemLastModifiedDate;

void RecordInFolder(CFolderDB& db, const ItemInfo& page, std::int32_t today) {
    ShowFolderDbError(db.SetItemInfo(page, kPageTextMask), false, &db);
    // A page outside a stack has no stack record to date.
    if (page.InStack == 0) return;
    const StackInfo stack{.StackNo = page.StackNo, .LastModifiedDate = today};
    ShowFolderDbError(db.SetStackInfo(stack, fieldmask::kStackLastModifiedDate), false, &db);
}

void RecordAmongHits(search::CSearchDB& hits, const NeedOcrPage& need, ItemInfo page,
                     std::int32_t today) {
    const std::int32_t folderNo = need.entry.FolderNo;
    if (need.entry.Kind != ObjectKey::kStack) {
        hits.SetItemInfoInFolder(folderNo, page, kPageTextMask);
        return;
    }
    // A page within a stack hit is addressed by folder, stack number and page number, because the
    // entry describes the stack and not the page.
    hits.SetPageInfoInFolder(folderNo, need.entry.Number, need.pageNo, page, kPageTextMask);
    hits.SetStackInfoInFolder(folderNo, {.StackNo = need.entry.Number, .LastModifiedDate = today},
                              fieldmask::kStackLastModifiedDate);
}

}  // namespace

std::vector<std::string> AttachOcrResults(const OcrResultRecords& records,
                                          std::span<const NeedOcrPage> pages,
                                          std::span<const std::string> prepared) {
    std::vector<std::string> attached;
    const std::int32_t today = TodayYmd();
    // The shorter list sets the end, so pages without a counterpart in `prepared` are left alone.
    for (std::size_t i = 0; i < pages.size() && i < prepared.size(); ++i) {
        if (prepared[i].empty()) continue;
        const std::string text = prepared[i] + "." + kOcrTextExtension;
        if (platform::KindOf(text) != platform::EntryKind::File) continue;
        const std::string pageText = pages[i].path + "." + kOcrTextExtension;
        // SameFile is skipped as well as CopyFailed: in both cases the record and its date stay
        // unchanged.
        if (AttachOcrTextToPage(text, pageText) != TextAttachResult::Attached) continue;
        ItemInfo page = pages[i].info;
        page.TextExt = kOcrTextExtension;
        page.LastModifiedDate = today;
        // The folder database wins when both are set.
        if (records.folder)
            RecordInFolder(*records.folder, page, today);
        else if (records.hits)
            RecordAmongHits(*records.hits, pages[i], page, today);
        attached.push_back(pageText);
    }
    return attached;
}
