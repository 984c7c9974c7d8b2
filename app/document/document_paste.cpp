/*
 * Pastes clipboard references one at a time into a target folder whose database the document has
 * made current. PasteOne duplicates a document of the target itself, and sends one from another
 * folder through look-up, limit and clash checks to CopyDocument, which copies files first and
 * records second. The source connection is kept from one reference to the next while the folder
 * stays the same. Step::Next covers both a pasted and a skipped document, and Step::Stop ends the
 * loop, after which the source is closed and the pane filled anew.
 */
#include "app/document/document_paste.h"

#include <cerrno>

#include "app/core/settings_block.h"
#include "app/document/document_files.h"
#include "app/document/fb3_doc.h"
#include "app/document/paste_clash_check.h"
#include "app/document/paste_source_folder.h"
#include "app/document/registration_limit.h"
#include "app/document/stack_pages.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/disk_checks.h"
#include "store/folder_transaction.h"
#include "store/item_entry.h"
#include "store/known_folders.h"
#include "store/result_codes.h"
#include "store/show_folder_db_error.h"
#include "store/stored_position.h"

namespace {

const std::string kCaption = "文書の貼り付け";

// The name shown in messages: a stack has its title alone, an item its extension too, as in
// "plan.tif".
std::string NameOf(const clipboard_block::DocumentReference& reference) {
    return reference.stack ? reference.title : reference.title + "." + reference.extension;
}

void Tell(const std::string& text) {
    platform::Warn(text, kCaption, platform::Raise::MainWindow);
}

// Shows the error as well as testing for it, so a caller that gets true returns without a message
// of its own. `db` must be the database that gave the code.
bool Failed(std::int32_t code, const CFolderDB& db) {
    return ShowFolderDbError(code, false, &db) != fdb::kOk;
}

// A page's own file must be there, a plain file, to be copied.
bool IsPlainFile(const std::string& path) {
    return platform::KindOf(path) == platform::EntryKind::File;
}

// The files of the pages in `source` and their copies in `target`: each
// page's file, and its attached text where the source has one; nothing when
// a page's file is missing.
std::optional<TransferredFiles> PageFiles(const std::vector<ItemInfo>& pages,
                                          const std::string& source, const std::string& target) {
    TransferredFiles files;
    for (const ItemInfo& page : pages) {
        const std::vector<std::string> names = PageFileNames(page);
        for (std::size_t n = 0; n < names.size(); ++n) {
            const std::string from = platform::JoinPath(source, names[n]);
            if (!IsPlainFile(from)) {
                // Entry 0 is the page's own file, without which the document cannot be copied.
                // Entry 1 is the attached text, which is left out when the source lacks it.
                if (n == 0) return std::nullopt;
                continue;
            }
            files.sources.push_back(from);
            files.copies.push_back(platform::JoinPath(target, names[n]));
        }
    }
    return files;
}

}  // namespace

DocumentPaste::DocumentPaste(CFB3Doc& document) : document_(document) {}

DocumentPaste::Result DocumentPaste::Paste(const std::string& target,
                                           const std::vector<Reference>& references) {
    const WaitCursor wait;
    // This must succeed before the members below are set and the clash check is made, because
    // FolderDb() is on the target folder only from here on.
    if (!PrepareTarget(target)) return Result::NotStarted;
    target_ = target;
    canonicalTarget_ = platform::CanonicalPath(target);
    PasteClashCheck clashes(document_.FolderDb(), target_, kCaption);
    Result result = Result::Done;
    for (const Reference& reference : references) {
        if (PasteOne(reference, clashes) == Step::Stop) {
            result = Result::Stopped;
            break;
        }
    }
    // Reached after a stop as well, so the documents pasted before it still appear in the pane.
    CloseSource();
    document_.MakeListForThumbView(platform::WithTrailingSeparator(target_), false);
    return result;
}

bool DocumentPaste::PrepareTarget(const std::string& target) {
    // A true result from either check refuses the target, and the free space is looked at only
    // when the folder itself passed.
    if (CheckDestinationFolder(platform::WithTrailingSeparator(target),
                               "文書を貼り付けようとしましたが、貼り付け") ||
        CheckDiskFreeSpace(target)) {
        return false;
    }
    std::int32_t found = 0;
    if (document_.VerifyFolderDatabase(target, found) != fdb::kOk) return false;
    // A folder without a database gets an empty one from the program's "db" folder, before
    // SelectFolder opens it below.
    if (found == 0) {
        CFolderDB& db = document_.FolderDb();
        if (Failed(db.InitFolder(platform::JoinPath(ProgramFolder(), "db"), target), db))
            return false;
    }
    if (!document_.SelectFolder(target, true)) {
        platform::Warn("パスが不正です。(VMEP:01)");
        return false;
    }
    return true;
}

DocumentPaste::Step DocumentPaste::PasteOne(const Reference& reference, PasteClashCheck& clashes) {
    const std::optional<std::string> folder = PasteSourceFolder(reference.folder);
    if (!folder) {
        TellNotFound(NameOf(reference));
        return Step::Next;
    }
    // A plain string comparison, hence the canonical form of the target. It comes before
    // OpenSource, so the target's own database is not opened a second time as a source.
    if (*folder == canonicalTarget_) return Duplicate(reference);
    if (!OpenSource(*folder)) {
        TellNotFound(NameOf(reference));
        return Step::Next;
    }
    return reference.stack ? PasteStack(reference, clashes) : PasteItem(reference, clashes);
}

DocumentPaste::Step DocumentPaste::Duplicate(const Reference& reference) {
    CloseSource();
    const std::optional<std::int32_t> number = Find(document_.FolderDb(), reference);
    // Nothing means the look-up failed and its error was shown; 0 means there is no such document,
    // which is still to be told.
    if (!number) return Step::Next;
    if (*number == 0) {
        TellNotFound(NameOf(reference));
        return Step::Next;
    }
    const ObjectKey key{reference.stack ? ObjectKey::kStack : ObjectKey::kItem, *number};
    ItemHolder& holder = document_.Holder();
    // Duplicating takes an index into the holder, not a record number, so the entry with the key
    // found is searched for. The loop returns right after the call and does not go on over a
    // holder that may have changed.
    for (int index = 0; index < holder.GetSize(); ++index) {
        if (holder.GetAt(index).Key() != key) continue;
        const bool stopped =
            reference.stack
                ? document_.DuplicateStack(nullptr, index, CopyPlacement::NoPosition, false, false)
                : document_.DuplicateItem(nullptr, index, CopyPlacement::NoPosition, false, false);
        return stopped ? Step::Stop : Step::Next;
    }
    return Step::Next;
}

DocumentPaste::Step DocumentPaste::PasteStack(const Reference& reference,
                                              PasteClashCheck& clashes) {
    const std::optional<std::int32_t> stackNo = Find(source_, reference);
    if (!stackNo) return Step::Next;
    if (*stackNo == 0) {
        TellNotFound(reference.title);
        return Step::Next;
    }
    StackInfo stack;
    std::vector<ItemInfo> pages;
    // The first failure ends the condition, so one message at most is shown and the pages are not
    // read when the stack's own record could not be.
    if (Failed(source_.GetStackInfo(*stackNo, stack), source_) ||
        Failed(ReadStackPages(source_, *stackNo, pages), source_)) {
        return Step::Next;
    }
    CFolderDB& target = document_.FolderDb();
    // The whole stack is weighed against the limit at once: one of 12 pages asks for room for 12,
    // so it is not pasted in part.
    if (RegistrationLimitReached(target, static_cast<std::int32_t>(pages.size()),
                                 document_.Settings().RegistrationLimit, kCaption)) {
        return Step::Stop;
    }
    const std::optional<std::int32_t> clash = Find(target, reference);
    if (!clash) return Step::Next;
    if (*clash != 0) {
        clashes.TellDocumentClash(stack.StackTitle);
        return Step::Next;
    }
    // Every page is checked before any file is copied, so a clash on the last page leaves nothing
    // to undo.
    for (const ItemInfo& page : pages)
        if (clashes.Refused(page, PasteClashCheck::FileClash::AsFile)) return Step::Next;
    return CopyDocument({ObjectKey::kStack, *stackNo}, pages, stack.StackTitle);
}

DocumentPaste::Step DocumentPaste::PasteItem(const Reference& reference, PasteClashCheck& clashes) {
    // A single item asks for room for one, and at the limit the paste stops before the source is
    // even searched.
    if (RegistrationLimitReached(document_.FolderDb(), 1, document_.Settings().RegistrationLimit,
                                 kCaption)) {
        return Step::Stop;
    }
    const std::optional<std::int32_t> itemNo = Find(source_, reference);
    if (!itemNo) return Step::Next;
    ItemInfo item;
    // With number 0 there is no record to read; `item` then keeps its defaults and the next test
    // reports the document as not found.
    if (*itemNo != 0 && Failed(source_.GetItemInfo(*itemNo, item), source_)) return Step::Next;
    // A page of a stack is not the single item that was copied.
    if (*itemNo == 0 || item.InStack != 0) {
        TellNotFound(NameOf(reference));
        return Step::Next;
    }
    if (clashes.Refused(item, PasteClashCheck::FileClash::AsDocument)) return Step::Next;
    return CopyDocument({ObjectKey::kItem, *itemNo}, {item}, NameOf(reference));
}

DocumentPaste::Step DocumentPaste::CopyDocument(const ObjectKey& source,
                                                const std::vector<ItemInfo>& pages,
                                                const std::string& name) {
    // The list of files is complete before the first copy, so a missing page file skips the
    // document with the target untouched.
    const std::optional<TransferredFiles> files = PageFiles(pages, sourceFolder_, target_);
    if (!files) {
        TellNotFound(name);
        return Step::Next;
    }
    if (const std::optional<FileCopyFailure> failure = CopyAllOrNone(*files)) {
        // A user's used-up disk quota (EDQUOT) is told as a full disk. In either case
        // CopyAllOrNone has already removed this document's earlier copies.
        const bool full = failure->error == ENOSPC || failure->error == EDQUOT;
        Tell(full ? "空き容量が不足しています。\n処理を中断します。"
                  : "ファイルの複製中にエラーが発生しました。\n処理を中断します。");
        return Step::Stop;
    }
    // The files are in place before their records are written. When the records fail, the new
    // files are removed again and the paste goes on with the next reference.
    if (!CopyRecords(source)) RemoveFilesTellingKept(files->copies);
    return Step::Next;
}

bool DocumentPaste::CopyRecords(const ObjectKey& source) {
    CFolderDB& target = document_.FolderDb();
    // Every failure below returns before Commit, so the copied rows and the cleared position enter
    // the target together or not at all.
    FolderTransaction transaction(target);
    if (Failed(transaction.Begin(), target)) return false;
    ObjectKey copy;
    // The first argument is 1 for a stack and 0 for an item. `copy` receives the key of the new
    // document in the target, and an error is looked up in the source, on which the call is made.
    if (Failed(source_.DupTo(source.Kind == ObjectKey::kStack ? 1 : 0, source.Number, target, copy),
               source_)) {
        return false;
    }
    // The copied position belongs to the source folder's layout; without it the document is placed
    // as a new cell.
    return !Failed(ClearStoredPosition(target, copy), target) &&
           !Failed(transaction.Commit(), target);
}

bool DocumentPaste::OpenSource(const std::string& folder) {
    // A run of references into one folder reuses the connection. After a failed opening IsOpen()
    // is false, so the next reference tries again although sourceFolder_ already matches.
    if (source_.IsOpen() && sourceFolder_ == folder) return true;
    CloseSource();
    sourceFolder_ = folder;
    return source_.OpenFolder(folder, 1) == fdb::kOk;
}

void DocumentPaste::CloseSource() {
    if (source_.IsOpen()) static_cast<void>(source_.CloseFolder());
}

std::optional<std::int32_t> DocumentPaste::Find(CFolderDB& db, const Reference& reference) const {
    std::int32_t found = 0;
    std::int32_t number = 0;
    const std::int32_t code =
        reference.stack ? db.FindStack(reference.title, found, number)
                        : db.FindItem(reference.title, reference.extension, found, number);
    // A title that breaks the title rule names no document.
    if (code == fdb::kBadArgument) return 0;
    // Comes after the test for kBadArgument, which would otherwise be shown as a database error
    // instead of counting as not found.
    if (Failed(code, db)) return std::nullopt;
    return found != 0 ? number : 0;
}

void DocumentPaste::TellNotFound(const std::string& name) const {
    Tell("文書「 " + name +
         " 」を貼り付けようとしましたが、コピーした文書を発見できませんでした。");
}
