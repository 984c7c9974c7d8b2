// The list pane's context menus: the menu of a single item's row, of a
// document's row, and of the empty space below or between the rows, each
// greyed by what is selected and what the list holds, the rows' menus with
// their launch sub-menu holding the launcher slots. Every entry carries its
// command id as its action's data.
#pragma once

#include <memory>

class PaneHost;
class QMenu;

namespace list_menus {

// What a row's menu is opened for.
struct RowMenuTarget {
    // A stack; otherwise a single item.
    bool document = false;
    // Exactly one row is selected.
    bool oneSelected = true;
};

// The menu of a row, greyed by the selection and the host's answer about
// its images, with the host's launcher slots.
std::unique_ptr<QMenu> BuildRowMenu(const RowMenuTarget& target, PaneHost& host);

// What the menu of the empty space is opened over.
struct SpaceMenuState {
    int rowCount = 0;
    // The clipboard holds documents the program copied.
    bool pasteAvailable = false;
};

std::unique_ptr<QMenu> BuildSpaceMenu(const SpaceMenuState& state);

}  // namespace list_menus
