/*
 * Shows the folders below the desktop folder as a tree and carries out creating, deleting,
 * recolouring, renaming and moving them on disk. Children are read from disk when a folder is
 * expanded and dropped when it collapses. Commands and drags leave the folder they act on in
 * targetItem_, from which the handlers take it. Changes go to disk first and to the items after,
 * and the document is told to close or follow a folder that is affected. Label edits and dropped
 * files are finished through queued calls, once the editor or the drop event is done with.
 */
#include "app/folder_tree.h"

#include <sys/stat.h>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <cerrno>
#include <unordered_set>

#include "app/dlg_color_choice.h"
#include "app/document/fb3_doc.h"
#include "app/document/folder_labels.h"
#include "app/document/folder_listing.h"
#include "app/document/folder_moves.h"
#include "app/document/import_progress.h"
#include "app/folder_tree_icons.h"
#include "panes/dropped_file_paths.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "store/folder_files.h"
#include "store/folder_info.h"
#include "store/known_folders.h"

namespace {

constexpr int kRootData = 1;
constexpr int kDataRole = Qt::UserRole;
constexpr std::string_view kFolderInfoFile = "info.ini";

bool IsRoot(const QTreeWidgetItem* item) {
    return item != nullptr && item->data(0, kDataRole).toInt() == kRootData;
}

int ColourValueOf(const std::string& folder) {
    return ReadFolderInfo(platform::JoinPath(folder, kFolderInfoFile), 0);
}

// A folder's item shows its expand button when it holds a listable folder.
QTreeWidgetItem::ChildIndicatorPolicy ButtonFor(const std::string& folder) {
    return HasSubfolders(folder) ? QTreeWidgetItem::ShowIndicator
                                 : QTreeWidgetItem::DontShowIndicatorWhenChildless;
}

// Strictly below: an item is not its own descendant, and a null item gives false.
bool IsDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) {
        if (up == ancestor) return true;
    }
    return false;
}

// `text` must hold `mark`, or the replace throws std::out_of_range. Only the first mark is
// replaced, so a folder name that itself holds "%s" goes in unchanged.
std::string Replaced(std::string text, std::string_view mark, std::string_view by) {
    return text.replace(text.find(mark), mark.size(), by);
}

// The editor of a folder's label: it keeps the Tab key, and hands the edited
// text to the tree once the editor has closed (the tree may show messages
// and open the editor again).
class FolderLabelDelegate final : public QStyledItemDelegate {
public:
    explicit FolderLabelDelegate(CFolderTree& tree) : QStyledItemDelegate(&tree), tree_(tree) {}

    // A null editor refuses the edit, which keeps the desktop item from being renamed.
    // OnBeginLabelEdit also records the label and path that the rename needs later.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (!tree_.OnBeginLabelEdit(ItemOf(index))) return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    // A null text means an ordinary edit that starts with the item's own label. An empty text that
    // is not null is still a refused label to be shown again.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = tree_.TakeReopenText();
        if (text.isNull()) return QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(text);
    }

    // The model is not written here: the item keeps its old label until the folder has been
    // renamed on disk. The persistent index follows the item while the call is queued and turns
    // invalid if the item is deleted.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        const QPersistentModelIndex edited(index);
        const auto* line = qobject_cast<QLineEdit*>(editor);
        const QString text = line != nullptr ? line->text() : QString();
        QMetaObject::invokeMethod(
            &tree_, [this, edited, text] { tree_.OnEndLabelEdit(ItemOf(edited), text); },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Swallowed here, since the base class would commit the text on Tab and open the
            // editor of the next item.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    QTreeWidgetItem* ItemOf(const QModelIndex& index) const { return tree_.ItemOfIndex(index); }

    CFolderTree& tree_;
};

}  // namespace

CFolderTree::CFolderTree(CFB3Doc& document, QWidget* parent)
    : QTreeWidget(parent), document_(document), images_(FolderTreeImages()) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new FolderLabelDelegate(*this));
    // Without tracking, moves with no button held would not reach mouseMoveEvent and `hovered`
    // would not be sent.
    setMouseTracking(true);
    setIconSize(QSize(16, 16));
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this, &CFolderTree::OnItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &CFolderTree::OnItemCollapsed);
}

// Starts the tree over with only the desktop item. The remembered item pointers are reset before
// clear() deletes the items they point to.
void CFolderTree::SetDesktop(const std::string& path) {
    desktopPath_ = platform::WithTrailingSeparator(path);
    ClearSelection();
    targetItem_ = highlighted_ = pressedItem_ = dropTarget_ = nullptr;
    {
        const QSignalBlocker quiet(this);
        clear();
    }
    auto* root = new QTreeWidgetItem(this, {QString::fromUtf8("デスクトップ")});
    root->setData(0, kDataRole, kRootData);
    root->setFlags(root->flags() & ~Qt::ItemIsEditable);
    SetItemIcons(root, ColourValueOf(desktopPath_));
    SetButton(root);
    // Expanding sends itemExpanded, and OnItemExpanded lists the first level.
    root->setExpanded(true);
}

// Gives 1 when the folder is selected, 0 when there is no root or an item on the way has no
// children, and -1 when the path lies outside the desktop or a name is not found. With the desktop
// /d/ and the path /d/a/b, the rest is a/b/: a is found and expanded, then b is found and selected
// without being expanded.
int CFolderTree::SelectPath(const std::string& path) {
    currentPath_ = platform::WithTrailingSeparator(path);
    QTreeWidgetItem* item = RootItem();
    if (item == nullptr) return 0;
    if (!currentPath_.starts_with(desktopPath_)) return -1;
    std::string_view rest = std::string_view(currentPath_).substr(desktopPath_.size());
    while (!rest.empty()) {
        if (item->childCount() == 0) return 0;
        const std::string_view component = rest.substr(0, rest.find('/'));
        rest.remove_prefix(std::min(rest.size(), component.size() + 1));
        QTreeWidgetItem* child = nullptr;
        for (int i = 0; i < item->childCount() && child == nullptr; ++i) {
            if (GetItemText(item->child(i)) == component) child = item->child(i);
        }
        if (child == nullptr) return -1;
        item = child;
        // Expanding lists the children, among which the next round looks for its name.
        if (!rest.empty()) item->setExpanded(true);
    }
    if (IsRoot(item)) item->setExpanded(true);
    // A change of the current item reaches OnCurrentItemChanged, which sends selectionChanged;
    // choosing the item that is already current sends nothing.
    setCurrentItem(item);
    return 1;
}

// Silent: with the signals blocked OnCurrentItemChanged does not run, so the path is cleared by
// hand.
void CFolderTree::ClearSelection() {
    const QSignalBlocker quiet(this);
    setCurrentItem(nullptr);
    currentPath_.clear();
}

// Builds the path upwards from the labels, ending in a slash: for b in a below /d/ it goes b/,
// a/b/, /d/a/b/. A null item gives an empty path, and an item not yet in the tree lacks the
// desktop's part.
std::string CFolderTree::GetItemPath(const QTreeWidgetItem* item) const {
    std::string path;
    for (; item != nullptr; item = item->parent()) {
        if (IsRoot(item)) return desktopPath_ + path;
        path = platform::WithTrailingSeparator(GetItemText(item)) + path;
    }
    return path;
}

std::string CFolderTree::GetItemText(const QTreeWidgetItem* item) const {
    return item != nullptr ? item->text(0).toStdString() : std::string();
}

// Null stands for the current item. Adds folders new on disk but removes none; PruneMissing does
// that.
void CFolderTree::RefreshItem(QTreeWidgetItem* item) {
    if (item == nullptr) item = currentItem();
    if (item == nullptr) return;
    FillChildren(item);
    SetButton(item);
}

// Pruning has to be done as well: FillChildren only adds, so vanished folders would otherwise stay
// listed.
void CFolderTree::RefreshTree() {
    if (QTreeWidgetItem* root = RootItem()) {
        PruneMissing(root);
        RelistExpanded(root);
    }
}

void CFolderTree::PruneMissing(QTreeWidgetItem* item) {
    // Backwards, as deleting a child moves the later ones down by one.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = item->child(i);
        const std::string folder = platform::WithoutTrailingSeparator(GetItemPath(child));
        if (platform::KindOf(folder) != platform::EntryKind::Folder) {
            delete child;
        } else if (child->isExpanded()) {
            // Collapsed folders are not entered; expanding one reads it from disk afresh.
            PruneMissing(child);
        }
    }
}

void CFolderTree::RelistExpanded(QTreeWidgetItem* item) {
    SetButton(item);
    if (!item->isExpanded()) return;
    FillChildren(item);
    for (int i = 0; i < item->childCount(); ++i)
        RelistExpanded(item->child(i));
}

// The names already listed are looked up in a set, and the new items join
// the tree in one insertion: a desktop of a thousand folders fills in time
// proportional to its folders.
int CFolderTree::FillChildren(QTreeWidgetItem* item) {
    const std::string folder = GetItemPath(item);
    const std::vector<std::string> names = ListableSubfolders(folder);
    std::unordered_set<std::string> listed;
    for (int i = 0; i < item->childCount(); ++i)
        listed.insert(GetItemText(item->child(i)));
    QList<QTreeWidgetItem*> added;
    for (const std::string& name : names) {
        if (!listed.contains(name)) added.append(MakeFolderItem(folder, name));
    }
    // New items go behind those already there, whatever their names.
    item->addChildren(added);
    return static_cast<int>(names.size());
}

// The item comes back outside the tree, and the caller has to add it.
QTreeWidgetItem* CFolderTree::MakeFolderItem(const std::string& parentPath,
                                             const std::string& name) {
    auto* item = new QTreeWidgetItem(QStringList{QString::fromUtf8(name)});
    item->setData(0, kDataRole, 0);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Built from `parentPath`, since GetItemPath needs a parent that the item does not have yet.
    const std::string folder =
        platform::WithTrailingSeparator(platform::JoinPath(parentPath, name));
    SetItemIcons(item, ColourValueOf(folder));
    item->setChildIndicatorPolicy(ButtonFor(folder));
    return item;
}

void CFolderTree::SetItemIcons(QTreeWidgetItem* item, int colourValue) {
    int image = 0;
    int selectedImage = 0;
    GetFolderImageIndex(IsRoot(item), colourValue, image, selectedImage);
    const auto at = [this](int index) {
        // The remainder keeps the index inside the set, which must not be empty: with 10 images,
        // index 12 shows image 2.
        return images_.at(static_cast<std::size_t>(index) % images_.size());
    };
    QIcon icon(at(image));
    icon.addPixmap(at(selectedImage), QIcon::Selected);
    item->setIcon(0, icon);
}

void CFolderTree::SetButton(QTreeWidgetItem* item) {
    item->setChildIndicatorPolicy(ButtonFor(GetItemPath(item)));
}

void CFolderTree::OnCurrentItemChanged(QTreeWidgetItem* current) {
    currentPath_ = GetItemPath(current);
    emit selectionChanged();
}

// Folders are read from disk at every expansion.
void CFolderTree::OnItemExpanded(QTreeWidgetItem* item) {
    // Reopening the root from OnItemCollapsed must not throw its children away and read them
    // again.
    if (keepingRootOpen_) return;
    qDeleteAll(item->takeChildren());
    FillChildren(item);
}

void CFolderTree::OnItemCollapsed(QTreeWidgetItem* item) {
    if (IsRoot(item)) {
        // The desktop cannot be closed: it is expanded again at once, its items kept.
        keepingRootOpen_ = true;
        item->setExpanded(true);
        keepingRootOpen_ = false;
        return;
    }
    // A selected folder below the collapsed one gives the selection to it.
    if (IsDescendant(currentItem(), item)) setCurrentItem(item);
    // Cleared before the children are deleted below, so that it does not point to a deleted item.
    if (IsDescendant(targetItem_, item)) targetItem_ = nullptr;
    qDeleteAll(item->takeChildren());
    SetButton(item);
}

void CFolderTree::SetDropHighlight(QTreeWidgetItem* item) {
    if (highlighted_ == item) return;
    if (highlighted_ != nullptr) highlighted_->setData(0, Qt::BackgroundRole, {});
    highlighted_ = item;
    if (item != nullptr) item->setData(0, Qt::BackgroundRole, palette().highlight().color());
}

// Gives 0 when the tree is hidden, the point lies outside it or no folder is there. The key is
// only a number, which ItemOfKey turns back into an item if that item still exists.
std::uintptr_t CFolderTree::FolderKeyAt(QPoint global) const {
    const QPoint point = viewport()->mapFromGlobal(global);
    if (!isVisible() || !viewport()->rect().contains(point)) return 0;
    return reinterpret_cast<std::uintptr_t>(itemAt(point));
}

// The key is compared with the items the tree holds, never followed: its
// item may have been deleted by a refresh.
QTreeWidgetItem* CFolderTree::ItemOfKey(std::uintptr_t key) const {
    if (key == 0) return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<CFolderTree*>(this)); *it != nullptr; ++it) {
        if (reinterpret_cast<std::uintptr_t>(*it) == key) return *it;
    }
    return nullptr;
}

// The folders next to the highlighted one come into view, so that a drag
// held at the tree's edge scrolls it.
void CFolderTree::ShowDropHighlight(std::uintptr_t key) {
    QTreeWidgetItem* item = ItemOfKey(key);
    if (item != nullptr && item != highlighted_) {
        for (QTreeWidgetItem* next : {itemAbove(item), itemBelow(item)})
            if (next != nullptr) scrollToItem(next);
    }
    SetDropHighlight(item);
}

void CFolderTree::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* item = itemAt(event->pos());
    if (item == nullptr) return event->ignore();
    SetDropHighlight(item);
    targetItem_ = item;
    QMenu menu(this);
    for (const auto& [id, text] : {std::pair{kCmdNewFolder, "フォルダの新規作成"},
                                   std::pair{kCmdDeleteFolder, "フォルダの削除"},
                                   std::pair{kCmdChangeColor, "色の変更..."}}) {
        if (id == kCmdChangeColor) menu.addSeparator();
        QAction* action = menu.addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setEnabled(!(id == kCmdDeleteFolder && IsRoot(item)));
    }
    // The menu runs its own event loop, in which the tree may change. RunCommand is given
    // targetItem_ and not `item`, as OnItemCollapsed clears that field when the item goes.
    QAction* chosen = menu.exec(event->globalPos());
    SetDropHighlight(nullptr);
    if (chosen == nullptr) return;
    // The action carries no modifier keys, so Shift is read as the choice is made; with a deletion
    // it means a permanent one.
    RunCommand(chosen->data().toInt(), targetItem_,
               QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
}

void CFolderTree::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !dragging_ && currentItem() != nullptr) {
        targetItem_ = currentItem();
        if (IsRoot(targetItem_)) {
            platform::Warn("デスクトップは削除できません。", "フォルダの削除");
        } else {
            const bool shiftHeld = event->modifiers() & Qt::ShiftModifier;
            // The deletion asks a question, so it waits until this key event is done; the index
            // tells whether the item still exists by then.
            const QPersistentModelIndex target(indexFromItem(targetItem_));
            QMetaObject::invokeMethod(
                this,
                [this, target, shiftHeld] {
                    if (target.isValid())
                        RunCommand(kCmdDeleteFolder, itemFromIndex(target), shiftHeld);
                },
                Qt::QueuedConnection);
        }
    }
    QTreeWidget::keyReleaseEvent(event);
}

// Sets targetItem_ for the handlers, which take no item of their own.
void CFolderTree::RunCommand(int id, QTreeWidgetItem* target, bool shiftHeld) {
    targetItem_ = target;
    if (target == nullptr) return;
    switch (id) {
        case kCmdNewFolder:
            return OnNewFolder();
        case kCmdDeleteFolder:
            return OnDeleteFolder(shiftHeld);
        case kCmdChangeColor:
            return OnChangeColor();
        default:
            return;
    }
}

void CFolderTree::OnNewFolder() {
    QTreeWidgetItem* parent = targetItem_;
    const std::string folder = GetItemPath(parent);
    const std::string name = NewFolderName(folder);
    if (::mkdir(platform::JoinPath(folder, name).c_str(), 0777) != 0) {
        return platform::Warn("フォルダの作成に失敗しました。", "フォルダの新規作成");
    }
    SetButton(parent);
    parent->setExpanded(true);
    // Expanding an item that is already open lists nothing, so the new folder is added here.
    FillChildren(parent);
    for (int i = 0; i < parent->childCount(); ++i) {
        // Opens the label for editing; a cancelled edit leaves the folder under its proposed name.
        if (GetItemText(parent->child(i)) == name) return editItem(parent->child(i));
    }
}

// Works on targetItem_. Nothing is closed or deleted before the question has been answered with
// OK.
void CFolderTree::OnDeleteFolder(bool permanent) {
    QTreeWidgetItem* item = targetItem_;
    const std::string folder = platform::WithoutTrailingSeparator(GetItemPath(item));
    if (IsRoot(item) || GetPathRelation(folder) != kPathUnrelated) {
        return platform::Warn("このフォルダは削除できません", "フォルダの削除");
    }
    const std::string question =
        Replaced("フォルダ '%s' とフォルダ内の全てのファイルを削除してもよろしいですか？", "%s",
                 GetItemText(item));
    if (platform::CurrentPrompter().ask(
            {question, "フォルダの削除の確認", platform::PromptIcon::Question},
            platform::PromptButtons::OkCancel,
            platform::PromptAnswer::Ok) != platform::PromptAnswer::Ok) {
        return;
    }
    // The shown folder is closed only if it is the deleted folder or lies in it, and before its
    // files go.
    if (platform::IsSameOrUnderFolder(document_.Holder().GetPath(), folder))
        document_.CloseCurrentFolder();
    if (RecycleOrDeletePath(folder, permanent) != 0) {
        platform::Warn("フォルダの削除に失敗しました。", "フォルダの削除");
        // A failed deletion may have removed part of the folder, so the items are refreshed. If
        // the folder survives and is the selected one, its list is built again, as the folder may
        // have been closed above.
        const QPersistentModelIndex deleted(indexFromItem(item));
        RefreshTree();
        if (deleted.isValid() && currentIndex() == deleted) {
            document_.MakeListForThumbView(GetItemPath(currentItem()), true);
        }
        return;
    }
    QTreeWidgetItem* parent = item->parent();
    if (targetItem_ == item) targetItem_ = nullptr;
    delete item;
    if (parent != nullptr && parent->childCount() == 0) {
        // On the desktop item OnItemCollapsed undoes this at once.
        parent->setExpanded(false);
        parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

void CFolderTree::OnChangeColor() {
    QTreeWidgetItem* item = targetItem_;
    CDlgColorChoice dialog(this);
    const int colour = dialog.exec();
    if (colour == CDlgColorChoice::kCancelled) return;
    // The colour sits above the low byte: colour 3 is stored as 768. The icon follows only once
    // the value has been written.
    const int value = colour * 256;
    if (!WriteFolderInfo(platform::JoinPath(GetItemPath(item), kFolderInfoFile),
                         std::to_string(value))) {
        return platform::Warn("書き込みが出来ませんでした。\n処理を中断します。", "Error");
    }
    SetItemIcons(item, value);
}

// Remembers the old label and the parent's path, from which RenameFolder builds both paths.
// SetLabelEditing(true) is taken back by OnEndLabelEdit or OnLabelEditCancelled, whichever ends
// the edit.
bool CFolderTree::OnBeginLabelEdit(QTreeWidgetItem* item) {
    if (item == nullptr || IsRoot(item)) return false;
    editLabel_ = GetItemText(item);
    editParentPath_ = GetItemPath(item->parent());
    document_.SetLabelEditing(true);
    return true;
}

void CFolderTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    // This hint means the edit was given up, as with Escape; an accepted edit ends through
    // setModelData and OnEndLabelEdit.
    if (hint == QAbstractItemDelegate::RevertModelCache) OnLabelEditCancelled();
}

void CFolderTree::OnLabelEditCancelled() {
    document_.SetLabelEditing(false);
}

// Hands the text out once, so the next ordinary edit starts from the item's label.
QString CFolderTree::TakeReopenText() {
    return std::exchange(reopenText_, QString());
}

// Runs queued after the editor has closed, so the item may be gone and `item` null. A label with a
// problem is shown again for correction, and an unchanged one causes no rename.
void CFolderTree::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
    document_.SetLabelEditing(false);
    if (item == nullptr) return;
    const std::string label = CleanFolderLabel(text.toStdString());
    if (const std::string problem = FolderLabelProblem(label); !problem.empty()) {
        platform::Alert(problem, "名前の変更");
        return ReopenLabelEdit(item, label);
    }
    if (label == editLabel_) return;
    RenameFolder(item, label);
}

void CFolderTree::RenameFolder(QTreeWidgetItem* item, const std::string& label) {
    // Closed before the rename whichever folder is shown; after a successful one the end of this
    // method selects it again if its database is found.
    document_.CloseCurrentFolder();
    const std::string oldPath = editParentPath_ + editLabel_;
    const std::string newPath = editParentPath_ + label;
    const int renamed = platform::RenameWithoutReplacing(oldPath, newPath);
    if (renamed != 0) {
        std::string message = "名前の変更に失敗しました。";
        if (renamed == EEXIST) {
            message =
                platform::KindOf(newPath) == platform::EntryKind::Folder
                    ? "指定された名前のフォルダがすでに存在します。別の名前を指定してください。"
                    : "指定された名前のファイルがすでに存在します。別の名前を指定してください。";
        } else if (renamed == ENAMETOOLONG) {
            message = "フォルダ名が長すぎます。";
        }
        platform::Alert(message, "名前の変更");
        return ReopenLabelEdit(item, label);
    }
    // The label changes only now that the disk has; GetItemPath reads labels, so paths built from
    // here on are the new ones.
    item->setText(0, QString::fromUtf8(label));
    // The selected folder may lie in the renamed one.
    currentPath_ = GetItemPath(currentItem());
    document_.FolderRenamedOrMoved(oldPath, newPath);
    // Asked after the document has been told of the new path, as the shown folder may lie in the
    // renamed one.
    const std::string shown = document_.Holder().GetPath();
    std::int32_t found = 0;
    if (!shown.empty() && document_.VerifyFolderDatabase(shown, found) == 0 && found != 0) {
        document_.SelectFolder(shown, false);
    }
}

void CFolderTree::ReopenLabelEdit(QTreeWidgetItem* item, const std::string& text) {
    // Set before the editor opens, because setEditorData takes it while editItem runs.
    reopenText_ = QString::fromUtf8(text);
    editItem(item);
}

void CFolderTree::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    pressedItem_ = event->button() == Qt::LeftButton && !IsRoot(item) ? item : nullptr;
    pressPoint_ = event->position().toPoint();
    QTreeWidget::mousePressEvent(event);
}

void CFolderTree::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_) return DragTo(point);
    if (pressedItem_ != nullptr && (event->buttons() & Qt::LeftButton)) {
        // A drag begins once the pointer has moved far enough, horizontal and vertical distance
        // added: with a limit of 10, 6 across and 4 down are enough.
        if ((point - pressPoint_).manhattanLength() >=
            QGuiApplication::styleHints()->startDragDistance()) {
            BeginDrag(pressedItem_);
            DragTo(point);
        }
        return;
    }
    emit hovered(-1);
    QTreeWidget::mouseMoveEvent(event);
}

void CFolderTree::mouseReleaseEvent(QMouseEvent* event) {
    pressedItem_ = nullptr;
    if (!dragging_) return QTreeWidget::mouseReleaseEvent(event);
    EndDrag();
}

void CFolderTree::BeginDrag(QTreeWidgetItem* item) {
    targetItem_ = item;
    dropTarget_ = nullptr;
    dragging_ = true;
}

void CFolderTree::DragTo(QPoint point) {
    QTreeWidgetItem* item = itemAt(point);
    if (item == dropTarget_) return;
    dropTarget_ = item;
    viewport()->setCursor(item != nullptr ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    if (item != nullptr) {
        if (QTreeWidgetItem* above = itemAbove(item)) scrollToItem(above);
        if (QTreeWidgetItem* below = itemBelow(item)) scrollToItem(below);
    }
    SetDropHighlight(item);
}

void CFolderTree::EndDrag() {
    // The drag is ended first, since DropFolder may show messages and delete the dragged item.
    dragging_ = false;
    viewport()->unsetCursor();
    SetDropHighlight(nullptr);
    DropFolder(targetItem_, std::exchange(dropTarget_, nullptr));
}

void CFolderTree::DropFolder(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
    if (dragged == nullptr || target == nullptr || target == dragged ||
        target == dragged->parent()) {
        return;
    }
    const std::string label = GetItemText(dragged);
    for (const QTreeWidgetItem* up = target; up != nullptr && !IsRoot(up); up = up->parent()) {
        if (up == dragged) {
            return platform::Alert(
                Replaced(
                    "%s を移動できません。受け側のフォルダは送り側フォルダのサブフォルダです。",
                    "%s", label),
                "フォルダの移動");
        }
    }
    const std::string oldPath = platform::WithoutTrailingSeparator(GetItemPath(dragged));
    const std::string newPath = platform::JoinPath(GetItemPath(target), label);
    if (platform::KindOf(newPath) != platform::EntryKind::Missing) {
        return platform::Alert(
            Replaced("このフォルダにはすでに '%s' フォルダが存在します。", "%s", label),
            "フォルダの移動");
    }
    // Closed after the checks above, so a drop they refuse leaves the shown folder open.
    if (platform::IsSameOrUnderFolder(document_.Holder().GetPath(), oldPath)) {
        document_.CloseCurrentFolder();
    }
    const FolderMoveResult moved = MoveFolder(oldPath, newPath);
    switch (moved) {
        case FolderMoveResult::Moved:
        // The new path holds the copied folder, so this goes on as a move and the leftover is
        // reported at the end.
        case FolderMoveResult::SourceNotRemoved:
            break;
        case FolderMoveResult::TargetMissing:
            return platform::Warn("移動先のフォルダを発見できませんでした。\n処理を中断します。",
                                  "フォルダの移動");
        case FolderMoveResult::SourceMissing:
            return platform::Warn("移動元のフォルダを発見できませんでした。\n処理を中断します。",
                                  "フォルダの移動");
        default:
            return platform::Warn("フォルダの移動に失敗しました。\n処理を中断します。",
                                  "フォルダの移動");
    }
    document_.FolderRenamedOrMoved(oldPath, newPath);
    if (target->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) SetButton(target);
    // A collapsed target needs no item; expanding it reads the folder from disk.
    if (target->isExpanded()) target->addChild(MakeFolderItem(GetItemPath(target), label));
    QTreeWidgetItem* formerParent = dragged->parent();
    if (targetItem_ == dragged) targetItem_ = nullptr;
    delete dragged;
    if (formerParent != nullptr && formerParent->childCount() == 0) SetButton(formerParent);
    if (moved == FolderMoveResult::SourceNotRemoved) {
        platform::Warn(
            "フォルダを移動先にコピーしましたが、移動元のフォルダを削除できませんでした。",
            "フォルダの移動");
        // Lists what is left of the original again, as its item has been deleted above.
        RefreshTree();
    }
}

void CFolderTree::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFilePaths(event->mimeData()).empty()) return event->ignore();
    event->acceptProposedAction();
}

void CFolderTree::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFilePaths(event->mimeData()).empty()) return event->ignore();
    event->acceptProposedAction();
}

// The import runs once the drop has been answered, so that the program the
// files came from is not kept waiting.
void CFolderTree::dropEvent(QDropEvent* event) {
    // Copied out now, because the event and its data are gone when the queued call runs.
    std::vector<std::string> paths = DroppedFilePaths(event->mimeData());
    if (paths.empty()) return event->ignore();
    event->acceptProposedAction();
    const QPoint point = event->position().toPoint();
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths), point] { ImportDroppedFiles(paths, point); },
        Qt::QueuedConnection);
}

void CFolderTree::ImportDroppedFiles(const std::vector<std::string>& paths, QPoint point) {
    // The item is looked up when the import starts, not at the drop. No item there, or the point
    // (0, 0), means the selected folder.
    QTreeWidgetItem* item = point.isNull() ? nullptr : itemAt(point);
    if (item == nullptr) item = currentItem();
    if (item == nullptr) return;
    const std::string folder = GetItemPath(item);
    {
        const std::unique_ptr<ImportProgress> progress = document_.ShowImportProgress();
        document_.ImportFileList(*progress, paths, folder);
    }
    // The list is built again only for the selected folder; files imported into another one do not
    // change what is shown.
    if (currentItem() == item) document_.MakeListForThumbView(folder, false);
}
