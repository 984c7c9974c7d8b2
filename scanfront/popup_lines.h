// The lines of the popup message window: the text split at each line feed,
// a line wider than kPopupLineColumns display columns continued on the next
// line (cut between characters), and at most kPopupLines lines kept. An
// empty text has no lines; a line feed at the end starts none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scanfront {

inline constexpr size_t kPopupLines = 5;
inline constexpr size_t kPopupLineColumns = 50;

std::vector<std::string> SplitPopupLines(std::string_view text);

}  // namespace scanfront
