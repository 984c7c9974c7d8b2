// PaneSelection: the selected documents of a browser pane, as the indices
// of their item holder entries in the order the pane shows them. The
// thumbnail pane and the list pane give it; the view's selection queries and
// the page gathering read the active pane through it.
#pragma once

#include <vector>

class PaneSelection {
public:
    virtual ~PaneSelection() = default;

    virtual std::vector<int> SelectedEntries() const = 0;
};
