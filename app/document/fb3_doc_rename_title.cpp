// CFB3Doc: renaming a stack and its pages through the title change dialog.
#include "app/document/document_windows.h"
#include "app/document/fb3_doc.h"
#include "app/document/list_pane_api.h"
#include "app/document/thumbnail_pane_api.h"
#include "platform/prompter.h"
#include "store/show_folder_db_error.h"

void CFB3Doc::RenameTitle(int index) {
    if (!holder_.IsValidIndex(index)) return;
    const ObjectKey key = holder_.GetAt(index).Key();
    if (key.Kind != ObjectKey::kStack) return;
    if (!SelectFolder(holder_.GetPath(), true)) return platform::Warn("パスが不正です。(DReS:01)");
    if (!windows_->ChangeTitles(index)) return;
    // The dialog's loop ran other events meanwhile: the entry may be gone.
    if (!holder_.IsValidIndex(index) || holder_.GetAt(index).Key() != key) return;
    StackInfo stack;
    if (ShowFolderDbErrorIfAny(folderDb_.GetStackInfo(key.Number, stack))) return;
    holder_.GetAt(index).Name = stack.StackTitle;
    if (paneMode_ == PaneMode::Thumbnails) {
        windows_->ThumbnailPane().RebindCell(index, stack);
    } else {
        windows_->ListPane().UpdateStackRow(index, stack);
    }
}
