/*
 * Builds the context menus from constant tables, whose order is the order of the entries on
 * screen. For a row, GreyedOf first collects the command ids to disable, then BuildRowMenu walks
 * the item or document table and looks each command up in that list. The menu of the empty space
 * takes its states straight from the row count and the clipboard flag. Nothing is run here: the
 * caller owns the menu and finds the chosen command in the action's data.
 */
#include "panes/list_menus.h"

#include <QMenu>
#include <algorithm>
#include <span>
#include <vector>

#include "panes/cell_menus.h"
#include "panes/list_pane.h"
#include "panes/pane_host.h"

namespace list_menus {

namespace {

enum class Kind { Command, Separator, Launch };

// Only a Command entry uses id and text; the other kinds leave them at 0 and empty.
struct Entry {
    Kind kind;
    int id = 0;
    const char* text = "";
};

constexpr Entry kSeparator{Kind::Separator};
constexpr Entry kLaunch{Kind::Launch};

constexpr Entry kItemRow[] = {
    {Kind::Command, CListPane::kCmdCopy, "コピー"},
    {Kind::Command, CListPane::kCmdDelete, "削除"},
    kSeparator,
    {Kind::Command, CListPane::kCmdRenameItem, "タイトルの変更"},
    kSeparator,
    {Kind::Command, CListPane::kCmdOcr, "OCR ..."},
    kLaunch,
    kSeparator,
    {Kind::Command, CListPane::kCmdDuplicateItem, "複製"},
    kSeparator,
    {Kind::Command, CListPane::kCmdExport, "エクスポート..."},
    {Kind::Command, CListPane::kCmdProperties, "プロパティ"},
};

constexpr Entry kDocumentRow[] = {
    {Kind::Command, CListPane::kCmdCopy, "コピー"},
    {Kind::Command, CListPane::kCmdDelete, "削除"},
    kSeparator,
    {Kind::Command, CListPane::kCmdRenameStack, "タイトルの変更 ..."},
    kSeparator,
    {Kind::Command, CListPane::kCmdOcr, "OCR ..."},
    kLaunch,
    kSeparator,
    {Kind::Command, CListPane::kCmdDuplicateStack, "全頁複製"},
    kSeparator,
    {Kind::Command, CListPane::kCmdPageOrder, "頁並べ替え ..."},
    kSeparator,
    {Kind::Command, CListPane::kCmdExport, "エクスポート..."},
    {Kind::Command, CListPane::kCmdProperties, "プロパティ"},
};

constexpr Entry kSorts[] = {
    {Kind::Command, CListPane::kCmdSortByTitle, "タイトル順"},
    {Kind::Command, CListPane::kCmdSortByOfficialDate, "正式発行日順"},
    {Kind::Command, CListPane::kCmdSortByModifiedDate, "最終更新日順"},
    {Kind::Command, CListPane::kCmdSortByAccessedDate, "最終参照日順"},
};

// The commands greyed in a row's menu.
std::vector<int> GreyedOf(const RowMenuTarget& target, PaneHost& host) {
    std::vector<int> greyed;
    // Tested before the early return below, so that OCR can be greyed for a single row as well as
    // for several.
    if (host.SelectionHasImageOrType(true, false) == 0) greyed.push_back(CListPane::kCmdOcr);
    if (target.oneSelected) return greyed;
    if (target.document) {
        // These commands work on one document, so they are greyed unless exactly one row is
        // selected. Copy, delete, duplicate and export stay enabled for several.
        greyed.insert(greyed.end(), {CListPane::kCmdPageOrder, CListPane::kCmdRenameStack,
                                     CListPane::kCmdProperties});
    } else {
        greyed.insert(greyed.end(), {CListPane::kCmdProperties, CListPane::kCmdRenameItem});
    }
    return greyed;
}

void AddCommand(QMenu& menu, const Entry& entry, bool enabled) {
    QAction* action = menu.addAction(QString::fromUtf8(entry.text));
    action->setData(entry.id);
    action->setEnabled(enabled);
}

}  // namespace

std::unique_ptr<QMenu> BuildRowMenu(const RowMenuTarget& target, PaneHost& host) {
    const std::vector<int> greyed = GreyedOf(target, host);
    auto menu = std::make_unique<QMenu>();
    // The two tables are arrays of different lengths, so one arm is made a span and the other
    // converts to it; both then have one type.
    for (const Entry& entry : target.document ? std::span<const Entry>(kDocumentRow) : kItemRow) {
        switch (entry.kind) {
            case Kind::Command:
                AddCommand(*menu, entry, std::ranges::find(greyed, entry.id) == greyed.end());
                break;
            case Kind::Separator:
                menu->addSeparator();
                break;
            case Kind::Launch:
                cell_menus::AddLaunchMenu(*menu, host);
                break;
        }
    }
    return menu;
}

std::unique_ptr<QMenu> BuildSpaceMenu(const SpaceMenuState& state) {
    auto menu = std::make_unique<QMenu>();
    // Sorting needs two rows or more, selecting all needs one: with a single row the sorts are
    // grey and select all is enabled, with none both are grey.
    for (const Entry& sort : kSorts)
        AddCommand(*menu, sort, state.rowCount > 1);
    menu->addSeparator();
    AddCommand(*menu, {Kind::Command, CListPane::kCmdSelectAll, "全てを選択"}, state.rowCount > 0);
    AddCommand(*menu, {Kind::Command, CListPane::kCmdPaste, "貼り付け"}, state.pasteAvailable);
    return menu;
}

}  // namespace list_menus
