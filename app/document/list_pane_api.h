// What the document and the main view ask of the pane that shows the
// current folder's documents as rows of a list: emptying and filling it,
// its sort column, its scroll position and the selection. Each row's item
// data is the index of its entry in the document's item holder.
#pragma once

#include <QPoint>

#include "store/records.h"

class ListPaneApi {
public:
    virtual ~ListPaneApi() = default;

    virtual void DeleteAllRows() = 0;
    // A row for entry `index`: a stack with the page it shows, or an item.
    virtual void AddRow(int index, const StackInfo* stack, const ItemInfo& item) = 0;
    virtual int RowCount() const = 0;

    // Sorts the rows by `column` (-1 keeps the current one); `reportCount`
    // shows the number of rows in the status bar.
    virtual void SortRows(int column, bool reportCount) = 0;
    // The sorted column, -1 when none, and its direction.
    virtual int SortColumn() const = 0;
    virtual bool SortDescending() const = 0;

    // The horizontal scroll position and the top row.
    virtual QPoint ScrollPosition() const = 0;
    // Scrolls back to a position taken with ScrollPosition.
    virtual void RestoreScrollPosition(QPoint position) = 0;
    // Makes the row of holder entry `index` wholly visible and selects it
    // alone.
    virtual void SelectOnlyEntry(int index) = 0;
    // The document of holder entry `index` changed: its row shows `stack`
    // anew, the rest read from the records.
    virtual void UpdateStackRow(int index, const StackInfo& stack) = 0;
};
