/*
 * Stores the pages of a running scan one by one. Begin must succeed first: it sets the folder, the
 * row reading and the page number that the later steps share. OnScannerMessage takes over each
 * block and hands a page to ReceivePage, which checks the free space, saves, and advances the
 * number. When the space check or the write fails, StopWithPage tries a rescue folder and then
 * ends the scan.
 */
#include "app/scan_output.h"

#include <unistd.h>

#include "app/core/settings_file.h"
#include "app/core/work_folders.h"
#include "app/scanner_front_end.h"
#include "platform/global_block.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"

namespace {

constexpr std::intptr_t kPageCode = 1;
constexpr std::uint64_t kSpareBytes = 2 * 1024 * 1024;

void Tell(const std::string& text) {
    platform::Warn(text, {}, platform::Raise::MainWindow);
}

std::string PageText(int page) {
    return "スキャンした" + std::to_string(page) + "頁目の画像を";
}

// A folder that cannot be listed counts as not empty, so Begin refuses to scan into it.
bool HoldsAnything(const std::string& folder) {
    const auto entries = platform::ListFolder(folder);
    return !entries || !entries->empty();
}

}  // namespace

bool ScanOutput::Begin() {
    nextPage_ = 1;
    rows_ = NewTwainRows(SettingsFilePath()) ? SourceRows::Padded : SourceRows::FromHeader;
    folder_ = WorkFolder(kScanOutWorkFolder);
    if (folder_.empty()) {
        Tell("スキャン用の作業フォルダを作成できませんでした。");
        return false;
    }
    const std::string rescue = MoveIntoRescueFolder(folder_);
    if (!rescue.empty())
        Tell("前回のスキャンで残っていた画像を次のフォルダに移しました。\n" + rescue);
    if (!HoldsAnything(folder_)) return true;
    Tell("スキャン用の作業フォルダを空にできませんでした。\n" + folder_);
    return false;
}

int ScanOutput::OnScannerMessage(std::intptr_t code, std::intptr_t block) {
    // Owned before the code is looked at, so the block is freed on every way out.
    const platform::UniqueGlobalBlock owned(reinterpret_cast<void*>(block));
    if (code == kPageCode && owned) ReceivePage(owned.get());
    // A colour scan's path block (code 5) is freed unread, as is the block
    // of any other code.
    return 1;
}

void ScanOutput::ReceivePage(void* block) {
    const std::optional<std::uint64_t> freeBytes = FreeDiskSpace(folder_);
    if (!freeBytes) {
        Tell("ﾄﾞﾗｲﾌﾞ情報が取得できませんでした。");
        return StopWithPage(block, "ドライブ情報が取得できませんでした。");
    }
    // A page of 1 MiB needs 3 MiB free.
    if (*freeBytes < GlobalBlockSize(block) + kSpareBytes) {
        Tell("tmpの空き容量が不足しています。\n画像を保存できません。");
        return StopWithPage(block, "ディスクの空き容量が不足しています。");
    }
    const PageSaveResult saved =
        SaveScannedPage(platform::JoinPath(folder_, ScanPageFileName(nextPage_)), block, rows_);
    switch (saved.status) {
        case PageSave::Written:
            // Advances only on success: if page 3 is refused, the next page is numbered 3 and the
            // scan goes on.
            ++nextPage_;
            return;
        case PageSave::Refused:
            return Tell(PageText(nextPage_) + "保存できませんでした。\n" + saved.reason);
        case PageSave::NotWritten:
            return StopWithPage(block, saved.reason);
        case PageSave::NoPage:
            return;
    }
}

// Uses the current page number without advancing it, so PagesWritten leaves rescued pages out.
void ScanOutput::StopWithPage(const void* block, const std::string& reason) {
    const std::string rescue = MakeRescueFolder();
    const PageSaveResult saved =
        rescue.empty()
            ? PageSaveResult{PageSave::NotWritten, "退避用のフォルダを作成できませんでした。"}
            : SaveScannedPage(platform::JoinPath(rescue, ScanPageFileName(nextPage_)), block,
                              rows_);
    if (saved.status == PageSave::Written) {
        Tell(PageText(nextPage_) + "次のフォルダに保存しました。\n" + rescue);
    } else {
        Tell(PageText(nextPage_) + "保存できませんでした。\n" + reason + "\n" + saved.reason);
        // rmdir removes an empty folder only, so files in it would survive.
        if (!rescue.empty()) ::rmdir(rescue.c_str());
    }
    StopScan();
}

void ScanOutput::StopScan() {
    frontEnd_.AbortTwain(1);
    frontEnd_.CloseTwain();
}
