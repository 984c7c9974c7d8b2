// Which of the documents being stacked names the new stack and gives it its
// place: a stack before any single item; among documents of one kind the
// upper-left one, rows 16 pixels apart counting as one row. A title taken
// from a single item is made free of the folder's stack titles.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct StackTitleSource {
    bool stack = false;
    int x = 0;
    int y = 0;
    // A stack's title, or a single item's without its extension.
    std::string title;
};

struct StackTitleChoice {
    // The document chosen, -1 when there is none.
    int index = -1;
    std::string title;
};

// `taken` tells whether a stack of the folder has a title.
StackTitleChoice ChooseStackTitle(const std::vector<StackTitleSource>& documents,
                                  const std::function<bool(const std::string&)>& taken);
