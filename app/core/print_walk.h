// The walk over the print pages of the range the print dialog gave: which
// pages get a sheet with their image and which are handed to an outside
// program, in the order they are met. A range whose last page is lower
// than its first is walked downwards; pages past the list's end count as
// its last page. Pages that are neither drawn nor handed over are passed
// without a sheet, so that no empty sheet is printed for them.
#pragma once

#include <vector>

#include "app/core/print_list.h"

struct PrintKinds {
    bool images = true;   // image pages are drawn ("KankyoPrintImage")
    bool others = false;  // other files are handed over ("KankyoPrintUserSelect")
};

struct PrintStep {
    enum class Action { DrawImage, HandOver };
    int page = 0;  // from 1
    Action action = Action::DrawImage;

    friend bool operator==(const PrintStep&, const PrintStep&) = default;
};

// The steps over `pages` for the range `first` to `last` (print pages from
// 1).
std::vector<PrintStep> PrintWalk(const std::vector<PrintList::Page>& pages, int first, int last,
                                 PrintKinds kinds);
