/*
 * Builds the cell menus from constant tables and translates a chosen command id into the request
 * it stands for. BuildCellMenu has GreyedOf collect the ids to disable, then walks the table
 * EntriesOf picks, adding commands, separators and the two sub-menus. PostOf later maps the id,
 * with the mode and the cell's index, to a receiver and a message, but sends nothing itself. A new
 * command therefore needs a table entry, a case in PostOf and, if it can be unavailable, a rule in
 * GreyedOf.
 */
#include "panes/cell_menus.h"

#include <QMenu>
#include <algorithm>
#include <span>
#include <vector>

#include "panes/pane_host.h"
#include "platform/private_messages.h"

namespace cell_menus {

namespace {

// Launch and Rotate entries keep id 0, since only the actions inside their sub-menus carry
// commands.
enum class Kind { Command, Separator, Launch, Rotate };

struct Entry {
    Kind kind;
    int id = 0;
    const char* text = "";
};

constexpr Entry kSeparator{Kind::Separator};
constexpr Entry kLaunch{Kind::Launch, 0, "アプリケーションの起動"};
constexpr Entry kRotate{Kind::Rotate, 0, "回転"};

constexpr Entry kRotations[] = {
    {Kind::Command, kRotateLeft, "左９０度"},
    {Kind::Command, kRotateRight, "右９０度"},
    {Kind::Command, kRotate180, "１８０度"},
};

constexpr Entry kFolderItem[] = {
    {Kind::Command, kCopy, "コピー"},
    {Kind::Command, kDelete, "削除"},
    kSeparator,
    {Kind::Command, kRenameItem, "タイトルの変更"},
    kSeparator,
    {Kind::Command, kOcr, "OCR ..."},
    kLaunch,
    kSeparator,
    kRotate,
    {Kind::Command, kDuplicate, "複製"},
    {Kind::Command, kMakeStack, "スタック"},
    kSeparator,
    {Kind::Command, kRefreshThumbnail, "サムネイルの更新"},
    kSeparator,
    {Kind::Command, kExport, "エクスポート..."},
    {Kind::Command, kProperties, "プロパティ"},
};

// Differs from the single item's table in its rename id, its separate page and whole-stack
// duplication, and its page order and unstack commands. GreyedOf chooses ids by the same document
// flag, so table and rules must agree.
constexpr Entry kFolderStack[] = {
    {Kind::Command, kCopy, "コピー"},
    {Kind::Command, kDelete, "削除"},
    kSeparator,
    {Kind::Command, kRenameStack, "タイトルの変更..."},
    kSeparator,
    {Kind::Command, kOcr, "OCR..."},
    kLaunch,
    kSeparator,
    kRotate,
    {Kind::Command, kDuplicatePage, "1頁複製"},
    {Kind::Command, kDuplicateAll, "全頁複製"},
    {Kind::Command, kMakeStack, "スタック"},
    kSeparator,
    {Kind::Command, kPageOrder, "頁並べ替え ..."},
    kSeparator,
    {Kind::Command, kUnstackPage, "１頁解除"},
    {Kind::Command, kUnstackAll, "全頁解除"},
    kSeparator,
    {Kind::Command, kRefreshThumbnail, "サムネイルの更新"},
    kSeparator,
    {Kind::Command, kExport, "エクスポート..."},
    {Kind::Command, kProperties, "プロパティ"},
};

// Hit mode offers no copying, rotating, duplicating, stacking or refreshing, so GreyedOf needs few
// rules for it.
constexpr Entry kHitItem[] = {
    {Kind::Command, kDelete, "削除"},
    kSeparator,
    {Kind::Command, kRenameItem, "タイトルの変更"},
    kSeparator,
    {Kind::Command, kOcr, "OCR ..."},
    kLaunch,
    kSeparator,
    {Kind::Command, kShowInViewer, "ビューワーの表示"},
    {Kind::Command, kShowFolder, "フォルダの表示"},
    kSeparator,
    {Kind::Command, kExport, "エクスポート..."},
    {Kind::Command, kProperties, "プロパティ"},
};

constexpr Entry kHitStack[] = {
    {Kind::Command, kDelete, "削除"},
    kSeparator,
    {Kind::Command, kRenameStack, "タイトルの変更..."},
    kSeparator,
    {Kind::Command, kOcr, "OCR..."},
    kLaunch,
    kSeparator,
    {Kind::Command, kShowInViewer, "ビューワーの表示"},
    {Kind::Command, kShowFolder, "フォルダの表示"},
    kSeparator,
    {Kind::Command, kExport, "エクスポート..."},
    {Kind::Command, kProperties, "プロパティ"},
};

std::span<const Entry> EntriesOf(const MenuTarget& target) {
    if (target.folderMode) {
        // Naming the span on one arm gives both a common type, as the arrays differ in length. The
        // tables have static storage, so the span stays valid after the return.
        return target.document ? std::span<const Entry>(kFolderStack) : kFolderItem;
    }
    return target.document ? std::span<const Entry>(kHitStack) : kHitItem;
}

// The commands greyed for the target, asking the host only what the
// target's rules need.
std::vector<int> GreyedOf(const MenuTarget& target, PaneHost& host) {
    std::vector<int> greyed;
    const auto grey = [&](std::initializer_list<int> ids) {
        greyed.insert(greyed.end(), ids.begin(), ids.end());
    };
    const bool image = host.SelectionHasImageOrType(true, false) != 0;
    // Hit mode returns before the Office or PDF question, whose answer matters only to the refresh
    // command of the folder menus.
    if (!target.folderMode) {
        if (!image) grey({kOcr});
        if (target.several) grey({kProperties, target.document ? kRenameStack : kRenameItem});
        return greyed;
    }
    if (!image) grey({kOcr, kRotateRight, kRotateLeft, kRotate180});
    if (host.SelectionHasOfficeOrPdf() != 1) grey({kRefreshThumbnail});
    if (!target.several) {
        grey({kMakeStack});
    } else if (target.document) {
        // Greys what concerns one particular stack; kDuplicateAll stays enabled for several.
        grey({kDuplicatePage, kUnstackPage, kUnstackAll, kPageOrder, kRenameStack, kProperties});
    } else {
        grey({kProperties, kRenameItem});
    }
    return greyed;
}

void AddCommand(QMenu& menu, const Entry& entry, const std::vector<int>& greyed) {
    QAction* action = menu.addAction(QString::fromUtf8(entry.text));
    action->setData(entry.id);
    // A greyed id that the menu does not contain simply matches no entry, so the rules may list
    // more than a table holds.
    action->setEnabled(std::find(greyed.begin(), greyed.end(), entry.id) == greyed.end());
}

}  // namespace

void AddLaunchMenu(QMenu& menu, PaneHost& host) {
    QMenu* launch = menu.addMenu(QString::fromUtf8(kLaunch.text));
    // 2813 - 2800 + 1 allows 14 entries; a fifteenth slot would get id 2814, which PostOf does not
    // take for a launch.
    const int count = std::min(host.LauncherSlotCount(), kLastLaunch - kFirstLaunch + 1);
    launch->menuAction()->setEnabled(count > 0);
    for (int slot = 0; slot < count; ++slot) {
        QAction* action = launch->addAction(QString::fromStdString(host.LauncherMenuString(slot)));
        action->setData(kFirstLaunch + slot);
    }
}

// The caller owns the menu, and the menu owns its sub-menus and actions, so a chosen action's data
// must be read before the menu is destroyed.
std::unique_ptr<QMenu> BuildCellMenu(const MenuTarget& target, PaneHost& host) {
    const std::vector<int> greyed = GreyedOf(target, host);
    auto menu = std::make_unique<QMenu>();
    for (const Entry& entry : EntriesOf(target)) {
        switch (entry.kind) {
            case Kind::Command:
                AddCommand(*menu, entry, greyed);
                break;
            case Kind::Separator:
                menu->addSeparator();
                break;
            case Kind::Launch:
                AddLaunchMenu(*menu, host);
                break;
            case Kind::Rotate: {
                QMenu* rotate = menu->addMenu(QString::fromUtf8(entry.text));
                // The rotations go through the same greyed list, so without an image the sub-menu
                // still opens, with its entries disabled.
                for (const Entry& rotation : kRotations)
                    AddCommand(*rotate, rotation, greyed);
                break;
            }
        }
    }
    return menu;
}

std::unique_ptr<QMenu> BuildFormatMenu(PaneHost& host) {
    auto menu = std::make_unique<QMenu>();
    std::vector<int> greyed;
    if (host.SelectionHasImageOrType(true, false) == 0) greyed.push_back(kConvertFormat);
    AddCommand(*menu, {Kind::Command, kConvertFormat, "画像フォーマットの変換..."}, greyed);
    return menu;
}

CommandPost PostOf(int command, bool folderMode, int index) {
    using To = CommandPost::To;
    // `keyed` is true exactly where wParam carries the cell's index. The rotations put a view
    // command id in wParam instead and so must not be keyed.
    const auto pane = [](int message, std::intptr_t wParam, bool keyed) {
        return CommandPost{To::Pane, message, wParam, keyed};
    };
    // Launch ids are matched as a range and passed on unchanged: slot 3 arrives as 2803, and the
    // mode decides only who receives it.
    if (command >= kFirstLaunch && command <= kLastLaunch) {
        return {folderMode ? To::Frame : To::View, command};
    }
    switch (command) {
        case kCopy:
            return folderMode ? CommandPost{To::View, kCopy} : CommandPost{};
        case kDelete:
            return pane(WM_THUMB_DELETE, 0, false);
        // Both rename ids give the same post, so the message alone does not say whether a stack or
        // an item was meant.
        case kRenameStack:
        case kRenameItem:
            return pane(WM_THUMB_RENAME, index, true);
        case kOcr:
            return pane(WM_THUMB_OCR, index, true);
        // The menu's id is exchanged for the view's: kRotateRight, 32929, posts 32845 in wParam.
        case kRotateRight:
            return pane(WM_THUMB_ROTATE, kViewRotateRight, false);
        case kRotateLeft:
            return pane(WM_THUMB_ROTATE, kViewRotateLeft, false);
        case kRotate180:
            return pane(WM_THUMB_ROTATE, kViewRotate180, false);
        case kDuplicate:
            return pane(WM_THUMB_DUPLICATE, index, true);
        case kDuplicatePage:
            return pane(WM_THUMB_DUPLICATE_PAGE, index, true);
        case kDuplicateAll:
            return pane(WM_THUMB_DUPLICATE_ALL, index, true);
        case kMakeStack:
            return pane(WM_THUMB_MAKE_STACK, 0, false);
        case kPageOrder:
            return pane(WM_THUMB_PAGE_ORDER, index, true);
        case kUnstackPage:
            return pane(WM_THUMB_UNSTACK_PAGE, index, true);
        case kUnstackAll:
            return pane(WM_THUMB_UNSTACK_ALL, index, true);
        // The view gets this command under its own number: 32933 goes out as 32924.
        case kRefreshThumbnail:
            return {To::View, kViewRefreshThumbnail};
        case kExport:
            return pane(WM_THUMB_EXPORT, 0, false);
        case kProperties:
            return pane(WM_THUMB_PROPERTIES, index, true);
        case kShowInViewer:
            return pane(WM_THUMB_SHOW_IN_VIEWER, index, true);
        case kShowFolder:
            return pane(WM_THUMB_SHOW_FOLDER, index, true);
        case kConvertFormat:
            return {To::Conversion};
        // An unknown id, 0 included, asks for nothing.
        default:
            return {};
    }
}

}  // namespace cell_menus
