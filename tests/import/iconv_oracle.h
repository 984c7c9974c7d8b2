// The C library's iconv as the tests' oracle for Japanese conversions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace import_testing {

// `bytes` converted from `from` to `to`; nothing when iconv refuses them.
std::optional<std::string> Iconv(const char* from, const char* to, std::string_view bytes);

}  // namespace import_testing
