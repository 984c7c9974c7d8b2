// The search sheet as the main frame's search command runs it: prepared on
// the current desktop, run in its own modal loop over the disabled frame,
// then asked what the user chose.
#pragma once

#include <string>

#include "store/records.h"

// What the user chose in the sheet.
struct SearchHit {
    // 0 nothing, 1 open (double click or the open command), 2 show in the
    // viewer, 3 show the hit's folder.
    int action = 0;
    std::string folder;  // the hit's folder, without a trailing "/"
    ObjectKey key;
};

class QWidget;

class SearchSheet {
public:
    virtual ~SearchSheet() = default;
    // Opens (making it when missing) the search database in the desktop's
    // root folder; false, the user told why, when it cannot be opened: the
    // sheet is then not run.
    virtual bool OpenWorkDatabase(const std::string& desktopRoot) = 0;
    virtual void SetSearchFolder(const std::string& folder) = 0;
    virtual void ResetCriteria() = 0;
    // Shows the sheet over `frame` and returns when the user closed it or
    // chose a hit.
    virtual void RunModalLoop(QWidget& frame) = 0;
    // Hides the sheet's window (it is destroyed with the sheet).
    virtual void Hide() = 0;
    // The folder the sheet searched last, without a trailing "/".
    virtual std::string GetTargetFolder() const = 0;
    virtual SearchHit Result() const = 0;
};
