/*
 * Puts one page's file in place by one of two routes: a copy of the source, or the control's image
 * encoded in memory and written through a pending file. PlacePageFile drives both and leaves
 * through FailureOf or Told when a step fails, so an error code becomes one message and one
 * result. The encoded route names the file last, after the write and the free-space check.
 */
#include "import/files/page_file.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "app/document/import_progress.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"
#include "platform/pending_file.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"

namespace {

// The part of the import's bar that writing the page file fills.
constexpr int kCopyStartPos = 44;
constexpr int kCopyEndPos = 84;

bool IsDiskFull(int error) {
    // A used-up quota counts as a full disk, even where the drive itself still has room.
    return error == ENOSPC || error == EDQUOT;
}

PagePlacement Told(PagePlacement placement) {
    platform::Inform(placement == PagePlacement::DiskFull
                         ? "空き容量が不足しています。"
                         : "エラーが発生しました。\n処理を中断します。",
                     {}, platform::Raise::MainWindow);
    return placement;
}

PagePlacement FailureOf(int error) {
    return Told(IsDiskFull(error) ? PagePlacement::DiskFull : PagePlacement::Failed);
}

}  // namespace

PagePlacement PlacePageFile(imaging::ImagingControl& control, ImportProgress* progress,
                            const std::string& pageFile, const SaveFormat& save,
                            const std::string& source, bool copy) {
    if (copy) {
        platform::CopyProgress bar;
        if (progress != nullptr) {
            bar = [progress](std::uint64_t copied, std::uint64_t total) {
                // Multiplied before dividing, as the integer quotient copied / total would stay 0
                // until the end: half copied gives 44 + 40 / 2 = 64.
                progress->SetPos(kCopyStartPos +
                                 static_cast<int>((kCopyEndPos - kCopyStartPos) * copied / total));
            };
        }
        const int error = platform::CopyToNewFile(source, pageFile, bar);
        if (progress != nullptr) progress->SetPos(kCopyEndPos);
        return error == 0 ? PagePlacement::Placed : FailureOf(error);
    }
    std::vector<std::uint8_t> encoded;
    if (control.SaveMemory(encoded, static_cast<short>(save.format), static_cast<short>(save.bits),
                           static_cast<short>(save.quality)) != imaging::kStatusOk) {
        return Told(PagePlacement::Failed);
    }
    platform::PendingFile pending(pageFile);
    pending.Write(encoded.data(), encoded.size());
    if (pending.error() != 0) return FailureOf(pending.error());
    // The page must leave the folder's drive with room to spare (the check
    // tells the user itself).
    if (CheckDiskFreeSpace(std::string(platform::FolderOf(pageFile)))) {
        // Returned without Told, which would show a second message.
        return PagePlacement::DiskFull;
    }
    if (progress != nullptr) progress->SetPos(kCopyEndPos);
    pending.FinishLike(source);
    pending.MoveTo(pageFile);
    // Read once for both steps above, so a failure to finish or to move is reported here.
    return pending.error() == 0 ? PagePlacement::Placed : FailureOf(pending.error());
}
