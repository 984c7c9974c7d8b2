// The thumbnail pane's background menu: in folder mode the arrangement, the
// sorts, the arrangement setting, select all and paste; in hit mode the four
// sorts. Each item's action carries its command id as its data; the items
// are greyed and checked as the pane's state says when the menu opens.
#pragma once

#include <QMenu>
#include <memory>

struct PaneMenuState {
    bool folderMode = true;
    int cellCount = 0;
    bool autoSort = false;
    // The clipboard holds documents the program copied.
    bool pasteAvailable = false;
};

std::unique_ptr<QMenu> BuildPaneMenu(const PaneMenuState& state);
