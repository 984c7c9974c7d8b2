// CListPane: the document list of the main view, shown instead of the
// thumbnail pane in list mode. One row per document of the current folder
// (stacks and single items alike) in six columns: title, the title of the
// page shown, page count and the three dates; each row's data is the index
// of its entry in the item holder. It draws its rows itself, sorts them by a
// column (the same column again reverses the direction, and refills keep
// both), opens a document on a double-click (an image in the viewer, any
// other file with the desktop's program) and renames a document in place.
// Its column widths live in the profile. Records are read and written
// through ThumbnailRecords, the view is reached through PaneHost.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "panes/drag_cursor.h"
#include "panes/list_drag_images.h"
#include "panes/list_pane_model.h"
#include "panes/pane_host.h"
#include "panes/pane_selection.h"
#include "store/item_entry.h"
#include "store/records.h"

class ProfileStore;
class ThumbnailRecords;

class CListPane final : public QTreeView, public PaneSelection {
    Q_OBJECT

public:
    // The commands the pane handles.
    static constexpr int kCmdSortByTitle = 32822;
    static constexpr int kCmdSortByOfficialDate = 32823;
    static constexpr int kCmdSortByModifiedDate = 32824;
    static constexpr int kCmdSortByAccessedDate = 32825;
    static constexpr int kCmdSelectAll = 32828;
    static constexpr int kCmdRenameItem = 32897;
    static constexpr int kCmdOcr = 32826;
    static constexpr int kCmdDelete = 32827;
    static constexpr int kCmdExport = 32829;
    static constexpr int kCmdDuplicateItem = 32830;
    static constexpr int kCmdProperties = 32831;
    static constexpr int kCmdDuplicateStack = 32832;
    static constexpr int kCmdPageOrder = 32833;
    static constexpr int kCmdCopy = 32881;
    static constexpr int kCmdPaste = 32882;
    static constexpr int kCmdRenameStack = 32889;
    // The launch sub-menu's items, one per launcher slot.
    static constexpr int kCmdLaunchFirst = 2800;
    static constexpr int kCmdLaunchLast = 2813;

    // What a rename in place came to: done, or the reason it was refused.
    enum class RenameResult {
        Done = 0,
        StackTitleTaken = 1,
        StackForbiddenCharacter = 2,
        StackTitleTooLong = 3,
        StackTitleEmpty = 4,
        NoExtension = 5,
        ItemTitleTaken = 6,
        ItemForbiddenCharacter = 7,
        ItemTitleTooLong = 8,
        ExtensionTooLong = 9,
        ItemTitleEmpty = 10,
        ExtensionEmpty = 11,
        FileNameTaken = 12,
        ReadOnly = 13,
        TextRenameFailed = 14,
        BadPath = 100,
        // A database failure, already shown; nothing changed.
        FailureShown = -1,
    };

    // `profile` keeps the column widths; none leaves them at their defaults.
    CListPane(ThumbnailRecords& records, PaneHost& host, ProfileStore* profile,
              QWidget* parent = nullptr);
    // Keeps the column widths in the profile.
    ~CListPane() override;

    // Filling, as the document asks (its ListPaneApi tells what each does).
    void DeleteAllRows();
    void AddRow(int index, const StackInfo* stack, const ItemInfo& item);
    // The row of holder entry `index` (appended when missing) shows the
    // records: both given as they are; a stack alone with the page it
    // shows read; neither read whole.
    void UpdateRow(int index, const StackInfo* stack, const ItemInfo* item);
    int RowCount() const { return model_.rowCount(); }
    // Sorts by `column` (-1 keeps the current one; the current one again
    // reverses the direction); `showCount` reports the number of rows.
    void SortRows(int column, bool showCount);
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }
    QPoint ScrollPosition() const;
    void RestoreScrollPosition(QPoint position);
    // Scrolls the row of holder entry `index` wholly into view and makes it
    // the only selected row and the current one.
    void SelectOnlyEntry(int index);

    // The entry of the first selected row, in the rows' order; -1 when none.
    int FirstSelected() const;
    std::vector<int> SelectedEntries() const override;
    // The holder entry of a row.
    int EntryAt(int row) const { return model_.EntryAt(row); }
    const std::string& TextAt(int row, int column) const { return model_.TextAt(row, column); }

    // Opens the document of holder entry `index`.
    void OpenItem(int index);

    // The pane's commands, called, or posted to it as WM_COMMAND (the view
    // passes its commands on so).
    bool HasCommand(int id) const;
    void OnCommand(int id);

    // The context menu and the commands on the selected rows
    // (list_pane_commands.cpp).
    // Opens the context menu for the point `point` (viewport coordinates).
    void OnRightClick(QPoint point);
    void OnDeleteItems();
    void OnExport();
    void OnProperties();
    void OnPageOrder();
    void OnRenameStack();

private:
    // list_pane_commands.cpp
    void ShowRowMenu(int row, QPoint global);
    void ShowSpaceMenu(QPoint global);
    // The row of holder entry `index` shows the entry's three dates.
    void ShowDates(int index);

public:
    // Dragging rows and dropped files (list_pane_drag.cpp).
    // A left press on a row and a move beyond the start distance drag the
    // selected rows, tracked by the pane itself: their picture follows the
    // pointer over the view, a folder of the tree under it is highlighted,
    // and the release copies (Ctrl) or moves them there, or starts a
    // launcher button's program on them. Escape or another button ends the
    // drag with no drop.
    bool Dragging() const { return dragImage_ != nullptr; }
    // The picture following the pointer; null when no drag runs.
    QPixmap DragPicture() const;
    // The pictures of the row `row` and of every selected row, and where
    // they stand in the pane (viewport coordinates).
    list_drag_images::DragImage MakeRowDragImage(int row) const;
    list_drag_images::DragImage MakeSelectionDragImage() const;
    // Copies (`copy`) or moves the selected documents into the drop folder;
    // the documents moved leave the list.
    void CopyMoveToFolder(bool copy);
    // Imports files dropped on the pane into the current folder, with no
    // place for them (the list has none).
    void OnDropFiles(const std::vector<std::string>& paths);

    // Removes the holder entries `indices` and their rows; every other
    // row's entry is renumbered to the entry's new index, so rows and
    // holder stay in step.
    void RemoveEntries(std::vector<int> indices);

    // In-place renaming: the editor opens on a row's title; its text, once
    // committed, renames the document.
    bool OnBeginLabelEdit(int row);
    // The text the editor starts with.
    std::string EditText(int row) const;
    void OnEndLabelEdit(int row, const std::string& text);
    // Renames the document of the row to `newLabel` (a single item's with
    // its extension); Done with `date` the day of the change.
    RenameResult RenameEntry(int row, const std::string& newLabel, std::int32_t& date);
    bool LabelEditing() const { return labelEditing_; }
    using QTreeView::edit;

signals:
    // The number of documents shown, for the status bar.
    void countReported(int count);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    // list_pane_commands.cpp
    void contextMenuEvent(QContextMenuEvent* event) override;
    // list_pane_drag.cpp
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const ItemEntry& EntryOfRow(int row);
    bool IsItemRow(int row);
    bool ShowsExtensions() const;
    RenameResult RenameStack(const ItemEntry& entry, const std::string& title, std::int32_t today);
    RenameResult RenameItem(const ItemEntry& entry, const std::string& name, std::int32_t today);
    // Shows a database failure; false when there was none.
    bool ShowFailure(std::int32_t code);
    void ReadColumnWidths();
    void WriteColumnWidths();
    // Dragging rows (list_pane_drag.cpp); points in viewport coordinates.
    // True when a press or release belongs to a drag and goes no further.
    bool DragTakesPress(const QMouseEvent& event);
    bool DragTakesRelease(const QMouseEvent& event);
    void OnBeginDrag(QPoint point);
    void OnMouseMove(QPoint point, bool ctrl);
    void OnLButtonUp(bool ctrl);
    // The picture, the cursor and the target's highlight gone.
    void EndDrag();
    // Ends a drag with no drop; the rest of its press goes nowhere.
    void CancelDrag();
    void ReportHoveredRow(QPoint point);
    list_drag_images::DragRow DragRowOf(int row) const;
    // The widget the drag picture moves over: the view holding the pane.
    QWidget& ImageHost();

    ThumbnailRecords& records_;
    PaneHost& host_;
    ProfileStore* profile_;
    ListPaneModel model_;
    int sortColumn_ = 0;
    bool descending_ = false;
    bool labelEditing_ = false;
    // A click on the title of a row selected before opens the editor once
    // no second click made it a double-click.
    QTimer titleClick_;
    int pressedSelectedRow_ = -1;
    int clickedRow_ = -1;
    bool pressEndedEdit_ = false;
    bool releaseSwallowed_ = false;
    // A row drag: whether the left press was on a row and where, the
    // picture, what it would drop on now, and the entry last reported as
    // under the pointer.
    bool dragArmed_ = false;
    QPoint dragStart_;
    std::unique_ptr<QLabel> dragImage_;
    QPoint hotSpot_;
    PaneDropTarget dropTarget_;
    DragCursor dragCursor_;
    bool dragCancelled_ = false;
    // The rows were filled anew since the last report: the next one is made
    // whatever it says.
    static constexpr int kNothingReported = -2;
    int hoveredEntry_ = kNothingReported;
};
