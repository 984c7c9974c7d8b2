// The title a new stack made of a single item's title gets: the title
// itself while no stack has it, else the title followed by "(2)", "(3)", ...
// up to the first one no stack has, its base cut at a character boundary so
// that it stays within a stack title's byte limit.
#pragma once

#include <functional>
#include <string>

// `taken` tells whether a stack has the title.
std::string FreeStackTitle(const std::string& title,
                           const std::function<bool(const std::string&)>& taken);
