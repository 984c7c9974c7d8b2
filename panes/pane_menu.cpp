/*
 * Turns a snapshot of the pane's state into a new menu that the caller owns. Every entry goes
 * through Add, so the command id always travels as the action's data; the entries are fixed once
 * built, and a later change of state needs a new menu.
 */
#include "panes/pane_menu.h"

#include <array>

#include "app/core/command_ids.h"

namespace {

struct Item {
    int id;
    const char* text;
};

constexpr std::array<Item, 4> kSorts = {{
    {kCmdSortByTitle, "タイトル順"},
    {kCmdSortByOfficialDate, "正式発行日順"},
    {kCmdSortByModifiedDate, "最終更新日順"},
    {kCmdSortByAccessedDate, "最終参照日順"},
}};

QAction* Add(QMenu& menu, int id, const char* text, bool enabled) {
    QAction* action = menu.addAction(QString::fromUtf8(text));
    action->setData(id);
    action->setEnabled(enabled);
    return action;
}

}  // namespace

std::unique_ptr<QMenu> BuildPaneMenu(const PaneMenuState& state) {
    auto menu = std::make_unique<QMenu>();
    const bool any = state.cellCount > 0;
    // With one cell `any` is true and `several` false: select all is enabled while the sorts,
    // which could change nothing, are greyed.
    const bool several = state.cellCount > 1;
    if (state.folderMode) {
        Add(*menu, kCmdArrangeEvenly, "等間隔に整列", any);
        menu->addSeparator();
    }
    for (const Item& sort : kSorts)
        Add(*menu, sort.id, sort.text, several);
    if (!state.folderMode) return menu;
    menu->addSeparator();
    QAction* autoSort = Add(*menu, kCmdToggleAutoSort, "サムネイルの自動整列", true);
    autoSort->setCheckable(true);
    autoSort->setChecked(state.autoSort);
    menu->addSeparator();
    Add(*menu, kCmdSelectAllCells, "全てを選択", any);
    Add(*menu, kCmdPaste, "貼り付け", state.pasteAvailable);
    return menu;
}
