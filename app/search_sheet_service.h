// The search as the program has it: the search sheet for the main frame's
// search command and the extension dialog for the settings sheet's printing.
#pragma once

#include "app/search_service.h"

class SearchSheetService final : public SearchService {
public:
    bool Available() const override { return true; }
    std::unique_ptr<SearchSheet> CreateSheet(const SearchSheetFrame& frame) override;
    std::optional<std::string> ChoosePrintExtensions(QWidget& parent,
                                                     const std::string& extensions) override;
};
