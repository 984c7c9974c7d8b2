// The application title: window captions, message boxes, and the section name
// of the program's own profile files.
#pragma once

#include <string_view>

namespace platform {
inline constexpr std::string_view kAppTitle = "モルテナベルノ";
}
