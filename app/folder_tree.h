// CFolderTree: the left pane of the main view. It shows the folders of the
// current desktop below one root item, reads them from disk as they are
// expanded, tells the view when the selected folder changes, and makes,
// renames, deletes (to the trash), colours and moves folders on disk,
// keeping the document's paths right when a folder is renamed or moved.
// Files dragged from a file manager and dropped on a folder are imported
// into it. Owned by the main view.
#pragma once

#include <QPixmap>
#include <QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

class CFB3Doc;

class CFolderTree final : public QTreeWidget {
    Q_OBJECT

public:
    // Commands of the tree's context menu.
    static constexpr int kCmdNewFolder = 32857;
    static constexpr int kCmdDeleteFolder = 32858;
    static constexpr int kCmdChangeColor = 32926;

    CFolderTree(CFB3Doc& document, QWidget* parent = nullptr);

    // Shows the folders below `path` (ending in "/" or not) under a new root.
    void SetDesktop(const std::string& path);
    // Selects the folder (below the desktop), expanding on the way: 1
    // selected, 0 a level has no sub-folders, -1 a folder was not found.
    int SelectPath(const std::string& path);
    // The selected folder, ending in "/"; empty when none is selected.
    const std::string& GetCurrentPath() const { return currentPath_; }
    // Leaves no folder selected.
    void ClearSelection();

    QTreeWidgetItem* RootItem() const { return topLevelItem(0); }
    QTreeWidgetItem* ItemOfIndex(const QModelIndex& index) const { return itemFromIndex(index); }
    // The item's folder, ending in "/"; empty for none.
    std::string GetItemPath(const QTreeWidgetItem* item) const;
    std::string GetItemText(const QTreeWidgetItem* item) const;
    // Lists the item's sub-folders not yet listed (the selected item when
    // none is given) and updates its expand button.
    void RefreshItem(QTreeWidgetItem* item);
    // Drops the items of folders that no longer exist and lists what is new
    // below the expanded items.
    void RefreshTree();
    // Adds a child for each listable sub-folder not yet listed; the number
    // of listable sub-folders.
    int FillChildren(QTreeWidgetItem* item);

    // Runs a command of the context menu on `target`; a folder deleted while
    // Shift is held is deleted for good instead of going to the trash.
    void RunCommand(int id, QTreeWidgetItem* target, bool shiftHeld);
    // Moves the folder of `dragged` into the folder of `target`, as a drop
    // does.
    void DropFolder(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

    // Imports the files into the folder under `point` (viewport
    // coordinates), or into the selected folder when the point is (0, 0) or
    // on no folder, with the import progress dialog; the pane shows the new
    // documents when that folder is the selected one.
    void ImportDroppedFiles(const std::vector<std::string>& paths, QPoint point);

    // Documents dragged from the panes: the key of the folder under the
    // screen point `global` (0: none), the item of a key while the tree
    // still has it (null once it is gone), and the drop highlight of a
    // key's item (0: none), which leaves the selection as it is and brings
    // the folders above and below it into view.
    std::uintptr_t FolderKeyAt(QPoint global) const;
    QTreeWidgetItem* ItemOfKey(std::uintptr_t key) const;
    void ShowDropHighlight(std::uintptr_t key);

    // The in-place editing of labels (called by the label editor).
    bool OnBeginLabelEdit(QTreeWidgetItem* item);
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);
    void OnLabelEditCancelled();
    // The text to put into the editor instead of the label when the edit
    // reopens after a refused name; taken once.
    QString TakeReopenText();

signals:
    // The selected folder changed; GetCurrentPath tells which.
    void selectionChanged();
    // The pointer moves over the tree, where no document is: -1, as the
    // panes report a pointer over no document.
    void hovered(int index);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // An item for the folder `name` in `parentPath`, not yet in the tree.
    QTreeWidgetItem* MakeFolderItem(const std::string& parentPath, const std::string& name);
    void SetItemIcons(QTreeWidgetItem* item, int colourValue);
    void SetButton(QTreeWidgetItem* item);
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnItemCollapsed(QTreeWidgetItem* item);
    void SetDropHighlight(QTreeWidgetItem* item);
    void OnNewFolder();
    void OnDeleteFolder(bool permanent);
    void OnChangeColor();
    void RenameFolder(QTreeWidgetItem* item, const std::string& label);
    void ReopenLabelEdit(QTreeWidgetItem* item, const std::string& text);
    void PruneMissing(QTreeWidgetItem* item);
    void RelistExpanded(QTreeWidgetItem* item);
    void BeginDrag(QTreeWidgetItem* item);
    void DragTo(QPoint point);
    void EndDrag();

    CFB3Doc& document_;
    std::vector<QPixmap> images_;
    std::string desktopPath_;
    std::string currentPath_;
    // The item the context menu, the Delete key or a drag acts on.
    QTreeWidgetItem* targetItem_ = nullptr;
    QTreeWidgetItem* highlighted_ = nullptr;
    // The label being edited and the folder holding its folder.
    std::string editLabel_;
    std::string editParentPath_;
    QString reopenText_;
    // A left press on a folder that may become a drag.
    QTreeWidgetItem* pressedItem_ = nullptr;
    QPoint pressPoint_;
    bool dragging_ = false;
    QTreeWidgetItem* dropTarget_ = nullptr;
    // Set while the root is expanded again after the user collapsed it.
    bool keepingRootOpen_ = false;
};
