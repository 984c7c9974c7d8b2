// The search, as the main frame's search command and the settings sheet
// reach it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/search_sheet.h"

class QWidget;

class SearchService {
public:
    virtual ~SearchService() = default;
    // False while the program has no search: the command is then disabled.
    virtual bool Available() const = 0;
    // A new sheet captioned "検索"; null when there is no search.
    virtual std::unique_ptr<SearchSheet> CreateSheet() = 0;
    // The search's extension dialog in its print mode, opened on the comma
    // list `extensions`; the chosen extensions joined with ", ", or nothing
    // when the user cancels.
    virtual std::optional<std::string> ChoosePrintExtensions(QWidget& parent,
                                                             const std::string& extensions) = 0;
};
