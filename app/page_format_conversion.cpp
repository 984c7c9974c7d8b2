#include "app/page_format_conversion.h"

#include "app/document/fb3_doc.h"
#include "import/dlg_convert.h"
#include "panes/thumbnail_pane.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/item_entry.h"
#include "store/item_holder.h"

namespace {

void ReportDamagedFile(const std::string& path) {
    platform::Inform("エラーが発生しました。\nファイル「" + path + "」は壊れています。", {},
                     platform::Raise::MainWindow);
}

// Loads the file and saves it over itself as chosen; the save writes a
// whole new file before it replaces the old one. False when the file was
// left as it was (the user was told).
bool Rewrite(imaging::ImagingControl& control, const std::string& path, const CDlgConvert& choice) {
    const WaitCursor waiting;
    control.SetBitmap({});
    if (control.Load(path, 0, 1, 1) != imaging::kStatusOk) {
        ReportDamagedFile(path);
        return false;
    }
    const short bits = static_cast<short>(choice.Depth() == 0 ? 8 : choice.Depth());
    const imaging::Status saved = control.Save(path, static_cast<short>(choice.Format()), bits,
                                               static_cast<short>(choice.Compression()), 0);
    control.SetBitmap({});
    if (saved == imaging::kStatusOk) return true;
    platform::Warn("画像フォーマットの変換に失敗しました。\nファイル「" + path +
                   "」は変更されていません。");
    return false;
}

}  // namespace

void ConvertPageImageFormat(CFB3Doc& document, CThumbnailPane& pane, int index) {
    imaging::ImagingControl* control = document.PrepareLeadControl(true);
    if (control == nullptr) return;
    ItemHolder& holder = document.Holder();
    if (!document.SelectFolder(holder.GetPath(), true)) {
        return platform::Warn("パスが不正です。(TOMTC:01)");
    }
    if (!holder.IsValidIndex(index)) return;
    const ObjectKey key = holder.GetAt(index).Key();
    StackInfo stack;
    ItemInfo page;
    if (!document.GetObjectInfo(key, stack, page)) return;
    const std::string path = platform::JoinPath(holder.GetPath(), ItemFileName(page));
    if (control->GetFileInfo(path, 1, 0) != imaging::kStatusOk) return ReportDamagedFile(path);

    CDlgConvert dialog(pane.window());
    dialog.SetChoice(control->GetInfoFormat(), -1, -1);
    if (dialog.DoModal() != QDialog::Accepted || !Rewrite(*control, path, dialog)) return;
    // The dialog's loop ran other events meanwhile: the document is found
    // again by its key.
    pane.RefreshCell(key);
}
