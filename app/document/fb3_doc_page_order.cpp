// CFB3Doc: reordering a stack's pages through the page-order dialog.
#include <vector>

#include "app/document/document_windows.h"
#include "app/document/fb3_doc.h"
#include "app/document/list_pane_api.h"
#include "app/document/stack_pages.h"
#include "app/document/thumbnail_pane_api.h"
#include "platform/ole_date.h"
#include "platform/prompter.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"

void CFB3Doc::ReorderStackPages(int index) {
    if (!holder_.IsValidIndex(index)) return;
    const ObjectKey key = holder_.GetAt(index).Key();
    if (key.Kind != ObjectKey::kStack) return;
    if (!SelectFolder(holder_.GetPath(), true)) return platform::Warn("パスが不正です。(DRS:01)");
    StackInfo stack;
    if (ShowFolderDbErrorIfAny(folderDb_.GetStackInfo(key.Number, stack))) return;
    std::vector<ItemInfo> pages;
    if (!ReadStackPages(stack.StackNo, pages)) return;
    const std::optional<std::vector<int>> order = windows_->AskPageOrder(pages);
    // The dialog's loop ran other events meanwhile: the entry may be gone.
    if (!holder_.IsValidIndex(index) || holder_.GetAt(index).Key() != key) return;
    // The shown page keeps its place in the record, so its new number is
    // read back for the cell.
    if (order && StorePageOrder(stack, *order))
        ShowFolderDbErrorIfAny(folderDb_.GetStackInfo(key.Number, stack));
    if (paneMode_ == PaneMode::Thumbnails) {
        windows_->ThumbnailPane().RebindCell(index, stack);
    } else {
        windows_->ListPane().UpdateStackRow(index, stack);
    }
}

bool CFB3Doc::ReadStackPages(std::int32_t stackNo, std::vector<ItemInfo>& pages) {
    return !ShowFolderDbErrorIfAny(::ReadStackPages(folderDb_, stackNo, pages));
}

bool CFB3Doc::StorePageOrder(StackInfo& stack, const std::vector<int>& order) {
    // The page at former position k becomes page i + 1 when it stands at i.
    std::vector<std::int32_t> newPageNos(order.size());
    for (std::size_t position = 0; position < order.size(); ++position) {
        const auto former = static_cast<std::size_t>(order[position]);
        if (former >= newPageNos.size()) return false;
        newPageNos[former] = static_cast<std::int32_t>(position + 1);
    }
    if (ShowFolderDbErrorIfAny(folderDb_.ReorderAll(stack.StackNo, newPageNos))) return false;
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    stack.LastModifiedDate = today;
    stack.LastAccessedDate = today;
    return !ShowFolderDbErrorIfAny(folderDb_.SetStackInfo(
        stack, fieldmask::kStackLastModifiedDate | fieldmask::kStackLastAccessedDate));
}
