/*
 * Duplicates an item's files first and its record second, so a failed file copy leaves no record
 * behind. One chosen name serves both the new files and the new record, and a failed database step
 * takes the copied files away again.
 */
#include "app/document/item_duplicator.h"

#include <utility>

#include "app/document/copy_names.h"
#include "app/document/document_files.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_db.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr const char* kFailed = "複製に失敗しました。";

void TellNameFailure(CopyNameOutcome outcome) {
    if (outcome == CopyNameOutcome::TooLong) {
        platform::Warn("複製するにはファイル名が長すぎます。", {}, platform::Raise::MainWindow);
    } else if (outcome == CopyNameOutcome::UsedUp) {
        platform::Warn(kFailed, {}, platform::Raise::MainWindow);
    }
}

}  // namespace

ItemDuplicator::ItemDuplicator(CFolderDB& db, std::string folder, std::int32_t today)
    : db_(db), folder_(std::move(folder)), today_(today) {}

std::optional<ItemDuplicator::Copy> ItemDuplicator::Duplicate(const ItemInfo& source,
                                                              std::int32_t x, std::int32_t y) {
    const CopyName name = ChooseItemCopyName(db_, folder_, source);
    if (name.outcome != CopyNameOutcome::Chosen) {
        TellNameFailure(name.outcome);
        return std::nullopt;
    }
    // Both lists come from PageFileNames on the same source, once with the new title and once with
    // its own, so that each copy stands opposite its source.
    TransferredFiles files;
    files.copies = PageFileNames(source, name.title);
    for (std::string& copy : files.copies)
        copy = platform::JoinPath(folder_, copy);
    for (const std::string& file : PageFileNames(source))
        files.sources.push_back(platform::JoinPath(folder_, file));
    if (const auto failure = CopyAllOrNone(files)) {
        ReportCopyFailure(kFailed, *failure);
        return std::nullopt;
    }
    // The new record starts as the source's and then loses its place in a stack: page 3 of stack 7
    // becomes a single item with StackNo and PageNo 0.
    Copy copy{source, std::move(files.copies)};
    copy.item.Title = name.title;
    copy.item.InStack = 0;
    copy.item.StackNo = 0;
    copy.item.PageNo = 0;
    copy.item.SingleItemPosX = x;
    copy.item.SingleItemPosY = y;
    copy.item.LastModifiedDate = today_;
    copy.item.LastAccessedDate = today_;
    // The order matters: DupToThisItem puts the new number in copy.item.ItemNo, which until then
    // is the source's, and SetItemInfo writes to that number. A failed first step skips the
    // second.
    if (ShowFolderDbErrorIfAny(
            db_.DupToThisItem(source.ItemNo, name.title, source.ItemExt, copy.item.ItemNo)) ||
        ShowFolderDbErrorIfAny(db_.SetItemInfo(copy.item, fieldmask::kItemPosition |
                                                              fieldmask::kItemLastModifiedDate |
                                                              fieldmask::kItemLastAccessedDate))) {
        // The names were moved out of files.copies above, so copy.files is the list to remove.
        RemoveFilesTellingKept(copy.files);
        return std::nullopt;
    }
    return copy;
}
