// The main view as the pane's drop host: the folder tree as the target of
// a cell drag, and files dropped on the pane from a file manager.
#include <QTreeWidgetItem>

#include "app/document/fb3_doc.h"
#include "app/document/import_progress.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/disk_checks.h"

// The application bar takes no drops from the pane yet.
PaneDropTarget CFB3View::DropTargetAt(QPoint global) {
    const std::uintptr_t folder = tree_->FolderKeyAt(global);
    if (folder == 0) return {};
    return {.kind = PaneDropTarget::Kind::Folder, .folderItem = folder};
}

void CFB3View::ShowDropTarget(const PaneDropTarget& target) {
    tree_->ShowDropHighlight(target.folderItem);
}

std::optional<PaneDropFolder> CFB3View::DropFolder(std::uintptr_t folderItem) {
    const QTreeWidgetItem* item = tree_->ItemOfKey(folderItem);
    if (item == nullptr) return std::nullopt;
    return PaneDropFolder{.path = platform::WithoutTrailingSeparator(tree_->GetItemPath(item)),
                          .label = tree_->GetItemText(item),
                          .current = item == tree_->currentItem()};
}

// An empty folder path or a short disk stops the import before any file,
// whichever pane the files were dropped on.
void CFB3View::ImportDroppedFiles(const std::vector<std::string>& paths,
                                  std::optional<QPoint> contentPoint) {
    const std::string folder = document_.Holder().GetPath();
    if (folder.empty()) {
        return platform::Warn("インポート先のフォルダを発見できませんでした。\n処理を中断します。",
                              "インポート");
    }
    if (CheckDiskFreeSpace(folder)) return;
    {
        const std::unique_ptr<ImportProgress> progress = document_.ShowImportProgress();
        std::optional<PanePoint> dropPoint;
        if (contentPoint) dropPoint = PanePoint{.x = contentPoint->x(), .y = contentPoint->y()};
        document_.ImportFileList(*progress, paths, platform::WithTrailingSeparator(folder),
                                 dropPoint);
    }
    document_.MakeListForThumbView(folder, false);
}
