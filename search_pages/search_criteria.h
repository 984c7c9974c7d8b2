// The conditions of a search as the sheet's three pages hold them, and their
// check before a search: which page to show with which message when they
// cannot be searched with.
#pragma once

#include <optional>
#include <string>

#include "search/relative_date_range.h"
#include "search_pages/dlg_search_date.h"
#include "search_pages/dlg_search_file.h"
#include "search_pages/dlg_search_string.h"

struct SearchCriteria {
    static constexpr int kWordPage = 0;
    static constexpr int kFilePage = 1;
    static constexpr int kDatePage = 2;

    SearchStringValues word;
    SearchFileValues file;
    SearchDateValues date;
};

// Why the conditions cannot be searched with: the page to show and the
// message.
struct CriteriaRefusal {
    int page = SearchCriteria::kWordPage;
    std::string message;
    friend bool operator==(const CriteriaRefusal&, const CriteriaRefusal&) = default;
};

// Checks the word (targets, characters, terms), the similarity when the
// document text is searched, the folder (below `desktopRoot`, existing, not
// the program's or the system's), the extensions of the listed-file kind and
// the dates of a date kind. Completed dates (a short or missing year, a
// missing month) are written back into `criteria`.
std::optional<CriteriaRefusal> ValidateCriteria(SearchCriteria& criteria,
                                                const std::string& desktopRoot,
                                                search::CalendarDate today);
