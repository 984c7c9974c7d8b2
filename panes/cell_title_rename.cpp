/*
 * Carries a retyped title through checks, files and records, and reports how the edit ended.
 * StoredTitle supplies the text the editor opens with, which comes back as `initial` so that an
 * unchanged title can be recognised. RenameDocument and RenamePage both start with Begin, then
 * test the title rules, then look for a namesake, and write only after all of that has passed. The
 * caller's entry is updated last, once the records are stored, so an edit that fails or is refused
 * leaves it as it was.
 */
#include "panes/cell_title_rename.h"

#include <QString>

#include "import/import_names.h"
#include "panes/thumbnail_records.h"
#include "platform/prompter.h"
#include "store/item_entry.h"
#include "store/rename_page_files.h"

namespace cell_title {
namespace {

const char kCaption[] = "タイトルの変更";

void Tell(const std::string& text) {
    platform::Warn(text, kCaption);
}

// Shows the failure of a records call; true when there was one.
bool Failed(ThumbnailRecords& records, std::int32_t code) {
    // The result follows the code alone: a non-zero code that has no text shows nothing, yet the
    // caller still stops.
    const std::optional<std::string> text = records.FailureText(code);
    if (text) platform::Warn(*text);
    return code != 0;
}

// Removes white space at both ends only, so a title of nothing but spaces becomes empty and is
// left to the title rules.
std::string Trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

const std::string kForbidden = "タイトルには '*?][#|\"\\/:<> を含めないで下さい。";

std::string SameTitleMessage(const std::string& title) {
    return "フォルダ内に同名のタイトル「 " + title +
           " 」が存在します。\n別のタイトルを指定してください。";
}

// Why a document title breaks the rules; nothing when it keeps them.
std::optional<std::string> DocumentTitleRefusal(const std::string& title) {
    // Rules other than the two named here share the forbidden-characters text.
    const int rule = ValidateTitle(title);
    if (rule == 0) return std::nullopt;
    if (rule == kNameEmptyTitle) return "タイトルを入力して下さい。";
    if (rule == kNameTitleTooLong) return "タイトルが長すぎます。";
    return kForbidden;
}

// Why a page title with its extension breaks the rules.
std::optional<std::string> PageTitleRefusal(const std::string& title, const std::string& extension,
                                            std::size_t nameLimit) {
    const int rule = ValidateTitleAndExt(title, extension, nameLimit);
    switch (rule) {
        case 0:
            return std::nullopt;
        case kNameEmptyTitle:
            return "タイトルを入力してください。";
        case kNameTitleTooLong:
        case kNameTooLongForTextFile:
            return "タイトルが長すぎます。";
        case kNameEmptyExtension:
            return "タイトルには、ファイル形式に対応した拡張子も指定してください。";
        case kNameExtensionTooLong:
            return "タイトルの拡張子が長すぎます。";
        default:
            return kForbidden;
    }
}

// The user's message for a rename of the page's files that did not happen,
// and whether the editor opens again.
struct FileRefusal {
    const char* text;
    Ending ending;
};
// Refused reopens the editor, as for a taken or overlong name, which another title can cure; a
// read-only file or a failed text rename closes it. Renamed is listed only to complete the switch,
// since RenamePage asks here only after another outcome.
FileRefusal RefusalOf(PageRenameOutcome outcome) {
    switch (outcome) {
        case PageRenameOutcome::ReadOnly:
            return {"このファイルは書き込み禁止です。", Ending::Closed};
        case PageRenameOutcome::NameTaken:
            return {"このファイル名はすでに存在します。", Ending::Refused};
        case PageRenameOutcome::NameTooLong:
            return {"文書名が長すぎます。", Ending::Refused};
        case PageRenameOutcome::TextFailed:
            return {"アタッチテキストの名前の変更に失敗しました。", Ending::Closed};
        case PageRenameOutcome::Failed:
        case PageRenameOutcome::Renamed:
            break;
    }
    return {"文書名の変更が出来ませんでした。", Ending::Refused};
}

// An empty extension adds no dot: "scan" stays "scan", while "scan" with "tif" gives "scan.tif".
std::string FileName(const std::string& title, const std::string& extension) {
    return extension.empty() ? title : title + "." + extension;
}

// What an end starts from: the title typed, trimmed, and the records.
struct Edit {
    std::string title;
    StackInfo stack;
    ItemInfo item;
};

// The steps both ends begin with: an unchanged title ends the edit, and so
// does a refused folder check (told with `refusedFolder`) or records that
// cannot be read; nothing then, with `ending` saying how it ended.
std::optional<Edit> Begin(ThumbnailRecords& records, const ItemEntry& entry, bool folderMode,
                          const std::string& typed, const std::string& initial,
                          const char* refusedFolder, Ending& ending) {
    Edit edit{.title = Trimmed(typed)};
    // `ending` is set ahead of each test so that an early return already carries the right value.
    // After success it is left at Closed, so callers read it only when no edit came back.
    ending = Ending::Unchanged;
    // Compared before the folder or the records are touched, and after trimming: " scan " typed
    // over "scan" counts as unchanged.
    if (edit.title == initial) return std::nullopt;
    ending = Ending::Closed;
    if (folderMode && !records.KeepFolderCurrent()) {
        platform::Warn(refusedFolder);
        return std::nullopt;
    }
    // Fills both the stack and the item of the edit, the copies that the renames go on to work
    // with.
    if (Failed(records, records.GetObjectInfo(entry, edit.stack, edit.item))) return std::nullopt;
    return edit;
}

}  // namespace

std::optional<std::string> StoredTitle(ThumbnailRecords& records, const ItemEntry& entry,
                                       bool documentTitle) {
    StackInfo stack;
    ItemInfo item;
    if (Failed(records, records.GetObjectInfo(entry, stack, item))) return std::nullopt;
    return documentTitle ? stack.StackTitle : item.Title;
}

Renamed RenameDocument(ThumbnailRecords& records, ItemEntry& entry, bool folderMode,
                       const std::string& typed, const std::string& initial, std::int32_t today) {
    Ending ending = Ending::Unchanged;
    std::optional<Edit> edit =
        Begin(records, entry, folderMode, typed, initial, "パスが不正です。(TOTTEN:01)", ending);
    if (!edit) return {ending, {}};
    const std::string& title = edit->title;
    StackInfo& stack = edit->stack;
    if (const std::optional<std::string> refusal = DocumentTitleRefusal(title)) {
        Tell(*refusal);
        return {Ending::Refused, {}};
    }
    std::int32_t found = 0;
    std::int32_t other = 0;
    if (Failed(records, records.FindStack(entry, title, found, other))) return {Ending::Closed, {}};
    // A match that is this very stack is no clash; only another stack's number refuses the title.
    if (found != 0 && other != stack.StackNo) {
        Tell(SameTitleMessage(title));
        return {Ending::Refused, {}};
    }
    // These changes go to the edit's copy. The entry gets the same title and dates only after
    // SetStackInfo succeeds.
    stack.StackTitle = title;
    stack.LastModifiedDate = today;
    stack.LastAccessedDate = today;
    if (Failed(records, records.SetStackInfo(entry, stack, fieldmask::kStackRenamed))) {
        return {Ending::Closed, {}};
    }
    entry.Name = title;
    entry.LastModifiedDate = today;
    entry.LastAccessedDate = today;
    // The shown page goes back as it was read, since renaming the document alters only the stack.
    return {Ending::Stored, edit->item};
}

Renamed RenamePage(ThumbnailRecords& records, ItemEntry& entry, bool folderMode,
                   const std::string& typed, const std::string& initial, std::int32_t today) {
    Ending ending = Ending::Unchanged;
    std::optional<Edit> edit =
        Begin(records, entry, folderMode, typed, initial, "パスが不正です。(TOTTEN:02)", ending);
    if (!edit) return {ending, {}};
    const std::string& title = edit->title;
    StackInfo& stack = edit->stack;
    const ItemInfo& item = edit->item;
    const std::string folder = records.FolderOf(entry);
    const std::string& extension = item.ItemExt;
    // The length limit depends on the folder the file lies in, so it is worked out for each
    // rename.
    if (const std::optional<std::string> refusal =
            PageTitleRefusal(title, extension, FileNameLimit(folder))) {
        Tell(*refusal);
        return {Ending::Refused, {}};
    }
    std::int32_t found = 0;
    std::int32_t other = 0;
    if (Failed(records, records.FindItem(entry, title, extension, found, other))) {
        return {Ending::Closed, {}};
    }
    // The search includes the extension, and finding the item itself is no clash.
    if (found != 0 && other != item.ItemNo) {
        Tell(SameTitleMessage(FileName(title, extension)));
        return {Ending::Refused, {}};
    }
    // The old name is built from the item as read and is needed twice: to rename the files and to
    // move them back.
    const std::string oldName = ItemFileName(item);
    const std::string newName = FileName(title, extension);
    const PageRename done = RenamePageFiles(folder, oldName, newName, item.TextExt);
    if (done.outcome != PageRenameOutcome::Renamed) {
        const FileRefusal refusal = RefusalOf(done.outcome);
        Tell(refusal.text);
        return {refusal.ending, {}};
    }
    // The cell may stand for a stack, whose page is being renamed, or for a single item; this
    // decides which records are stored and whether the entry's name changes.
    const bool page = entry.Kind == ObjectKey::kStack;
    stack.LastModifiedDate = today;
    stack.LastAccessedDate = today;
    // Working on a copy keeps `item` as read.
    ItemInfo renamed = item;
    renamed.Title = title;
    renamed.LastModifiedDate = today;
    renamed.LastAccessedDate = today;
    // Records that still name the old files would lose them: the files go
    // back when the records cannot follow.
    if (Failed(records, records.StorePageTitle(entry, page ? &stack : nullptr, renamed))) {
        UndoPageRename(folder, oldName, newName, item.TextExt, done);
        return {Ending::Closed, {}};
    }
    // A stack's entry keeps its name when one of its pages is renamed. A single item's entry takes
    // the whole file name, "scan.tif" rather than "scan".
    if (!page) entry.Name = newName;
    entry.LastModifiedDate = today;
    entry.LastAccessedDate = today;
    return {Ending::Stored, renamed};
}

}  // namespace cell_title
