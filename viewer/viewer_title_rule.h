// What the viewer's title dialog says of a new title: nothing when it is
// taken, else the message that refuses it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace viewer {

// The longest title in UTF-8 bytes, whatever the caller allows.
inline constexpr std::size_t kTitleMostBytes = 200;

// `title` (leading blanks already removed) checked in turn for being empty,
// longer than `maxLength` or 200 bytes, and holding a character titles
// cannot hold.
std::optional<std::string> ViewerTitleRefusal(std::string_view title, std::size_t maxLength);

}  // namespace viewer
