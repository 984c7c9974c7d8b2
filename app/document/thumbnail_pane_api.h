// What the document and the main view ask of the pane that shows the
// current folder's documents as thumbnail cells: emptying and filling it,
// placing and arranging its cells, its scroll origin and the selection.
// Cell i shows entry i of the document's item holder. Points and sizes are
// in pixels; a cell's anchor is the horizontal centre and the top of its
// first caption line, in client coordinates.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>

#include "store/records.h"

class ThumbnailPaneApi {
public:
    virtual ~ThumbnailPaneApi() = default;

    // Drawing off while the pane is changed, on again afterwards.
    virtual void SetRedraw(bool on) = 0;
    // Invalidates the whole pane, background included, and repaints it now.
    virtual void RepaintNow() = 0;

    virtual void ClearCells() = 0;
    // Binds a cell to entry `index` with its records (a stack's and the page
    // it shows, or an item's alone) and appends it; the new cell's index.
    virtual int AddCell(int index, const StackInfo* stack, const ItemInfo* item,
                        const ThumbInfo* thumb, const std::string& folderPath, bool annotated) = 0;
    virtual int CellCount() const = 0;

    // Places the cells that have no stored position yet.
    virtual void PositionNewItems() = 0;
    // True while the cells are re-flowed into rows after every change.
    virtual bool AutoSort() const = 0;
    // Sorts by `sortCode` (0 none; 13 the cells' present order), flows the
    // cells into rows and updates the scroll bars; `resetScroll` goes back
    // to the origin, `reportCount` shows the number of cells in the status
    // bar.
    virtual void ArrangeThumbnails(int sortCode, bool resetScroll, bool reportCount) = 0;
    // Updates the scroll bars for the cells where they stand.
    virtual void RecalcScrollExtent(bool resetScroll, bool reportCount) = 0;

    virtual QRect ClientRect() const = 0;
    virtual QPoint CellAnchor(int index) const = 0;
    virtual QSize CellExtent(int index) const = 0;
    // The content point shown at the client's top left corner.
    virtual QPoint ScrollOrigin() const = 0;
    // Sets both scroll bars, scrolls the window to match and keeps the new
    // origin.
    virtual void ScrollOriginTo(QPoint origin) = 0;
    // Selects cell `index` and no other.
    virtual void SelectOnly(int index) = 0;
    // Binds cell `index` anew to its stack's record, its captions, page bar
    // and picture read again, and selects it.
    virtual void RebindCell(int index, const StackInfo& stack) = 0;
};
