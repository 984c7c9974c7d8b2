// CFB3Doc: renaming a stack and its pages through the title change dialog.
#include "app/document/fb3_doc.h"
#include "platform/prompter.h"

void CFB3Doc::RenameTitle(int index) {
    if (!holder_.IsValidIndex(index)) return;
    if (holder_.GetAt(index).Key().Kind != ObjectKey::kStack) return;
    if (!SelectFolder(holder_.GetPath(), true)) return platform::Warn("パスが不正です。(DReS:01)");
}
