// The default TWAIN source as the scanner front end takes it from the TWAIN
// library.
#pragma once

#include <optional>
#include <string>

namespace scanfront {

// The default source, cut to the source-name length; nothing without one.
std::optional<std::string> DefaultTwainSource();

}  // namespace scanfront
