/*
 * Settles the manner of deletion once, then works through one element per call. The flag
 * AskDeletion returns is what DeleteDocument takes as `permanent`. DeleteDocument reads the pages
 * first, then removes their files, then unregisters the records. Refused paths gather in the
 * caller's `refused` list, which ReportRefusedFiles turns into one message.
 */
#include "panes/document_deletion.h"

#include <cstdint>

#include "panes/shift_state.h"
#include "panes/thumbnail_records.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_files.h"
#include "store/item_entry.h"

namespace document_deletion {

namespace {

const std::string kCaption = "文書の削除";
// The refused files named in full; the rest are counted.
constexpr std::size_t kNamedFiles = 10;

// The pages whose files the element has: a stack's in page order, or the
// item itself.
bool ReadPages(ThumbnailRecords& records, const ItemEntry& entry, std::vector<ItemInfo>& pages) {
    if (entry.Kind == ObjectKey::kStack)
        return !records.ShowFailure(records.GetPages(entry, pages));
    StackInfo stack;
    ItemInfo item;
    if (records.ShowFailure(records.GetObjectInfo(entry, stack, item))) return false;
    pages.push_back(std::move(item));
    return true;
}

// A file that is already missing counts as removed, so deleting again after a partial refusal can
// still finish. A nonzero result from the removal puts the path on `refused`.
void RemoveFile(const std::string& path, bool permanent, std::vector<std::string>& refused) {
    if (platform::KindOf(path) == platform::EntryKind::Missing) return;
    if (RecycleOrDeletePath(path, permanent) != 0) refused.push_back(path);
}

}  // namespace

std::optional<bool> AskDeletion(bool anySelected) {
    if (!anySelected) {
        platform::Warn("文書が選択されていません。", kCaption);
        return std::nullopt;
    }
    // Shift is read once, before the question, so the wording shown and the flag returned agree
    // even if the key is let go while the prompt is open.
    const bool permanent = ShiftHeld();
    const std::string question = permanent ? "文書を削除します。\nよろしいですか？"
                                           : "文書をごみ箱に移動します。\nよろしいですか？";
    const platform::PromptAnswer answer = platform::CurrentPrompter().ask(
        {question, kCaption, platform::PromptIcon::Question}, platform::PromptButtons::OkCancel,
        platform::PromptAnswer::Ok);
    if (answer != platform::PromptAnswer::Ok) return std::nullopt;
    return permanent;
}

Deletion DeleteDocument(ThumbnailRecords& records, const ItemEntry& entry, bool permanent,
                        std::vector<std::string>& refused) {
    std::vector<ItemInfo> pages;
    if (!ReadPages(records, entry, pages)) return Deletion::NotRead;
    const std::string folder = records.FolderOf(entry);
    // `refused` may already hold paths from earlier elements, so only growth counts: with 2
    // entries before and 3 after, this element is Kept.
    const std::size_t refusedBefore = refused.size();
    // A refusal does not stop the loop. The remaining files are still tried, so a Kept element may
    // have lost some of its files.
    for (const ItemInfo& page : pages) {
        const std::string file = platform::JoinPath(folder, ItemFileName(page));
        RemoveFile(file, permanent, refused);
        // The attached text is named after the whole page file, extension included: page "a.tif"
        // with TextExt "txt" gives "a.tif.txt".
        if (!page.TextExt.empty()) RemoveFile(file + "." + page.TextExt, permanent, refused);
    }
    if (refused.size() != refusedBefore) return Deletion::Kept;
    const std::int32_t unregistered = entry.Kind == ObjectKey::kStack
                                          ? records.UnregisterStack(entry)
                                          : records.UnregisterItem(entry);
    return records.ShowFailure(unregistered) ? Deletion::Kept : Deletion::Deleted;
}

void ReportRefusedFiles(const std::vector<std::string>& refused) {
    if (refused.empty()) return;
    std::string text = "次のファイルを削除できなかったため、その文書は残しました。";
    for (std::size_t i = 0; i < refused.size() && i < kNamedFiles; ++i)
        text += "\n" + refused[i];
    // With 12 refused files, 10 are listed and the last line counts the other 2.
    if (refused.size() > kNamedFiles)
        text += "\nほか " + std::to_string(refused.size() - kNamedFiles) + " 件";
    platform::Warn(text, kCaption);
}

}  // namespace document_deletion
