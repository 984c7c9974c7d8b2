// The viewer mode's file commands: the titles of the document and the page
// shown, and back to the browser.
#include <sys/stat.h>

#include <QComboBox>
#include <algorithm>

#include "app/core/command_ids.h"
#include "app/main_frame.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_db.h"
#include "store/rename_page_files.h"
#include "store/show_folder_db_error.h"
#include "viewer/dlg_launch_confirm.h"
#include "viewer/dlg_viewer_title.h"
#include "viewer/viewer_container.h"
#include "viewer/viewer_image_frame.h"
#include "viewer/viewer_mode.h"
#include "viewer/viewer_text_frame.h"
#include "viewer/viewer_title_bar.h"

namespace {

constexpr char kDocumentTitleCaption[] = "文書タイトルの変更";
constexpr char kPageTitleCaption[] = "頁タイトルの変更";
constexpr char kTitleTaken[] =
    "フォルダ内に同名のタイトル、または同名のファイルが存在します。\n"
    "別のタイトルを指定してください。";
// RenamePageTitle takes the lengths of the folder path and the text extension off this: a folder
// path of 40 bytes and "TXT" leave 250 - 40 - 3 = 207 for the title.
constexpr int kPathLimit = 250;
constexpr int kStackTitleLimit = 200;

// True when `path` names a file other than `page` (another inode).
bool OtherFileAt(const std::string& path, const std::string& page) {
    struct stat there {};
    struct stat own {};
    // lstat does not follow links, so a symbolic link counts as taking the name even when its
    // target is gone. A failed lookup counts as no file.
    if (::lstat(path.c_str(), &there) != 0) return false;
    // The same device and inode mean that the new name leads to the page itself, as when only the
    // letter case changes on a file system that ignores case. If the page's own file cannot be
    // found, whatever is at `path` counts as another file.
    return ::lstat(page.c_str(), &own) != 0 || there.st_dev != own.st_dev ||
           there.st_ino != own.st_ino;
}

// What a failed move of the page's files tells the user.
const char* MoveFailure(PageRenameOutcome outcome) {
    switch (outcome) {
        case PageRenameOutcome::ReadOnly:
            return "この文書は書き込み禁止です。";
        case PageRenameOutcome::TextFailed:
            return "アタッチテキストの名前の変更に失敗しました。";
        // Also reached by outcomes without a text of their own. TakePageTitle deals with Renamed
        // and NameTaken before it asks for a message.
        default:
            return "文書名の変更が出来ませんでした。";
    }
}

// Asks for a new title until one is taken (`take` answers true), the user
// cancels, or the title is left as it was; true when one was taken.
template <typename Take>
bool AskTitle(QWidget* parent, const std::string& caption, const std::string& old, int maximum,
              Take take) {
    // Keeps the last try, so that after a refusal the dialog opens again with what the user typed,
    // while `old` stays the title to compare with.
    std::string typed = old;
    for (;;) {
        CDlgViewerTitle dialog(parent);
        dialog.SetCaption(caption);
        dialog.SetOldTitle(old);
        dialog.SetNewTitle(typed);
        // A folder path of 260 bytes makes the maximum negative; cast to size_t without the clamp
        // it would become an enormous limit.
        dialog.SetMaxLength(static_cast<std::size_t>(std::max(maximum, 0)));
        if (dialog.DoModal() != QDialog::Accepted) return false;
        typed = dialog.NewTitle();
        if (typed == old) return false;
        // `take` has three answers: true for stored, false for given up, and empty for a name
        // already in use, which warns and goes round again.
        if (const std::optional<bool> taken = take(typed)) return *taken;
        platform::Warn(kTitleTaken, caption);
    }
}

}  // namespace

void CViewerMode::OnViewerFileCommand(int id) {
    if (id == kCmdViewerFileBack) {
        // Back is passed on through the router under another id instead of leaving the viewer from
        // here.
        if (router_ != nullptr) router_->Execute(kCmdViewerBack);
        return;
    }
    // For a single item the document's title is the item's own, so it goes through RenamePageTitle
    // under the document caption. For a stack it is the stack record's title, and the page title
    // is a separate command that a single item does not have.
    const bool document = id == kCmdViewerDocumentTitleButton || id == kCmdViewerDocumentTitle;
    if (document && IsStack()) {
        RenameDocumentTitle(kDocumentTitleCaption);
        return;
    }
    if (!document && !IsStack()) return;
    const char* caption = document ? kDocumentTitleCaption : kPageTitleCaption;
    // The image frame's access is asked only for an image page; for other pages a read-only
    // outcome is reported when the files are moved.
    if (ShowsImage() && container_->ImageFrame()->Access() == PageAccess::kViewOnly) {
        platform::Warn("この文書は書き込み禁止です。", caption);
        return;
    }
    RenamePageTitle(caption);
}

bool CViewerMode::RenamePageTitle(const std::string& caption) {
    const int maximum = kPathLimit - static_cast<int>(state_.folderPath.size()) -
                        static_cast<int>(state_.item.TextExt.size());
    // The lambda may hold `caption` by reference because AskTitle calls it before returning.
    return AskTitle(frame_, caption, state_.item.Title, maximum,
                    [this, &caption](const std::string& title) -> std::optional<bool> {
                        return TakePageTitle(caption, title);
                    });
}

// The page's files move to the new title (its attached text with its own
// extension) and its record follows; nothing when another item or another
// file has that name (empty answer: ask again), or when a move fails.
std::optional<bool> CViewerMode::TakePageTitle(const std::string& caption,
                                               const std::string& title) {
    CFolderDB& db = *state_.folderDb;
    ItemInfo& item = state_.item;
    std::int32_t found = 0;
    std::int32_t other = 0;
    if (ShowFolderDbError(db.FindItem(title, item.ItemExt, found, other), false, &db) != 0)
        return false;
    const std::string oldName = item.Title + "." + item.ItemExt;
    const std::string newName = title + "." + item.ItemExt;
    const std::string oldPath = platform::JoinPath(state_.folderPath, oldName);
    const std::string newPath = platform::JoinPath(state_.folderPath, newName);
    // The item found may be this page itself, which is no conflict. The second test catches files
    // on disk that the database does not list.
    if ((found != 0 && other != item.ItemNo) || OtherFileAt(newPath, oldPath)) return std::nullopt;
    const PageRename done = RenamePageFiles(state_.folderPath, oldName, newName, item.TextExt);
    // The move can still find the name taken after both checks above; that too asks again instead
    // of giving up.
    if (done.outcome == PageRenameOutcome::NameTaken) return std::nullopt;
    if (done.outcome != PageRenameOutcome::Renamed) {
        platform::Warn(MoveFailure(done.outcome), caption);
        return false;
    }
    // The changes go into a copy, so the page shown keeps its old title until the database has
    // accepted the new one.
    ItemInfo renamed = item;
    renamed.Title = title;
    renamed.LastModifiedDate = platform::OleDate::Now().ToYmd();
    renamed.LastAccessedDate = renamed.LastModifiedDate;
    if (ShowFolderDbError(db.SetItemInfo(renamed, fieldmask::kItemRenamed), false, &db) != 0) {
        // The files have moved but the record has not, so they are moved back; otherwise the
        // database would name a file that is no longer there.
        UndoPageRename(state_.folderPath, oldName, newName, item.TextExt, done);
        return false;
    }
    // `item` refers to the viewer state's page, so this assignment is what the frames and later
    // saves see.
    item = renamed;
    container_->ImageFrame()->SetImagePath(newPath);
    if (!item.TextExt.empty()) container_->TextFrame()->SetTextPath(newPath + "." + item.TextExt);
    if (IsStack()) {
        ReplaceShownLine(*titleBar_->PageCombo(), page_ - 1, newName);
    } else {
        ReplaceShownLine(*titleBar_->DocumentCombo(), docIndex_, newName);
    }
    // The launch panel was given the old file name, so it is run again with the new one.
    if (!ShowsImage() && launchConfirm_) launchConfirm_->Run(state_.folderPath, newName);
    return true;
}

// Only the stack's record changes and no file moves, so a failed store needs no undoing.
bool CViewerMode::RenameDocumentTitle(const std::string& caption) {
    CFolderDB& db = *state_.folderDb;
    return AskTitle(frame_, caption, stack_.StackTitle, kStackTitleLimit,
                    [this, &db](const std::string& title) -> std::optional<bool> {
                        std::int32_t found = 0;
                        std::int32_t other = 0;
                        if (ShowFolderDbError(db.FindStack(title, found, other), false, &db) != 0)
                            return false;
                        // AskTitle has already turned away the unchanged title, so a match counts
                        // as taken and the user is asked again.
                        if (found != 0) return std::nullopt;
                        StackInfo renamed = stack_;
                        renamed.StackTitle = title;
                        renamed.LastModifiedDate = platform::OleDate::Now().ToYmd();
                        renamed.LastAccessedDate = renamed.LastModifiedDate;
                        if (ShowFolderDbError(db.SetStackInfo(renamed, fieldmask::kStackRenamed),
                                              false, &db) != 0)
                            return false;
                        stack_ = renamed;
                        ReplaceShownLine(*titleBar_->DocumentCombo(), docIndex_, title);
                        return true;
                    });
}

void CViewerMode::ReplaceShownLine(QComboBox& combo, int line, const std::string& text) {
    // An index of -1, as docIndex_ has when no document is shown, is passed over quietly.
    if (line < 0 || line >= combo.count()) return;
    combo.setItemText(line, QString::fromStdString(text));
    combo.setCurrentIndex(line);
}
