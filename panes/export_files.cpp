#include "panes/export_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "import/dlg_export2.h"
#include "panes/pane_host.h"
#include "panes/thumbnail_records.h"
#include "platform/paths.h"
#include "platform/pending_file.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/item_entry.h"

namespace {

// The extension of the file name, without its dot; empty when it has none.
std::string ExtensionOf(const std::string& path) {
    const std::string_view name = platform::FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

// The files of the element: a stack's pages in page order, or the item.
// False when its records cannot be read (the user is told where failures
// are reported).
bool ReadFiles(ThumbnailRecords& records, const ItemEntry& entry, std::vector<ItemInfo>& files) {
    std::int32_t code = 0;
    if (entry.Kind == ObjectKey::kStack) {
        code = records.GetPages(entry, files);
    } else {
        StackInfo stack;
        ItemInfo item;
        code = records.GetObjectInfo(entry, stack, item);
        files.push_back(item);
    }
    if (code == 0) return true;
    if (const std::optional<std::string> text = records.FailureText(code)) platform::Warn(*text);
    return false;
}

// Offers the element's files that exist; false when the export is to end
// (its records unreadable, or Cancel).
// The entry is copied: the holder may change while a dialog runs.
bool ExportElement(QWidget* owner, ThumbnailRecords& records, const ItemEntry entry,
                   std::string& lastPath) {
    std::vector<ItemInfo> files;
    if (!ReadFiles(records, entry, files)) return false;
    const std::string folder = records.FolderOf(entry);
    for (const ItemInfo& file : files) {
        const std::string source = platform::JoinPath(folder, ItemFileName(file));
        if (platform::KindOf(source) == platform::EntryKind::Missing) continue;
        if (ExportFile(owner, source, lastPath) == ExportAnswer::Cancelled) return false;
    }
    return true;
}

}  // namespace

ExportAnswer ExportFile(QWidget* owner, const std::string& source, std::string& lastPath) {
    const std::string proposed = lastPath.empty() ? source
                                                  : std::string(platform::FolderOf(lastPath)) +
                                                        std::string(platform::FileNameOf(source));
    CDlgExport2 dialog(owner, proposed, ExtensionOf(source));
    switch (dialog.DoModal()) {
        case CDlgExport2::Answer::Skip:
            return ExportAnswer::Skipped;
        case CDlgExport2::Answer::Cancel:
            return ExportAnswer::Cancelled;
        case CDlgExport2::Answer::Export:
            break;
    }
    const std::string& target = dialog.ChosenPath();
    int error = 0;
    {
        const WaitCursor waiting;
        error = platform::CopyToNewFile(source, target);
    }
    if (error != 0) {
        platform::Warn("次のファイルをエクスポートできませんでした。\n" + target, "エクスポート");
        return ExportAnswer::Failed;
    }
    lastPath = target;
    return ExportAnswer::Exported;
}

std::string FirstExportProposal() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return platform::WithTrailingSeparator(
        (!desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath())
            .toStdString());
}

void ExportEntries(QWidget* owner, ThumbnailRecords& records, PaneHost& host,
                   const std::vector<int>& indices) {
    const std::string proposal =
        host.LastExportPath().empty() ? FirstExportProposal() : host.LastExportPath();
    std::string lastPath = proposal;
    for (const int index : indices) {
        if (!records.Holder().IsValidIndex(index)) continue;
        if (!ExportElement(owner, records, records.Holder().GetAt(index), lastPath)) break;
    }
    if (lastPath != proposal) host.SetLastExportPath(lastPath);
}
