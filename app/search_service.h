// The search, as the main frame's search command reaches it.
#pragma once

#include <memory>

#include "app/search_sheet.h"

class SearchService {
public:
    virtual ~SearchService() = default;
    // False while the program has no search: the command is then disabled.
    virtual bool Available() const = 0;
    // A new sheet captioned "検索"; null when there is no search.
    virtual std::unique_ptr<SearchSheet> CreateSheet() = 0;
};
