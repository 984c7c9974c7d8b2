// Titles taken from the files of other programs: the characters the folder
// store cannot carry in a title are replaced or removed, and the user is
// told once per run that names were changed.
#pragma once

#include <string>

inline constexpr const char* kNonTitle = "NonTitle";

// One change at a time: the first "[" becomes "(", else the first "]"
// becomes ")", else the first "'" or "#" is removed; after each change, when
// `notice` is set, the user is told that names are changed and `notice` is
// cleared. An empty title becomes "NonTitle".
void CleanTitle(std::string& title, bool& notice);

// A stack title read from another program's file, made fit for the title
// rule: cleaned as above, cut to the longest title allowed, and "NonTitle"
// when it still breaks the rule.
std::string CleanStackTitle(const std::string& title, bool& notice);
