/*
 * Sends a holder entry one of two ways according to the record of its page. A page with ImageLevel
 * 1 goes to the host's viewer by index; anything else is started by its path, and the outcome
 * picks a warning or the date update. The records are read before either, so StampReferenced
 * writes back the same structures with one field altered.
 */
#include "panes/document_opening.h"

#include <cstdint>
#include <optional>
#include <string>

#include "panes/pane_host.h"
#include "panes/thumbnail_records.h"
#include "platform/ole_date.h"
#include "platform/open_with_associated_program.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/item_holder.h"

namespace document_opening {

namespace {

const std::string kCaption = "アプリケーションの起動";

// For a stack both the stack record and the shown page get the date. The masks limit each write to
// that field, and a failed stack write is shown without keeping the page from its own.
void StampReferenced(ThumbnailRecords& records, const ItemEntry& entry, StackInfo& stack,
                     ItemInfo& item) {
    const std::int32_t today = platform::OleDate::Now().ToYmd();
    if (entry.Kind == ObjectKey::kStack) {
        stack.LastAccessedDate = today;
        records.ShowFailure(records.SetStackInfo(entry, stack, fieldmask::kStackLastAccessedDate));
    }
    item.LastAccessedDate = today;
    records.ShowFailure(records.SetItemInfo(entry, item, fieldmask::kItemLastAccessedDate));
}

}  // namespace

void OpenDocument(ThumbnailRecords& records, PaneHost& host, int index) {
    if (!records.KeepFolderCurrent()) return;
    const ItemEntry& entry = records.Holder().GetAt(index);
    StackInfo stack;
    ItemInfo item;
    if (records.ShowFailure(records.GetObjectInfo(entry, stack, item))) return;
    // The viewer takes the index, not a path, and this route writes no dates here.
    if (item.ImageLevel == 1) return host.OpenInViewer(index);
    const std::string path = platform::JoinPath(records.FolderOf(entry), ItemFileName(item));
    switch (platform::OpenWithAssociatedProgram(path)) {
        case platform::OpenOutcome::Started:
            // Only a program that really started changes the dates; the three failures leave the
            // records as they were.
            return StampReferenced(records, entry, stack, item);
        case platform::OpenOutcome::NoProgramForType:
            return platform::Warn("このファイルは単独起動できません", kCaption);
        case platform::OpenOutcome::FileNotFound:
            return platform::Warn("ファイルを発見できません", kCaption);
        case platform::OpenOutcome::Failed:
            return platform::Warn("アプリケーションの起動に失敗しました", kCaption);
    }
}

}  // namespace document_opening
