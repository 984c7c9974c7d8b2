// No search, for the tools and benchmarks that run the main window without
// it: the search command and the settings sheet's extension dialog stay
// disabled.
#pragma once

#include "app/search_service.h"

class AbsentSearchService final : public SearchService {
public:
    bool Available() const override { return false; }
    std::unique_ptr<SearchSheet> CreateSheet(const SearchSheetFrame&) override { return nullptr; }
    std::optional<std::string> ChoosePrintExtensions(QWidget&, const std::string&) override {
        return std::nullopt;
    }
};
