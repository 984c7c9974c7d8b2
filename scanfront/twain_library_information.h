// The information section of the TWAIN library's settings file
// "TwainPort.kvr": the library's version, creation date, target and system,
// and the version text the driver dialog shows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace scanfront {

inline constexpr const char* kInformationSection = "TwainPortKvr Infomation";

struct TwainLibraryInformation {
    std::string version;
    std::string create;
    std::string target;
    std::string os;
};

// The four texts of the file's information section, each cut to 60 bytes on
// a character boundary; missing keys read empty.
TwainLibraryInformation ReadTwainLibraryInformation(const std::string& file);

// The four numbers of a version "%d.%d.%d.%d" (blanks and a sign allowed
// before each number, anything after the fourth ignored); nothing when it has
// another form or a number beyond the range of an int.
std::optional<std::array<int, 4>> ParseVersion(std::string_view version);

// "v. <third number>" of a well-formed version, else "v.X.X.X.X".
std::string VersionText(std::string_view version);

}  // namespace scanfront
