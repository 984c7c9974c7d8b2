/*
 * Carries documents from the shown folder to another one, with a single destination database open
 * for the whole run. Run settles the paths, asks the user, opens or repairs that database, and
 * then hands each selected entry to TransferOne, which takes files before records and removes
 * sources last. The paths, label and wording kept in members are shared by the steps and their
 * messages. A refused document is passed over, while a full destination or a failed record
 * transfer ends the run; what was done before still counts.
 */
#include "panes/folder_copy_move.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/core/settings_block.h"
#include "panes/thumbnail_records.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/database_use.h"
#include "store/disk_checks.h"
#include "store/folder_database_file.h"
#include "store/folder_db.h"
#include "store/folder_schema.h"
#include "store/known_folders.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"
#include "store/stored_position.h"

namespace {

constexpr std::string_view kDatabaseFile = "info.mdb";
constexpr std::string_view kBackupFile = "info.bk";

bool Agreed(const std::string& text, const std::string& caption, platform::PromptButtons buttons,
            platform::PromptAnswer yes) {
    return platform::CurrentPrompter().ask({text, caption, platform::PromptIcon::Question}, buttons,
                                           yes) == yes;
}

// Reports the code to the user where needed; the verdict is what ShowFolderDbError returns, not
// the code itself.
bool Failed(std::int32_t code, const CFolderDB& db) {
    return ShowFolderDbError(code, false, &db) != fdb::kOk;
}

}  // namespace

// verb_ is spliced into the message texts, so one set of sentences serves both copying and moving.
FolderCopyMove::FolderCopyMove(ThumbnailRecords& records, PaneHost& host, bool copy)
    : records_(records),
      host_(host),
      copy_(copy),
      verb_(copy ? "コピー" : "移動"),
      caption_(copy ? "文書のコピー" : "文書の移動") {}

std::vector<int> FolderCopyMove::Run(const std::vector<int>& selected, std::uintptr_t folderItem) {
    const std::optional<PaneDropFolder> folder = host_.DropFolder(folderItem);
    // The transfer object is checked once here; TransferOne and TransferRecords dereference it
    // without asking again.
    if (!folder || folder->current || host_.Transfer() == nullptr) return {};
    source_ = platform::WithoutTrailingSeparator(records_.Holder().GetPath());
    destination_ = platform::WithoutTrailingSeparator(folder->path);
    label_ = folder->label;
    if (platform::SamePath(source_, destination_)) return {};
    if (!MayStart(*folder)) return {};
    const WaitCursor wait;
    CFolderDB db;
    if (!OpenDestination(db)) return {};
    if (!host_.Transfer()->SelectFolder(source_, true)) {
        platform::Warn(copy_ ? "パスが不正です。(TVMTTVFT:01)" : "パスが不正です。(TVMTTVFT:02)");
        return {};
    }
    // The destination's count is read once and then kept up by TransferOne, which compares it with
    // the registration limit.
    std::int32_t total = 0;
    if (Failed(db.GetTotalItemCount(total), db)) return {};
    std::vector<int> done;
    bool stop = false;
    for (const int index : selected) {
        // The result and `stop` are separate: a refused document gives false without stop, and the
        // loop goes on to the next one.
        if (TransferOne(index, db, total, stop)) done.push_back(index);
        if (stop) break;
    }
    // A failure to close is told but does not take back the entries already done.
    static_cast<void>(Failed(db.CloseFolder(), db));
    std::sort(done.begin(), done.end());
    return done;
}

bool FolderCopyMove::MayStart(const PaneDropFolder& folder) {
    if (!Agreed("選択した文書を「 " + folder.label + " 」に" + verb_ + "します。\nよろしいですか？",
                caption_, platform::PromptButtons::OkCancel, platform::PromptAnswer::Ok)) {
        return false;
    }
    // Either check answering true ends the run, and the folder check is not made when the disk
    // check already has.
    return !CheckDiskFreeSpace(destination_) && !CheckDestinationFolder(destination_, verb_);
}

bool FolderCopyMove::OpenDestination(CFolderDB& db) {
    std::int32_t found = 0;
    std::int32_t version = 0;
    const std::int32_t checked = db.DoesFolderExist(destination_, found, version);
    // A successful repair rewrites found and version, so the branches below judge the folder as it
    // is after the repair.
    if (checked != fdb::kOk && !RepairDestination(db, checked, found, version)) return false;
    if (found == 0) {
        const std::int32_t made =
            db.InitFolder(platform::JoinPath(ProgramFolder(), "db"), destination_);
        if (Failed(made, db)) return false;
    } else if (version != kFolderDatabaseVersion) {
        // A database of another version, or of the Windows program, is left
        // as it is.
        platform::Warn(verb_ + "先のデータベースのバージョンが違います。\n処理を中断します。",
                       caption_);
        return false;
    }
    return !Failed(db.OpenFolder(destination_, 0), db);
}

bool FolderCopyMove::RepairDestination(CFolderDB& db, std::int32_t failure, std::int32_t& found,
                                       std::int32_t& version) {
    const std::string database = platform::JoinPath(destination_, kDatabaseFile);
    // A database another connection holds, or one this user may not read,
    // is not damaged: it is never replaced.
    if (failure < 0 || IsDatabaseInUse(database) ||
        DatabaseFileStateOf(database) == DatabaseFileState::NoPermission) {
        // These failures are only reported; neither the backup nor the template is offered for
        // them.
        return !Failed(failure, db);
    }
    if (!Agreed(verb_ + "先のデータベースが壊れています。\nバックアップを使用しますか？", caption_,
                platform::PromptButtons::YesNo, platform::PromptAnswer::Yes)) {
        return false;
    }
    const bool hasBackup = platform::KindOf(platform::JoinPath(destination_, kBackupFile)) ==
                           platform::EntryKind::File;
    // The order matters: the damaged file is moved aside before the backup takes its place, and
    // the restored database counts only once it can be read and is found. Its version is read
    // again too, so a backup of another version is still turned away by OpenDestination.
    if (hasBackup && MoveFileAside(database) == 0 &&
        db.RestoreFolderBackup(destination_) == fdb::kOk &&
        db.DoesFolderExist(destination_, found, version) == fdb::kOk && found == 1) {
        return true;
    }
    if (!Agreed("バックアップが使用できません\n初期化します。", caption_,
                platform::PromptButtons::OkCancel, platform::PromptAnswer::Ok)) {
        return false;
    }
    // The database may already be gone, moved aside by the attempt above. One that is still there,
    // damaged or restored but unusable, must be put aside before a new one is made.
    if (platform::KindOf(database) != platform::EntryKind::Missing &&
        MoveFileAside(database) != 0) {
        platform::Warn("壊れたデータベースを退避できませんでした。\n処理を中断します。", caption_);
        return false;
    }
    // Zero sends OpenDestination into its InitFolder branch, which makes the new database; version
    // is not looked at then.
    found = 0;
    return true;
}

bool FolderCopyMove::TransferOne(int index, CFolderDB& db, std::int32_t& total, bool& stop) {
    DocumentTransfer& transfer = *host_.Transfer();
    std::string name;
    const std::int32_t refused =
        transfer.CopyObjectToFolder(index, db, name, source_, destination_);
    // A refusal concerns this document alone, so `stop` stays unset.
    if (refused != 0) {
        TellRefusal(refused, name);
        return false;
    }
    const ItemEntry entry = records_.Holder().GetAt(index);
    const std::int32_t pages = PagesOf(entry);
    const std::int32_t limit = records_.Settings().RegistrationLimit;
    // With a limit of 100 and a total of 95, a stack of 5 pages fits exactly, while one of 6 gives
    // 101 and ends the run, even if a smaller document follows. A negative page count means the
    // stack could not be read, which PagesOf has already told.
    if (pages < 0 || total + pages > limit) {
        if (pages >= 0) {
            platform::Warn("これ以上登録できません。\n1フォルダ内には " + std::to_string(limit) +
                               " ファイルまで登録可能です。",
                           caption_);
        }
        stop = true;
        return false;
    }
    // The files go first, so that a record is not made for files that failed to arrive. Without
    // them only this document is given up.
    const std::optional<TransferredFiles> files =
        transfer.MoveObjectToFolder(index, source_, destination_);
    if (!files) return false;
    if (!TransferRecords(entry, db, *files)) {
        stop = true;
        return false;
    }
    // Pages are added only after files and records are both across, so documents that failed do
    // not use up the limit.
    total += pages;
    // The records have moved: a source file that stays is only left over
    // (the user was told).
    if (!copy_) static_cast<void>(transfer.RemoveTransferredSources(*files));
    return true;
}

bool FolderCopyMove::TransferRecords(const ItemEntry& entry, CFolderDB& db,
                                     const TransferredFiles& files) {
    ObjectKey key;
    // The third argument is true for a move. The key receives the element's identity in the
    // destination, which the clean-up and the placing below both need.
    const std::int32_t transferred = records_.TransferTo(entry, db, !copy_, key);
    if (transferred != fdb::kOk) {
        if (std::optional<std::string> text = records_.FailureText(transferred)) {
            platform::Warn(*text);
        }
        // A copy that cannot be taken out again keeps its files, so that
        // its records point at them.
        if (key.Number == 0 || RemoveCopiedRecords(db, key)) {
            // Reached when the key number is still 0, taken as no record made, or once the records
            // made were taken out again.
            host_.Transfer()->RemoveTransferredCopies(files);
        }
        return false;
    }
    // Placed as a new cell when the destination is shown.
    static_cast<void>(Failed(ClearStoredPosition(db, key), db));
    // A failure to clear the position is told, yet the document counts as done, since its records
    // are already in the destination.
    return true;
}

bool FolderCopyMove::RemoveCopiedRecords(CFolderDB& db, const ObjectKey& key) {
    UnstackResult unstacked;
    const std::int32_t removed = key.Kind == ObjectKey::kStack
                                     ? db.UnregisterStack(key.Number)
                                     : db.UnregisterItem(key.Number, unstacked);
    return !Failed(removed, db);
}

// Anything but a stack counts as one page. A stack that cannot be read is told here and gives -1,
// which makes TransferOne end the run without a second message.
std::int32_t FolderCopyMove::PagesOf(const ItemEntry& entry) {
    if (entry.Kind != ObjectKey::kStack) return 1;
    StackInfo stack;
    const std::int32_t read = records_.GetStackInfo(entry, stack);
    if (read != fdb::kOk) {
        if (std::optional<std::string> text = records_.FailureText(read)) platform::Warn(*text);
        return -1;
    }
    return stack.PageCount;
}

// The reasons are the codes CopyObjectToFolder returned, with `name` filled in by that call. A
// code not listed gets only the sentence that the operation is stopped.
void FolderCopyMove::TellRefusal(std::int32_t reason, const std::string& name) const {
    std::string text;
    switch (reason) {
        case 1:
        case 2:
            text = verb_ + "先のフォルダ「 " + label_ + " 」に同名の文書「 " + name +
                   " 」が存在します。\n" + verb_ + "を中止します。";
            break;
        case 3:
            text = "登録されているファイル「 " + name + " 」を発見できませんでした。\nこの文書は" +
                   verb_ + "できません。";
            break;
        case 4:
            text = verb_ + "先のフォルダ「 " + label_ + " 」に同名のファイル「 " + name +
                   " 」が存在します。\n" + verb_ + "を中止します。";
            break;
        case 5:
            text = "文書「 " + name + " 」はタイトルが長すぎる為、フォルダ「 " + label_ + " 」に" +
                   verb_ + "できません。\n" + verb_ + "を中止します。";
            break;
        default:
            text = verb_ + "を中止します。";
            break;
    }
    platform::Warn(text, caption_);
}
