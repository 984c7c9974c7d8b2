// The page a stack's cell shows, chosen by the user: the stack's pages read
// through the pane's records, then asked for in the page selection dialog
// with the shown page preselected.
#pragma once

#include "store/records.h"

class CThumbnailCell;
class CThumbnailPane;
struct ItemEntry;

// For `cell`, showing `entry`: sets `stack.CurPageNo` to the page chosen and
// answers true; false when the user cancelled, when the pages could not be
// read (the pane reports the failure, and no dialog opens), or when the cell
// shows another document once the dialog is over.
bool ChooseShownPage(CThumbnailPane& pane, const CThumbnailCell& cell, const ItemEntry& entry,
                     StackInfo& stack);
