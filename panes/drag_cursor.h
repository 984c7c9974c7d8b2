// DragCursor: the cursor a drag inside the program shows over the whole
// application while it runs, chosen by what the drag would drop on: the
// move arrow over a folder of the tree (the copy arrow with Ctrl) or over
// the thumbnail pane's own cells, the link arrow over a launcher button, and
// the refusing cursor anywhere else. Shown from the drag's first step until
// Hide or the owner's end.
#pragma once

#include <Qt>

class DragCursor {
public:
    // What a drag would drop on.
    enum class Target { None, Pane, Folder, Launch };

    DragCursor() = default;
    ~DragCursor();
    DragCursor(const DragCursor&) = delete;
    DragCursor& operator=(const DragCursor&) = delete;

    static Qt::CursorShape ShapeOf(Target target, bool ctrl);
    void Show(Target target, bool ctrl);
    void Hide();

private:
    bool shown_ = false;
};
