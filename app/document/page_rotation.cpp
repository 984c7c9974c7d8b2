/*
 * Turns page files and their stored thumbnails through one shared imaging control. RotateDocument
 * picks the stack or the item path, and both lead to RotateFile, which goes on to the thumbnail
 * only once the page file is saved. The numbers of turned pages and stacks gather in items_ and
 * stacks_. StampDates belongs at the end of a run, because it dates just what has gathered by
 * then.
 */
#include "app/document/page_rotation.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/document/copy_progress.h"
#include "import/image_formats.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/imaging_control.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_db.h"
#include "store/item_entry.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr const char* kCaption = "回転";
constexpr imaging::ColorRef kWhite = 0xFFFFFF;
// The turn keeps the whole picture: the bitmap takes the turned size.
constexpr short kResize = 1;
constexpr short kThumbnailBits = 8;

std::string ShownName(const ItemInfo& item) {
    return item.Title + "." + item.ItemExt;
}

void Tell(const std::string& before, const ItemInfo& item, const std::string& after) {
    platform::Warn(before + ShownName(item) + after, kCaption);
}

// A file nobody may write to, whoever runs the program: its owner's write
// permission is off.
bool IsReadOnly(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Mode 0444 has no owner write bit and counts as read-only; 0644 does not. If the status
    // cannot be read the answer is false, and loading or saving the file decides.
    return !error && (status.permissions() & std::filesystem::perms::owner_write) ==
                         std::filesystem::perms::none;
}

}  // namespace

PageRotation::PageRotation(CFolderDB& db, imaging::ImagingControl& control, std::string folder,
                           const SettingsBlock& settings, CopyProgress& progress, int angle)
    : db_(db),
      control_(control),
      folder_(std::move(folder)),
      settings_(settings),
      progress_(progress),
      angle_(angle) {}

PageRotation::Outcome PageRotation::RotateDocument(const ObjectKey& key) {
    return key.Kind == ObjectKey::kStack ? RotateStack(key.Number) : RotateItem(key.Number);
}

// A stack whose pages turned before a cancel is stamped as well: its
// pages changed.
PageRotation::Outcome PageRotation::RotateStack(std::int32_t stackNo) {
    StackInfo stack;
    if (ShowFolderDbErrorIfAny(db_.GetStackInfo(stackNo, stack))) return Outcome::Untouched;
    bool turned = false;
    bool shownTurned = false;
    bool cancelled = false;
    // Pages are numbered from 1. A page that cannot be looked up, or whose ImageLevel is not 1, is
    // passed over and the rest still get their turn.
    for (std::int32_t p = 1; p <= stack.PageCount && !cancelled; ++p) {
        ItemInfo page;
        if (ShowFolderDbErrorIfAny(db_.Stack2Item(stackNo, p, page)) || page.ImageLevel != 1)
            continue;
        const FileResult result = RotateFile(page);
        cancelled = result == FileResult::Cancelled;
        if (result != FileResult::Turned) continue;
        turned = true;
        // Once set this stays set. With CurPageNo 2, turning pages 1 and 2 gives ShownPageTurned;
        // if page 2 is left and 1 and 3 turn, the result is Turned.
        shownTurned = shownTurned || p == stack.CurPageNo;
    }
    if (turned) stacks_.push_back(stackNo);
    // A cancel outranks the other results: if page 2 is shown and turned and the user cancels at
    // page 3, the caller still gets Cancelled.
    if (cancelled) return Outcome::Cancelled;
    if (shownTurned) return Outcome::ShownPageTurned;
    return turned ? Outcome::Turned : Outcome::Untouched;
}

PageRotation::Outcome PageRotation::RotateItem(std::int32_t itemNo) {
    ItemInfo item;
    if (ShowFolderDbErrorIfAny(db_.GetItemInfo(itemNo, item)) || item.ImageLevel != 1)
        return Outcome::Untouched;
    switch (RotateFile(item)) {
        // A single item is itself what the pane shows, so its turn is reported as ShownPageTurned
        // and plain Turned stays for stacks.
        case FileResult::Turned:
            return Outcome::ShownPageTurned;
        case FileResult::Cancelled:
            return Outcome::Cancelled;
        default:
            return Outcome::Untouched;
    }
}

PageRotation::FileResult PageRotation::RotateFile(const ItemInfo& item) {
    progress_.SetTexts(ShownName(item), {});
    // The cancel is asked for before the file is touched, so it falls between pages and does not
    // leave one with its file turned and its thumbnail not.
    if (progress_.CheckCancel()) return FileResult::Cancelled;
    const std::string path = platform::JoinPath(folder_, ItemFileName(item));
    std::error_code error;
    // With the error argument a failed look gives false instead of throwing, and ends in the same
    // message as a missing file.
    if (!std::filesystem::is_regular_file(path, error)) {
        Tell("ファイル ", item, " を発見できませんでした。");
        return FileResult::Left;
    }
    if (IsReadOnly(path)) {
        Tell("ファイル ", item, " は書込み禁止になっていますので、回転できません。");
        return FileResult::Left;
    }
    if (!RotatePageFile(item, path)) return FileResult::Left;
    // The file is already saved here, so the page counts as turned whatever becomes of its
    // thumbnail.
    RotateThumbnail(item.ItemNo);
    items_.push_back(item.ItemNo);
    return FileResult::Turned;
}

bool PageRotation::RotatePageFile(const ItemInfo& item, const std::string& path) {
    control_.SetBitmap({});
    // A file of several pages is left whole: only its first page would be
    // saved back.
    bool turned =
        control_.Load(path, 0, 1, 1) == imaging::kStatusOk && control_.GetInfoPageCount() <= 1;
    if (turned) {
        bool keep = true;
        // The save format is settled while the control still holds the picture as loaded, before
        // the turn.
        const SaveFormat save = NormaliseSaveFormat(control_, path, nullptr, keep, settings_);
        // The angle goes to the control in hundredths of a degree: 90 becomes 9000.
        turned = control_.Rotate(angle_ * 100, kResize, kWhite) == imaging::kStatusOk;
        progress_.SetTexts(ShownName(item), {});
        // Save runs only after a successful turn; otherwise the old file would be written over
        // with a picture that was not turned.
        turned = turned &&
                 control_.Save(path, static_cast<short>(save.format), static_cast<short>(save.bits),
                               static_cast<short>(save.quality), 0) == imaging::kStatusOk;
    }
    control_.SetBitmap({});
    if (!turned) Tell("ファイル ", item, " を回転できませんでした。");
    return turned;
}

void PageRotation::RotateThumbnail(std::int32_t itemNo) {
    ThumbInfo thumb;
    std::int32_t found = 0;
    // An item without a stored thumbnail has nothing to turn, and none is made for it.
    if (ShowFolderDbErrorIfAny(db_.GetThumbInfo(itemNo, thumb, found)) || found == 0) return;
    std::vector<std::uint8_t> bytes;
    // The chain stops at the first step that fails, and the stored thumbnail then stays as it is.
    const bool turned =
        control_.LoadMemory(thumb.ThumbData, 0, 1, 1) == imaging::kStatusOk &&
        control_.Rotate(angle_ * 100, kResize, kWhite) == imaging::kStatusOk &&
        control_.SaveMemory(bytes, imaging::kFormatPng, kThumbnailBits, 0) == imaging::kStatusOk;
    if (turned) {
        thumb.ThumbData = std::move(bytes);
        thumb.ThumbDateTime = platform::OleDate::Now();
        // The size is read from the control after the turn and before it is emptied below: 120 by
        // 90 turned by 90 degrees is stored as 90 by 120.
        thumb.ThumbSizeX = static_cast<std::int32_t>(control_.GetBitmapWidth());
        thumb.ThumbSizeY = static_cast<std::int32_t>(control_.GetBitmapHeight());
        ShowFolderDbErrorIfAny(db_.SetThumbInfo(thumb));
    }
    control_.SetBitmap({});
}

// These records carry just a number and the two dates. The field masks must name those dates
// alone, or the default values of the other fields would be written over the stored ones.
void PageRotation::StampDates(std::int32_t today) {
    std::vector<StackInfo> stacks;
    for (const std::int32_t stackNo : stacks_)
        stacks.push_back(
            {.StackNo = stackNo, .LastModifiedDate = today, .LastAccessedDate = today});
    std::vector<ItemInfo> items;
    for (const std::int32_t itemNo : items_)
        items.push_back({.ItemNo = itemNo, .LastModifiedDate = today, .LastAccessedDate = today});
    if (!stacks.empty())
        ShowFolderDbErrorIfAny(db_.SetStackInfoArray(
            stacks, fieldmask::kStackLastModifiedDate | fieldmask::kStackLastAccessedDate));
    if (!items.empty())
        ShowFolderDbErrorIfAny(db_.SetItemInfoArray(
            items, fieldmask::kItemLastModifiedDate | fieldmask::kItemLastAccessedDate));
}
