// The search, as the main frame's search command and the settings sheet
// reach it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/search_sheet.h"

class ProfileStore;
class QWidget;
struct SettingsBlock;

namespace imaging {
class ImagingControl;
}

// What a search sheet uses of the main frame and its document.
struct SearchSheetFrame {
    // The largest number of hits shown: read when the sheet opens, written
    // on every search and when it ends.
    int& hitMax;
    const SettingsBlock& settings;
    // The profile holding the sheet's placement, histories and hit count.
    ProfileStore& profile;
    // The menu texts of the launcher slots that are set.
    std::vector<std::string> launcherMenus;
    // The folder the user last exported to in this run.
    std::string& lastExportPath;
    // The document's hidden imaging control, made anew; null when none.
    std::function<imaging::ImagingControl*()> imagingControl;
};

class SearchService {
public:
    virtual ~SearchService() = default;
    // False while the program has no search: the command is then disabled.
    virtual bool Available() const = 0;
    // A new sheet captioned "検索" working with `frame` (what it refers to
    // outlives the sheet); null when there is no search.
    virtual std::unique_ptr<SearchSheet> CreateSheet(const SearchSheetFrame& frame) = 0;
    // The search's extension dialog in its print mode, opened on the comma
    // list `extensions`; the chosen extensions joined with ", ", or nothing
    // when the user cancels.
    virtual std::optional<std::string> ChoosePrintExtensions(QWidget& parent,
                                                             const std::string& extensions) = 0;
};
