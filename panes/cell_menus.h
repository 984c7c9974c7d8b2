// The context menus of a thumbnail cell: the menu of a stack or of a single
// item, in folder mode and in hit mode, its entries greyed by what is
// selected and its launch sub-menu holding the launcher slots; the hidden
// menu of the picture format conversion; and what each of their commands
// asks of the pane, the view or the main frame. Every entry carries its
// command id as its action's data.
#pragma once

#include <cstdint>
#include <memory>

class PaneHost;
class QMenu;

namespace cell_menus {

inline constexpr int kDelete = 32805;
inline constexpr int kExport = 32807;
inline constexpr int kDuplicateAll = 32808;
inline constexpr int kDuplicatePage = 32809;
inline constexpr int kUnstackPage = 32810;
inline constexpr int kUnstackAll = 32811;
inline constexpr int kPageOrder = 32812;
inline constexpr int kDuplicate = 32813;
inline constexpr int kProperties = 32814;
inline constexpr int kOcr = 32816;
inline constexpr int kCopy = 32881;
inline constexpr int kRenameStack = 32888;
inline constexpr int kRenameItem = 32896;
inline constexpr int kConvertFormat = 32925;
inline constexpr int kMakeStack = 32927;
inline constexpr int kRotateLeft = 32928;
inline constexpr int kRotateRight = 32929;
inline constexpr int kRotate180 = 32930;
inline constexpr int kShowInViewer = 32931;
inline constexpr int kShowFolder = 32932;
inline constexpr int kRefreshThumbnail = 32933;
// Launcher slot i is the command kFirstLaunch + i.
inline constexpr int kFirstLaunch = 2800;
inline constexpr int kLastLaunch = 2813;

// The commands the view and the frame get for two of them.
inline constexpr int kViewRefreshThumbnail = 32924;
inline constexpr int kViewRotateRight = 32845;
inline constexpr int kViewRotateLeft = 32846;
inline constexpr int kViewRotate180 = 32847;

// What a cell's menu is opened for.
struct MenuTarget {
    bool folderMode = true;
    // A stack; otherwise a single item.
    bool document = false;
    // At least two cells are selected.
    bool several = false;
};

// The menu of the cell, greyed by the host's answers about the selection
// and holding its launcher slots.
std::unique_ptr<QMenu> BuildCellMenu(const MenuTarget& target, PaneHost& host);

// Appends the launch sub-menu "アプリケーションの起動" to `menu`: one entry
// per launcher slot of the host (command kFirstLaunch + slot, the slot's
// menu text), greyed when there is none. The list pane's menus share it.
void AddLaunchMenu(QMenu& menu, PaneHost& host);

// The hidden menu of the picture format conversion, greyed unless the
// selection holds an image.
std::unique_ptr<QMenu> BuildFormatMenu(PaneHost& host);

// What a command of the menus asks for.
struct CommandPost {
    enum class To {
        Nothing,
        Pane,        // `message` posted to the pane with `wParam`
        View,        // command `message` posted to the view the pane works for (the
                     // main frame's active view; in hit mode the search sheet)
        Frame,       // command `message` posted to the main frame
        Conversion,  // the picture format conversion of the cell's document
    };
    To to = To::Nothing;
    int message = 0;
    std::intptr_t wParam = 0;
    // The message names the cell's document (its list index in wParam).
    bool keyed = false;
};

// What `command`, chosen on the cell at list index `index`, asks for.
CommandPost PostOf(int command, bool folderMode, int index);

}  // namespace cell_menus
