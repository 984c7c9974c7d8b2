#include "import/files/multi_file_import.h"

#include <algorithm>

#include "app/core/settings_block.h"
#include "app/document/fb3_doc.h"
#include "app/document/import_progress.h"
#include "import/files/file_import.h"
#include "import/files/file_registration.h"
#include "import/files/page_file.h"
#include "import/import_names.h"
#include "import/title_lookup.h"
#include "platform/crash_point.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/pending_file.h"
#include "store/folder_files.h"
#include "store/show_folder_db_error.h"

namespace {

constexpr std::string_view kDefaultTextExtension = "TXT";

// Entry `index` of a list parallel to the files; empty beyond its end.
std::string EntryOf(const std::vector<std::string>& list, std::size_t index) {
    return index < list.size() ? list[index] : std::string();
}

// The extension of an attached text file's name; nothing when the name is
// not a plain file name or the extension is not one a page may carry.
std::optional<std::string> TextExtensionOf(const std::string& text) {
    if (text.empty() || platform::FileNameOf(text) != text) return std::nullopt;
    const std::size_t dot = text.rfind('.');
    const std::string extension =
        dot == std::string::npos ? std::string(kDefaultTextExtension) : text.substr(dot + 1);
    const int checked = ValidateTitleAndExt("x", extension);
    if (checked == kNameEmptyExtension || checked == kNameExtensionTooLong ||
        checked > kNameExtensionPosition) {
        return std::nullopt;
    }
    return extension;
}

// Copies the text file beside the item's page file and records its
// extension; the copy is removed when the registration does not commit.
// False when the item cannot be read (shown).
bool AttachText(CFolderDB& db, FileRegistration& registration, const ImportBatch& batch,
                std::size_t index, std::int32_t itemNo, const std::string& destination) {
    const std::string text = EntryOf(batch.texts, index);
    const std::optional<std::string> extension = TextExtensionOf(text);
    if (!extension) return true;
    ItemInfo item;
    if (ShowFolderDbErrorIfAny(db.GetItemInfo(itemNo, item))) return false;
    const std::string target =
        platform::JoinPath(destination, item.Title + "." + item.ItemExt + "." + *extension);
    if (platform::CopyToNewFile(platform::JoinPath(batch.sourceFolder, text), target) != 0) {
        return true;
    }
    registration.AddFile(target);
    item.TextExt = *extension;
    if (ShowFolderDbErrorIfAny(db.SetItemInfo(item, fieldmask::kTextExt))) DeleteFileForce(target);
    return true;
}

void MakeStack(CFolderDB& db, const std::string& title, const std::vector<ObjectKey>& items,
               const std::optional<PanePoint>& position, ObjectKey* key) {
    platform::CrashPoint("stacking");
    FolderTitleLookup lookup(db);
    StackInfo stack;
    stack.StackTitle = MakeUniqueStackTitle(lookup, title);
    stack.StackPosX = position ? position->x : 0;
    stack.StackPosY = position ? position->y : 0;
    stack.OfficialDate = stack.LastModifiedDate = stack.LastAccessedDate =
        platform::OleDate::Now().ToYmd();
    if (ShowFolderDbErrorIfAny(db.MergeN(stack, items))) return;
    stack.CurPageNo = 1;
    ShowFolderDbErrorIfAny(db.SetStackInfo(stack, fieldmask::kCurPageNo));
    if (key != nullptr) *key = {ObjectKey::kStack, stack.StackNo};
}

// Commits the rows of the files imported; when that fails, none of them
// counts as imported.
RunOutcome Commit(FileRegistration& registration, RunOutcome outcome, ObjectKey* key,
                  std::vector<ImportResult>* results) {
    if (registration.Commit()) return outcome;
    if (key != nullptr) *key = {};
    if (results != nullptr)
        std::replace(results->begin(), results->end(), ImportResult::Done, ImportResult::Stopped);
    return RunOutcome::Stopped;
}

}  // namespace

// The rows of every file and the stack are one registration: a crash
// leaves none of them. A stop keeps the files imported before it, without
// a stack.
RunOutcome ImportFileBatch(CFB3Doc& document, const ImportCaptures& captures,
                           const ImportBatch& batch, ImportProgress& progress, ObjectKey* key,
                           std::vector<ImportResult>* results) {
    const bool single = batch.files.size() == 1;
    FileRegistration registration(document.FolderDb());
    std::vector<ObjectKey> items;
    for (std::size_t i = 0; i < batch.files.size(); ++i) {
        progress.SetFileIndex(progress.FileIndex() + 1);
        progress.SetFileName(batch.files[i]);
        progress.SetPos(0);
        ObjectKey made;
        const std::string named = EntryOf(batch.titles, i);
        if (i + 1 < batch.files.size())
            StartCaptureAhead(captures, platform::JoinPath(batch.sourceFolder, batch.files[i + 1]));
        const ImportResult result = ImportOneFile(
            document, captures,
            {.source = platform::JoinPath(batch.sourceFolder, batch.files[i]),
             .folder = batch.destination,
             .title = named.empty() ? std::nullopt : std::optional<std::string>(named),
             .position = single ? batch.position : std::nullopt,
             .scanPostProcessing = batch.scanPostProcessing,
             .showMessages = batch.showMessages},
            &progress, &made, &registration);
        if (results != nullptr) results->push_back(result);
        if (result == ImportResult::FolderFull && batch.showMessages) {
            TellFolderFull(batch.destination, document.Settings().RegistrationLimit,
                           batch.files.size() - i);
        }
        if (result == ImportResult::Stopped || result == ImportResult::FolderFull)
            return Commit(registration, RunOutcome::Stopped, key, results);
        if (result != ImportResult::Done) continue;
        if (made.Kind == ObjectKey::kItem) {
            if (!AttachText(document.FolderDb(), registration, batch, i, made.Number,
                            batch.destination)) {
                return Commit(registration, RunOutcome::Stopped, key, results);
            }
            items.push_back(made);
        }
        if (single && key != nullptr) *key = made;
    }
    if (!single && (!batch.scanPostProcessing || document.Settings().KankyoScanCreateStack != 0))
        MakeStack(document.FolderDb(), batch.stackTitle, items, batch.position, key);
    return Commit(registration, RunOutcome::Done, key, results);
}
