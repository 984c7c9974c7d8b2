// The order of the lists' text sort keys (the page-order dialog's titles,
// and the list pane's columns): the keys with ASCII a to z upper-cased,
// compared byte by byte as UTF-8; equal keys by the keys as they stand, so
// that upper case comes first.
#pragma once

#include <string_view>

// Negative when `a` comes before `b`, 0 when they are the same, positive
// after.
int CompareSortKeys(std::string_view a, std::string_view b);
