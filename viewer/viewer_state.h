// What the viewer shows, as the main frame keeps it while the viewer is up:
// the current folder's database (lent by the view: the viewer never opens or
// closes it), the folder's path and the row of the page shown. The frames
// read it when they load a page; only the main frame's viewer mode changes
// it and stores what the frames accepted.
#pragma once

#include <string>

#include "store/records.h"

class CFolderDB;

struct ViewerState {
    CFolderDB* folderDb = nullptr;
    std::string folderPath;  // without a trailing "/"
    ItemInfo item;           // the page shown (a single item, or the stack's current page)
    std::string creator;     // the page's words, as stored (the frames write accepted edits)
    std::string keyword;
    std::string comment;
};
