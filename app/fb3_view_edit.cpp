// The view's commands on the selected documents: their routing to the pane
// that shows, their enable rules, making a stack of the selection and
// duplicating it, turning its image pages.
#include <QTreeWidgetItem>

#include "app/core/command_ids.h"
#include "app/dlg_copy_progress.h"
#include "app/document/fb3_doc.h"
#include "app/document/page_rotation.h"
#include "app/fb3_view.h"
#include "app/folder_tree.h"
#include "app/main_frame.h"
#include "panes/list_pane.h"
#include "panes/locked_updates.h"
#include "panes/message_key.h"
#include "panes/stack_title_choice.h"
#include "panes/thumbnail_pane.h"
#include "platform/disabled_window.h"
#include "platform/ole_date.h"
#include "platform/paths.h"
#include "platform/private_messages.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/item_holder.h"

namespace {

// The list pane's commands of its context menu that the view passes on.
constexpr int kListDelete = 32827;
constexpr int kListExport = 32829;
constexpr int kListProperties = 32831;
constexpr int kListPageOrder = 32833;

// How a command reaches the panes: the thumbnail pane's private message
// (about the first selected cell, and sent rather than posted, where
// marked) and the list pane's command (0: the view handles the list mode).
struct EditRoute {
    int command;
    int message;
    bool aboutFirst;
    bool sent;
    int listCommand;
};

constexpr EditRoute kEditRoutes[] = {
    {kCmdDeleteDocuments, WM_THUMB_DELETE, false, false, kListDelete},
    {kCmdSelectAll, WM_THUMB_SELECT_ALL, false, false, CListPane::kCmdSelectAll},
    {kCmdExport, WM_THUMB_EXPORT, false, false, kListExport},
    {kCmdUnstackPage, WM_THUMB_UNSTACK_PAGE, true, true, 0},
    {kCmdUnstackAll, WM_THUMB_UNSTACK_ALL, true, true, 0},
    {kCmdRenameTitle, WM_THUMB_RENAME, true, false, 0},
    {kCmdProperties, WM_THUMB_PROPERTIES, true, false, kListProperties},
    {kCmdOpen, WM_THUMB_OPEN, true, false, 0},
    {kCmdPageOrder, WM_THUMB_PAGE_ORDER, true, false, kListPageOrder},
};

const EditRoute* RouteOf(int id) {
    for (const EditRoute& route : kEditRoutes)
        if (route.command == id) return &route;
    return nullptr;
}

constexpr const char* kBadPath = "パスが不正です。(VMS:01)";

// The clockwise angle of a rotation command; 0 for any other command.
int RotationAngle(int id) {
    switch (id) {
        case kCmdRotateRight:
            return 90;
        case kCmdRotate180:
            return 180;
        case kCmdRotateLeft:
            return 270;
        default:
            return 0;
    }
}

}  // namespace

bool CFB3View::IsEditCommand(int id) {
    return RouteOf(id) != nullptr || id == kCmdMakeStack || id == kCmdNewFolderOfTree ||
           id == kCmdDuplicate || id == kCmdCopy || id == kCmdPaste || RotationAngle(id) != 0;
}

void CFB3View::OnEditCommand(int id) {
    switch (id) {
        case kCmdNewFolderOfTree:
            return OnNewFolder();
        case kCmdMakeStack:
            return MakeStackFromSelection();
        case kCmdDuplicate:
            return OnDuplicate();
        case kCmdCopy:
            return OnCopyDocuments();
        case kCmdPaste:
            return OnPasteDocuments();
        case kCmdRotateRight:
        case kCmdRotateLeft:
        case kCmdRotate180:
            return RotateSelection(RotationAngle(id));
        default:
            if (document_.PaneMode() == PaneMode::List) return OnListEditCommand(id);
            return OnThumbnailEditCommand(id);
    }
}

// A message about the first selected cell carries its key, so that the pane
// drops it when the holder changed meanwhile.
void CFB3View::OnThumbnailEditCommand(int id) {
    const EditRoute& route = *RouteOf(id);
    if (!route.aboutFirst) return platform::PostPrivateMessage(thumbnailPane_, route.message);
    const int first = thumbnailPane_->FirstSelected();
    if (first < 0 || !document_.Holder().IsValidIndex(first)) return;
    const platform::MessageKey key = ToMessageKey(document_.Holder().GetAt(first).Key());
    if (route.sent) {
        platform::SendPrivateMessage(thumbnailPane_, route.message, first, 0, key);
    } else {
        platform::PostPrivateMessage(thumbnailPane_, route.message, first, 0, key);
    }
}

void CFB3View::OnListEditCommand(int id) {
    if (const int listCommand = RouteOf(id)->listCommand; listCommand != 0) {
        if (id == kCmdPageOrder && listPane_->FirstSelected() < 0) return;
        return platform::PostPrivateMessage(listPane_, WM_COMMAND, listCommand);
    }
    const int first = listPane_->FirstSelected();
    if (first < 0) return;
    if (id == kCmdOpen) return listPane_->OpenItem(first);
    if (id != kCmdRenameTitle) return;
    if (IsStackEntry(first)) return document_.RenameTitle(first);
    listPane_->OnCommand(CListPane::kCmdRenameItem);
}

// A list-mode command whose handler the list pane does not have stays
// disabled.
bool CFB3View::EditCommandEnabled(int id) {
    const bool thumbnails = document_.PaneMode() == PaneMode::Thumbnails;
    if (const EditRoute* route = RouteOf(id); !thumbnails && route && route->listCommand != 0 &&
                                              !listPane_->HasCommand(route->listCommand)) {
        return false;
    }
    const std::vector<int> selected = ActiveSelection().SelectedEntries();
    const bool one = selected.size() == 1;
    const bool oneStack = one && IsStackEntry(selected.front());
    switch (id) {
        case kCmdDeleteDocuments:
        case kCmdExport:
        case kCmdDuplicate:
        case kCmdCopy:
            return !selected.empty();
        case kCmdSelectAll:
            return (thumbnails ? thumbnailPane_->CellCount() : listPane_->RowCount()) > 0;
        case kCmdMakeStack:
            return thumbnails && selected.size() >= 2;
        case kCmdUnstackPage:
        case kCmdUnstackAll:
            return thumbnails && oneStack;
        case kCmdRenameTitle:
        case kCmdProperties:
        case kCmdOpen:
            return one;
        case kCmdPageOrder:
            return oneStack;
        case kCmdRotateRight:
        case kCmdRotateLeft:
        case kCmdRotate180:
            // Asked at every update of the menus and the tool bar: a
            // record that cannot be read is not shown from here.
            return thumbnails && AnySelectedPagePasses(IsImagePage, false);
        default:
            return true;
    }
}

bool CFB3View::IsStackEntry(int index) const {
    ItemHolder& holder = document_.Holder();
    return holder.IsValidIndex(index) && holder.GetAt(index).Kind == ObjectKey::kStack;
}

// The tree's selected folder gets a new sub-folder, once the event being
// handled is done, as the tree's own command would.
void CFB3View::OnNewFolder() {
    QMetaObject::invokeMethod(
        tree_,
        [tree = tree_] {
            if (QTreeWidgetItem* item = tree->currentItem())
                tree->RunCommand(CFolderTree::kCmdNewFolder, item, false);
        },
        Qt::QueuedConnection);
}

void CFB3View::PlaceNewCells() {
    const WaitCursor wait;
    thumbnailPane_->PositionNewItems();
    if (thumbnailPane_->AutoSort()) {
        thumbnailPane_->ArrangeThumbnails(CThumbnailPane::kVisualOrder, false, false);
    } else {
        thumbnailPane_->RecalcScrollExtent(false, false);
    }
}

// The pane's updates stay off until the cells are replaced, on every way
// out. A failed merge leaves the folder as it was; the pane is filled from
// it anew so that it shows no stack that does not exist.
void CFB3View::MakeStackFromSelection() {
    ItemHolder& holder = document_.Holder();
    bool merged = false;
    {
        const WaitCursor wait;
        const LockedUpdates locked(*thumbnailPane_);
        if (!document_.SelectFolder(holder.GetPath(), true)) return platform::Warn(kBadPath);
        const std::vector<int> selected = thumbnailPane_->SelectedEntries();
        std::vector<ObjectKey> keys;
        std::vector<StackTitleSource> sources;
        for (const int index : selected) {
            const ItemEntry& entry = holder.GetAt(index);
            StackInfo stack;
            ItemInfo item;
            if (!document_.GetObjectInfo(entry.Key(), stack, item)) return;
            keys.push_back(entry.Key());
            sources.push_back(
                entry.Kind == ObjectKey::kStack
                    ? StackTitleSource{true, stack.StackPosX, stack.StackPosY, stack.StackTitle}
                    : StackTitleSource{false, item.SingleItemPosX, item.SingleItemPosY,
                                       item.Title});
        }
        if (keys.size() < 2) return;
        // A title that cannot be looked up ends the command before anything
        // changed.
        const ItemEntry& first = holder.GetAt(selected.front());
        bool lookUpFailed = false;
        const StackTitleChoice choice = ChooseStackTitle(sources, [&](const std::string& title) {
            std::int32_t found = 0;
            std::int32_t stackNo = 0;
            const std::int32_t code = thumbnailRecords_.FindStack(first, title, found, stackNo);
            if (auto text = thumbnailRecords_.FailureText(code)) {
                platform::Warn(*text);
                lookUpFailed = true;
            }
            return found != 0;
        });
        if (lookUpFailed) return;
        const StackTitleSource& chosen = sources[static_cast<std::size_t>(choice.index)];
        const std::int32_t today = platform::OleDate::Now().ToYmd();
        StackInfo stack{.StackTitle = choice.title,
                        .StackPosX = chosen.x,
                        .StackPosY = chosen.y,
                        .OfficialDate = today,
                        .LastModifiedDate = today,
                        .LastAccessedDate = today};
        if (auto text = thumbnailRecords_.FailureText(thumbnailRecords_.MergeN(stack, keys))) {
            platform::Warn(*text);
        } else {
            thumbnailPane_->ReplaceWithStack(selected, stack);
            merged = true;
        }
    }
    if (!merged) {
        return document_.MakeListForThumbView(platform::WithTrailingSeparator(holder.GetPath()),
                                              false);
    }
    PlaceNewCells();
}

// The copy progress shows over the disabled main window; the walk stops at
// the first duplicate that answers it stopped.
void CFB3View::OnDuplicate() {
    const bool thumbnails = document_.PaneMode() == PaneMode::Thumbnails;
    const std::vector<int> selected = ActiveSelection().SelectedEntries();
    frame_.activateWindow();
    {
        const DisabledWindow disabled(frame_);
        CDlgCopyProgress dialog(&frame_);
        dialog.Create(&frame_);
        dialog.SetMode(1);
        dialog.SetTexts({}, {});
        CopyPlacement placement = CopyPlacement::NoPosition;
        if (thumbnails) {
            placement = thumbnailPane_->AutoSort() ? CopyPlacement::RightOfSource
                                                   : CopyPlacement::BelowRightOfSource;
        }
        for (const int index : selected) {
            const bool stopped =
                IsStackEntry(index)
                    ? document_.DuplicateStack(&dialog, index, placement, true, false)
                    : document_.DuplicateItem(&dialog, index, placement, true, false);
            if (stopped) break;
        }
        if (thumbnails) {
            PlaceNewCells();
        } else {
            listPane_->SortRows(-1, true);
        }
        dialog.DestroyWindow();
    }
    frame_.activateWindow();
}

// The copy progress shows over the disabled main window. A cell whose shown
// page turned reads and fits its picture anew; the others keep theirs.
void CFB3View::RotateSelection(int angle) {
    if (document_.PaneMode() != PaneMode::Thumbnails ||
        (angle != 90 && angle != 180 && angle != 270))
        return;
    const std::vector<int> selected = thumbnailPane_->SelectedEntries();
    frame_.activateWindow();
    bool cancelled = false;
    {
        const DisabledWindow disabled(frame_);
        CDlgCopyProgress dialog(&frame_);
        dialog.Create(&frame_);
        dialog.SetMode(2);
        dialog.SetTexts({}, {});
        imaging::ImagingControl* control = document_.PrepareLeadControl(true);
        ItemHolder& holder = document_.Holder();
        if (control == nullptr || !document_.SelectFolder(holder.GetPath(), true)) {
            if (control != nullptr) platform::Warn("パスが不正です。(VR:01)");
            dialog.DestroyWindow();
            frame_.activateWindow();
            return;
        }
        PageRotation rotation(document_.FolderDb(), *control, holder.GetPath(),
                              document_.Settings(), dialog, angle);
        for (const int index : selected) {
            if (!holder.IsValidIndex(index)) continue;
            const ObjectKey key = holder.GetAt(index).Key();
            const PageRotation::Outcome outcome = rotation.RotateDocument(key);
            if (outcome == PageRotation::Outcome::ShownPageTurned) {
                thumbnailPane_->RefreshCell(key);
                thumbnailPane_->RepaintNow();
            }
            cancelled = outcome == PageRotation::Outcome::Cancelled;
            if (cancelled) break;
        }
        dialog.SetTexts({}, "表示更新処理中");
        rotation.StampDates(platform::OleDate::Now().ToYmd());
        if (cancelled) {
            document_.MakeListForThumbView(platform::WithTrailingSeparator(holder.GetPath()),
                                           false);
        } else {
            thumbnailPane_->RecalcScrollExtent(false, false);
        }
        dialog.DestroyWindow();
    }
    frame_.activateWindow();
}
