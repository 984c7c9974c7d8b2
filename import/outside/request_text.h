// The argument of a request that another program queued: the text after
// its switch ("/FB2.Import", "/Import") and one more character, either
// everything up to the next double quote when it begins with one, or
// everything before the first blank.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Nothing when the request does not begin with the switch (ASCII case
// ignored), has no argument, or leaves a quote open.
std::optional<std::string> RequestArgument(std::string_view request, std::string_view switchWord);
