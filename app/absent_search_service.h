// The search as the program has it until the search is built: none, so the
// search command stays disabled.
#pragma once

#include "app/search_service.h"

class AbsentSearchService final : public SearchService {
public:
    bool Available() const override { return false; }
    std::unique_ptr<SearchSheet> CreateSheet() override { return nullptr; }
};
